// Waiting for a thread with a deadline, so that a test that fails does not hang.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/platform.h"
#include "tests/support/SocketTestHelpers.h"

namespace testsupport {

// Waits for a thread through a handle, giving up (false) after the deadline.
inline bool threadEnds(platform::ThreadHandle thread,
                       std::chrono::milliseconds deadline = kGenerousDeadline) {
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread waiter([thread, ended] {
    platform::waitForThread(thread);
    *ended = true;
  });
  if (!waitUntil([&] { return ended->load(); }, deadline)) {
    waiter.detach();  // the test fails; the waiter stays behind
    return false;
  }
  waiter.join();
  return true;
}

}  // namespace testsupport
