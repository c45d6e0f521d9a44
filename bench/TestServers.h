// The benchmark's own servers on 127.0.0.1: an echo server, and a sink that checks
// every byte of a known stream (Pattern.h) and answers with what it found.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// The sink's conversation, all integers little-endian 64-bit:
//   client: magic, seed, length         sink: kReady (once it has the header)
//   client: `length` bytes of stream `seed`
//   sink:   bytes received, first bad offset + 1 (0 when every byte matched)
constexpr std::uint64_t kSinkMagic = 0x314843454E425651ull;  // "QVBENCH1"
constexpr std::uint64_t kSinkReady = 0x5944414552ull;        // "READY"

// Accepts on its own thread and serves each connection on a thread of its own, until
// destroyed. Connection threads end when their peer goes.
class TestServer {
 public:
  enum class Kind { Echo, Sink };
  explicit TestServer(Kind kind);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  bool ok() const { return listener >= 0; }
  std::uint16_t port() const { return listenPort; }
  // Connections accepted so far: a relay in front has admitted that many clients.
  int accepted() const { return acceptedConnections.load(); }

 private:
  void acceptLoop();
  static void echo(int fd);
  static void sink(int fd);

  Kind kind;
  int listener = -1;
  std::uint16_t listenPort = 0;
  std::atomic<bool> stopping{false};
  std::atomic<int> liveConnections{0};
  std::atomic<int> acceptedConnections{0};
  std::thread acceptor;
};
