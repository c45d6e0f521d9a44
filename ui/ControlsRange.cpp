// The range check of edited link controls.
#include "ui/ControlsRange.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kDelayLimitMs = 5000;   // refused from here on
constexpr std::uint32_t kJitterLimitMs = 5000;  // still accepted
constexpr std::uint32_t kLossLimitPercent = 25; // refused from here on

bool IsDirectionInRange(const DirectionControls& direction) {
  return (direction.delayType == Static || direction.delayType == Variable) &&
         direction.delayMs < kDelayLimitMs && direction.jitterMs <= kJitterLimitMs &&
         direction.lossPercent < kLossLimitPercent;
}

}  // namespace

bool AreControlsInRange(const ConnectionControls& controls) {
  return IsDirectionInRange(controls.inToOut) && IsDirectionInRange(controls.outToIn);
}
