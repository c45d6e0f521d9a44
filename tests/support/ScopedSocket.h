// A socket that tests own for one scope: closed when the scope ends.
#pragma once

#include <utility>

#include "platform/platform.h"

namespace testsupport {

// Owns one platform::Socket, with 0 meaning none. Copies are deleted and moves hand the socket
// over, so one holder closes it.
class ScopedSocket {
 public:
  explicit ScopedSocket(platform::Socket socket = 0) : socket_(socket) {}
  ~ScopedSocket() { platform::closeSocket(socket_); }
  ScopedSocket(ScopedSocket&& other) noexcept : socket_(other.release()) {}
  // A self-move keeps the socket. release() empties socket_ first, so reset() closes 0 and stores
  // the same socket back.
  ScopedSocket& operator=(ScopedSocket&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ScopedSocket(const ScopedSocket&) = delete;
  ScopedSocket& operator=(const ScopedSocket&) = delete;

  platform::Socket get() const { return socket_; }
  explicit operator bool() const { return socket_ != 0; }
  // Gives up ownership without closing. The caller must close what this returns.
  platform::Socket release() { return std::exchange(socket_, 0); }
  // Stores the new socket first, then closes the one held before.
  void reset(platform::Socket socket = 0) { platform::closeSocket(std::exchange(socket_, socket)); }

 private:
  platform::Socket socket_;
};

}  // namespace testsupport
