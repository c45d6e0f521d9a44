// Helpers for tests over real sockets on 127.0.0.1: set-up, known data, reads with a
// deadline, byte-for-byte checks, and waiting for a condition.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/ScopedSocket.h"

namespace testsupport {

constexpr std::uint32_t kLoopback = 0x7F000001;  // 127.0.0.1
// Long enough for a loaded machine under Wine; tests wait for conditions, never time them.
constexpr std::chrono::milliseconds kGenerousDeadline{30000};

// Starts the socket library for a test's lifetime (Winsock needs it; POSIX does not).
class SocketLibrary {
 public:
  SocketLibrary() { platform::startSockets(); }
  ~SocketLibrary() { platform::cleanupSockets(); }
  SocketLibrary(const SocketLibrary&) = delete;
  SocketLibrary& operator=(const SocketLibrary&) = delete;
};

// Polls the condition every few milliseconds until it holds or the deadline passes;
// returns its last value.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = kGenerousDeadline);

// A listening socket on 127.0.0.1 at a port the OS chose; 0 on failure.
platform::Socket listenOnLoopback(std::uint16_t* port, int backlog = 64);
// One connect to 127.0.0.1:port; 0 on failure.
platform::Socket connectToLoopback(std::uint16_t port);
// Connects, retrying while the listener is not up yet; 0 when the deadline passes.
platform::Socket connectWhenListening(std::uint16_t port,
                                      std::chrono::milliseconds deadline = kGenerousDeadline);

// Deterministic bytes that differ from one offset to the next and from seed to seed.
std::string patternBytes(std::size_t length, std::uint32_t seed = 1);

// Reads until `length` bytes have arrived, the peer closed, the socket failed or the
// deadline passed; returns what arrived.
std::string receiveBytes(platform::Socket socket, std::size_t length,
                         std::chrono::milliseconds deadline = kGenerousDeadline);
// True once the peer has closed the connection (or it failed) within the deadline;
// bytes that arrive before the close are read and discarded.
bool waitForPeerClose(platform::Socket socket,
                      std::chrono::milliseconds deadline = kGenerousDeadline);
// True when nothing arrives and the connection stays open for `quiet`.
bool staysOpenAndQuiet(platform::Socket socket, std::chrono::milliseconds quiet);

// Compares byte for byte and names the first difference.
::testing::AssertionResult sameBytes(const std::string& expected, const std::string& actual);

// Sends `data` from a helper thread in chunks of `chunk` bytes while reading as many
// bytes back on the same socket (an echo path); checks them byte for byte.
::testing::AssertionResult sendAndCheckEcho(platform::Socket socket, const std::string& data,
                                            std::size_t chunk = 65536,
                                            std::chrono::milliseconds deadline = kGenerousDeadline);
// The same with a peer that answers with `reply` instead of an echo.
::testing::AssertionResult sendAndCheckReply(platform::Socket socket, const std::string& data,
                                             const std::string& reply, std::size_t chunk = 65536,
                                             std::chrono::milliseconds deadline = kGenerousDeadline);

}  // namespace testsupport
