// A client that sends as fast as it can on a thread of its own until a send fails, so
// that every buffer on the way to a peer that reads nothing fills up.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/platform.h"

namespace testsupport {

class Flooder {
 public:
  explicit Flooder(platform::Socket socket);
  // Joins the thread: the owner first makes the send fail (shuts the socket down).
  ~Flooder();
  Flooder(const Flooder&) = delete;
  Flooder& operator=(const Flooder&) = delete;

  // True once nothing more has been taken for a while (within the generous deadline).
  bool waitUntilStalled();
  // For a test that must give up on a stuck send: the thread is left behind.
  void abandon() { thread_.detach(); }

 private:
  std::atomic<std::uint64_t> sent_{0};
  std::thread thread_;
};

}  // namespace testsupport
