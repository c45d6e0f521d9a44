// The range check of edited link controls, case by case, in either direction.
#include <gtest/gtest.h>

#include <cstdint>

#include "ui/ControlsRange.h"

namespace {

// One row of the range table: a label printed when the row fails, the four values for a single
// direction, and whether AreControlsInRange must accept the record that carries them.
struct RangeCase {
  const char* what;
  DirectionControls direction;  // the other direction holds all zeros
  bool accepted;
};

// All 32 bits set, the way a typed -1 or an empty delay-type selection reaches the record, as the
// editor's Save tests show.
constexpr std::uint32_t kTypedMinusOne = 0xFFFFFFFF;

// The rows pin each bound. Delay passes at 4999 but not at 5000, while jitter passes at 5000 and
// fails at 5001, even under Static. Loss passes at 24 and fails at 25. Only Static and Variable
// pass as types, and 0x80000000 is rejected too.
const RangeCase rangeCases[] = {
    {"all zero", {Static, 0, 0, 0}, true},
    {"delay 0, jitter 5000, loss 0", {Variable, 0, 5000, 0}, true},
    {"delay just below 5000, loss 24", {Variable, 4999, 0, 24}, true},
    {"delay 5000", {Static, 5000, 0, 0}, false},
    {"jitter above 5000", {Variable, 0, 5001, 0}, false},
    {"jitter above 5000 while Static", {Static, 0, 5001, 0}, false},
    {"loss 25", {Static, 0, 0, 25}, false},
    {"delay type with no selection", {kTypedMinusOne, 0, 0, 0}, false},
    {"delay type 2", {2, 0, 0, 0}, false},
    {"delay -1", {Static, kTypedMinusOne, 0, 0}, false},
    {"jitter -1", {Variable, 0, kTypedMinusOne, 0}, false},
    {"loss -1", {Static, 0, 0, kTypedMinusOne}, false},
    {"delay 2^31", {Static, 0x80000000u, 0, 0}, false},
};

TEST(ControlsRangeTest, EachCaseIsJudgedTheSameInBothDirections) {
  for (const RangeCase& c : rangeCases) {
    // A fresh record per direction, so a failure message can name which side judged the row
    // wrongly.
    ConnectionControls inToOut;
    inToOut.inToOut = c.direction;
    EXPECT_EQ(AreControlsInRange(inToOut), c.accepted) << c.what << ", inbound to outbound";
    ConnectionControls outToIn;
    outToIn.outToIn = c.direction;
    EXPECT_EQ(AreControlsInRange(outToIn), c.accepted) << c.what << ", outbound to inbound";
  }
}

}  // namespace
