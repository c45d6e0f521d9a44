// Helpers for tests over real sockets on 127.0.0.1.
#include "tests/support/SocketTestHelpers.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Time left until end, clamped to 0..50000 µs. No wait runs past the deadline or lasts over 50 ms.
// For example, 120 ms left gives 50000, and a passed deadline gives 0.
long remainingMicroseconds(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(end - Clock::now());
  // Short slices, so a socket's state is looked at again soon.
  return std::clamp<long>(static_cast<long>(left.count()), 0, 50000);
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!condition()) {
    // Once the deadline has passed, the condition is asked one last time, so a condition that came
    // true during the final sleep still counts.
    if (Clock::now() >= end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The ScopedSocket closes the listener on any failed step. It is released to the caller only after
// binding to port 0 (the OS picks the port) and listening both succeed.
platform::Socket listenOnLoopback(std::uint16_t* port, int backlog) {
  ScopedSocket listener(platform::createTcpSocket());
  if (!listener || !platform::bindAddress(listener.get(), kLoopback, 0) ||
      !platform::listenOn(listener.get(), backlog))
    return 0;
  if (port != nullptr) *port = platform::localPort(listener.get());
  return listener.release();
}

platform::Socket connectToLoopback(std::uint16_t port) {
  ScopedSocket client(platform::createTcpSocket());
  if (!client || !platform::connectTo(client.get(), kLoopback, port)) return 0;
  platform::setNoDelay(client.get());
  return client.release();
}

platform::Socket connectWhenListening(std::uint16_t port, std::chrono::milliseconds deadline) {
  platform::Socket connected = 0;
  // connected is assigned inside the condition, so afterwards it holds the last attempt: nonzero
  // on success, 0 if every try failed. Each failed try's socket was already closed inside
  // connectToLoopback.
  waitUntil([&] { return (connected = connectToLoopback(port)) != 0; }, deadline);
  return connected;
}

std::string patternBytes(std::size_t length, std::uint32_t seed) {
  std::string bytes(length, '\0');
  // The seed is scrambled first. Each byte then takes the top 8 bits of a linear congruential
  // step, since its low bits repeat with short periods.
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string receiveBytes(platform::Socket socket, std::size_t length,
                         std::chrono::milliseconds deadline) {
  std::string received;
  std::string buffer(65536, '\0');
  const auto end = Clock::now() + deadline;
  while (received.size() < length && Clock::now() < end) {
    int error = 0;
    // A zero-second wait plus one slice of at most 50 ms. A result of 0 only means the slice
    // passed, so the deadline is checked again.
    const int ready = platform::waitReadable(socket, 0, remainingMicroseconds(end), &error);
    if (ready < 0) break;
    if (ready == 0) continue;
    // Reads no more than is still wanted and leaves later bytes in the socket. For example, a
    // length of 100000 with 65536 already received reads at most 34464.
    const int capacity = static_cast<int>(std::min(buffer.size(), length - received.size()));
    const int count = platform::receive(socket, buffer.data(), capacity);
    // 0 means the peer closed and a negative value means an error. Either one ends the read with
    // what has arrived so far.
    if (count <= 0) break;
    received.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return received;
}

bool waitForPeerClose(platform::Socket socket, std::chrono::milliseconds deadline) {
  char buffer[4096];
  const auto end = Clock::now() + deadline;
  while (Clock::now() < end) {
    int error = 0;
    const int ready = platform::waitReadable(socket, 0, remainingMicroseconds(end), &error);
    if (ready < 0) return true;
    // A wait error, or a receive of 0 or less, counts as closed. Bytes that do arrive are thrown
    // away and the wait goes on.
    if (ready > 0 && platform::receive(socket, buffer, sizeof buffer) <= 0) return true;
  }
  return false;
}

bool staysOpenAndQuiet(platform::Socket socket, std::chrono::milliseconds quiet) {
  const auto end = Clock::now() + quiet;
  while (Clock::now() < end) {
    int error = 0;
    const int ready = platform::waitReadable(socket, 0, remainingMicroseconds(end), &error);
    // Any readiness counts as not quiet: data, a close or an error. True needs every slice to time
    // out.
    if (ready != 0) return false;
  }
  return true;
}

::testing::AssertionResult sameBytes(const std::string& expected, const std::string& actual) {
  // The four-iterator mismatch stops at the shorter end. Both results at their ends means equal
  // length and content. Otherwise the offset is the first differing byte or the shorter length:
  // "abc" against "abd" gives 2, and "ab" against "abc" gives 2.
  const auto difference = std::mismatch(expected.begin(), expected.end(), actual.begin(),
                                        actual.end());
  if (difference.first == expected.end() && difference.second == actual.end())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << expected.size() << " bytes, got " << actual.size()
         << "; first difference at offset " << (difference.first - expected.begin());
}

::testing::AssertionResult sendAndCheckEcho(platform::Socket socket, const std::string& data,
                                            std::size_t chunk,
                                            std::chrono::milliseconds deadline) {
  return sendAndCheckReply(socket, data, data, chunk, deadline);
}

::testing::AssertionResult sendAndCheckReply(platform::Socket socket, const std::string& data,
                                             const std::string& reply, std::size_t chunk,
                                             std::chrono::milliseconds deadline) {
  std::atomic<bool> sendFailed{false};
  // Sending runs on its own thread while this one reads. With one thread, a large echo would fill
  // the buffers in both directions and both sides would block.
  std::thread sender([&] {
    for (std::size_t offset = 0; offset < data.size(); offset += chunk) {
      const int length = static_cast<int>(std::min(chunk, data.size() - offset));
      if (platform::sendAll(socket, data.data() + offset, length) != length) {
        sendFailed = true;
        return;
      }
    }
  });
  const std::string answer = receiveBytes(socket, reply.size(), deadline);
  // A sender still blocked on a peer that stopped reading returns once shut down.
  if (answer.size() < reply.size()) platform::shutdownBoth(socket);
  // Joining is safe only after the shutdown above, because a sender blocked on a full buffer would
  // otherwise never return.
  sender.join();
  // A failed send is reported even if the whole reply happened to arrive.
  if (sendFailed) return ::testing::AssertionFailure() << "a send failed";
  return sameBytes(reply, answer);
}

}  // namespace testsupport
