// POSIX clock and sleeps, in the Windows FILETIME units and epoch.
#include "platform/platform.h"

#include <ctime>

namespace platform {

namespace {
constexpr std::uint64_t kUnixEpochIn100ns = 116444736000000000ULL;
}

std::uint64_t systemTime100ns() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return kUnixEpochIn100ns + std::uint64_t(now.tv_sec) * 10'000'000ULL +
         std::uint64_t(now.tv_nsec) / 100;
}

void sleepMs(std::uint32_t milliseconds) {
  timespec pause{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1'000'000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

// Linux timers are fine-grained already.
void requestFineTimer() {}
void releaseFineTimer() {}

}  // namespace platform
