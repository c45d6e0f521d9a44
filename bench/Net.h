// Plain POSIX socket helpers for the load generator: loopback only, with deadlines on
// every blocking call so that a stuck relay cannot hang the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>

namespace net {

// A listening socket on 127.0.0.1 at an OS-chosen port; -1 on failure.
int listenLoopback(std::uint16_t* port);
// A port that was free on all addresses a moment ago (the engine binds INADDR_ANY).
std::uint16_t freePort();
// Connects to 127.0.0.1:port with TCP_NODELAY; send and receive give up after
// `timeoutSeconds`. -1 on failure.
int connectLoopback(std::uint16_t port, int timeoutSeconds);
void setTimeouts(int fd, int timeoutSeconds);
void setNoDelay(int fd);
// The whole buffer or false (peer gone, time-out).
bool sendAll(int fd, const void* data, std::size_t length);
// Exactly `length` bytes or false (end of stream, time-out, failure).
bool receiveExact(int fd, void* data, std::size_t length);
// Waits until something listens on `port` (any or loopback address), per
// /proc/net/tcp, for at most `timeoutMs`. Returns the socket's inode, or 0.
unsigned long waitListening(std::uint16_t port, int timeoutMs);

// Monotonic time in nanoseconds.
std::int64_t nowNs();

}  // namespace net
