// Win32 clock and sleeps.
#include "platform/platform.h"

#include <windows.h>
#include <timeapi.h>

namespace platform {

std::uint64_t systemTime100ns() {
  // The precise call keeps the FILETIME units and epoch but is not tied to the
  // 15.6 ms tick, so a 0 ms delay does not hold a buffer for a whole tick.
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
}

void sleepMs(std::uint32_t milliseconds) { Sleep(milliseconds); }

// Without it, waits and sleeps end on the 15.6 ms tick and due times slip by as much.
void requestFineTimer() { (void)timeBeginPeriod(1); }  // a refusal leaves the coarse tick
void releaseFineTimer() { (void)timeEndPeriod(1); }

}  // namespace platform
