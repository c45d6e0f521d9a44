// The platform layer has no call for these, as the engine needs none.
#include "tests/support/SocketOptions.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace testsupport {

namespace {

#ifdef _WIN32
using Native = SOCKET;
Native native(platform::Socket socket) { return static_cast<SOCKET>(socket); }
constexpr int kShutdownSending = SD_SEND;
#else
using Native = int;
// The POSIX layer numbers a descriptor one higher, so that 0 can mean "no socket".
Native native(platform::Socket socket) { return static_cast<int>(socket) - 1; }
constexpr int kShutdownSending = SHUT_WR;
#endif

}  // namespace

void limitBuffers(platform::Socket socket, int bytes) {
  const char* value = reinterpret_cast<const char*>(&bytes);
  (void)setsockopt(native(socket), SOL_SOCKET, SO_RCVBUF, value, sizeof bytes);
  (void)setsockopt(native(socket), SOL_SOCKET, SO_SNDBUF, value, sizeof bytes);
}

void shutdownSending(platform::Socket socket) { (void)shutdown(native(socket), kShutdownSending); }

}  // namespace testsupport
