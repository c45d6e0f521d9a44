// Sockets over 127.0.0.1: the calls the engine makes, the wake-ups it relies on when it
// ends a listener or a conversation, and sends that hand over every byte.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/SocketFixtures.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

using namespace testsupport;

class Socket : public ::testing::Test {
 protected:
  SocketLibrary library;

  // A connected pair: the client's socket and the one the listener accepted.
  void connectPair(ScopedSocket& client, ScopedSocket& server, std::uint32_t* address = nullptr,
                   std::uint16_t* port = nullptr) {
    std::uint16_t listenerPort = 0;
    ScopedSocket listener(listenOnLoopback(&listenerPort));
    ASSERT_TRUE(listener);
    client.reset(connectToLoopback(listenerPort));
    ASSERT_TRUE(client);
    server.reset(platform::acceptClient(listener.get(), address, port));
    ASSERT_TRUE(server);
  }
};

TEST_F(Socket, ConnectsAcceptsAndCarriesBytesBothWays) {
  ScopedSocket client, server;
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  connectPair(client, server, &address, &port);
  EXPECT_EQ(address, kLoopback);
  EXPECT_EQ(port, platform::localPort(client.get()));  // host order

  const std::string request = patternBytes(1000, 1), reply = patternBytes(3000, 2);
  ASSERT_EQ(platform::sendAll(client.get(), request.data(), int(request.size())), 1000);
  EXPECT_TRUE(sameBytes(request, receiveBytes(server.get(), request.size())));
  ASSERT_EQ(platform::sendAll(server.get(), reply.data(), int(reply.size())), 3000);
  EXPECT_TRUE(sameBytes(reply, receiveBytes(client.get(), reply.size())));
}

TEST_F(Socket, ReadinessWaitReportsNothingDataAndClose) {
  ScopedSocket client, server;
  connectPair(client, server);
  int error = 0;
  EXPECT_EQ(platform::waitReadable(server.get(), client.get(), 10, &error), 0);
  ASSERT_EQ(platform::sendAll(client.get(), "x", 1), 1);
  EXPECT_TRUE(waitUntil([&] { return platform::waitReadable(server.get(), 0, 10, &error) == 1; }));
  EXPECT_EQ(platform::waitReadable(client.get(), 0, 1, &error), 0);  // only the other side
  EXPECT_EQ(platform::waitReadable(client.get(), server.get(), 1, &error), 1);
  char byte = 0;
  EXPECT_EQ(platform::receive(server.get(), &byte, 1), 1);

  client.reset();  // the peer closes: readable, and the receive says 0
  EXPECT_TRUE(waitUntil([&] { return platform::waitReadable(server.get(), 0, 10, &error) == 1; }));
  EXPECT_EQ(platform::receive(server.get(), &byte, 1), 0);
}

TEST_F(Socket, ReadinessWaitFailures) {
  int error = 0;
  EXPECT_EQ(platform::waitReadable(0, 0, 10, &error), -1);  // nothing to wait for
  EXPECT_EQ(error, platform::kErrorInvalidArgument);

  // A socket that has been closed is a failure the relay must not pass over.
  platform::Socket closed = platform::createTcpSocket();
  ASSERT_NE(closed, 0u);
  platform::closeSocket(closed);
  error = 0;
  EXPECT_EQ(platform::waitReadable(closed, 0, 10, &error), -1);
  EXPECT_NE(error, platform::kErrorInvalidArgument);
  EXPECT_NE(error, platform::kErrorNotInitialised);
}

// The relay's sockets: a wait that reports which socket is ready for what, calls that
// never block, and a waker that another thread pokes to end an endless wait.
TEST_F(Socket, NonBlockingCallsAndAWaitOnSeveralSockets) {
  ScopedSocket client, server;
  connectPair(client, server);
  ASSERT_TRUE(platform::setNonBlocking(server.get()));
  char buffer[64];
  EXPECT_EQ(platform::receiveNow(server.get(), buffer, sizeof buffer), platform::kWouldBlock);

  platform::Readiness entries[2];
  entries[0].socket = server.get();
  entries[0].wantRead = true;
  entries[0].wantWrite = true;
  entries[1].socket = client.get();
  entries[1].wantRead = true;
  int error = 0;
  EXPECT_EQ(platform::waitForSockets(entries, 2, 1000, &error), 1);
  EXPECT_TRUE(entries[0].writable);
  EXPECT_FALSE(entries[0].readable || entries[1].readable || entries[1].writable);

  ASSERT_EQ(platform::sendAll(client.get(), "abc", 3), 3);
  entries[0].wantWrite = false;
  EXPECT_TRUE(waitUntil([&] { return platform::waitForSockets(entries, 2, 1000, &error) == 1; }));
  EXPECT_TRUE(entries[0].readable);
  EXPECT_EQ(platform::receiveNow(server.get(), buffer, sizeof buffer), 3);

  // A peer that reads nothing: the socket takes what fits, then nothing (0), not an error.
  const std::string block(65536, 'n');
  std::uint64_t taken = 0;
  int sent;
  while ((sent = platform::sendNow(server.get(), block.data(), int(block.size()))) > 0) taken += sent;
  EXPECT_EQ(sent, 0);
  EXPECT_GT(taken, 0u);
  EXPECT_TRUE(sameBytes(std::string(std::size_t(taken), 'n'), receiveBytes(client.get(), taken)));

  // Nothing asked for: the time passes and nothing is ready.
  platform::Readiness none;
  EXPECT_EQ(platform::waitForSockets(&none, 1, 1000, &error), 0);

  ScopedSocket waker(platform::createWaker());
  ASSERT_TRUE(waker);
  platform::Readiness poked;
  poked.socket = waker.get();
  poked.wantRead = true;
  std::atomic<int> result{-2};
  std::thread waiter([&] { result = platform::waitForSockets(&poked, 1, -1, &error); });
  platform::sleepMs(50);
  platform::wake(waker.get());
  EXPECT_TRUE(waitUntil([&] { return result != -2; }));
  if (result == -2) platform::wake(waker.get());  // let the join return
  waiter.join();
  EXPECT_EQ(result, 1);
  platform::clearWake(waker.get());
  EXPECT_EQ(platform::waitReadable(waker.get(), 0, 1000, &error), 0) << "still poked";
}

TEST_F(Socket, ClosingAListenerWakesABlockedAccept) {
  std::uint16_t port = 0;
  const platform::Socket listener = listenOnLoopback(&port);
  ASSERT_NE(listener, 0u);
  std::atomic<bool> returned{false};
  std::atomic<platform::Socket> accepted{1};
  std::thread acceptor([&] {
    accepted = platform::acceptClient(listener, nullptr, nullptr);
    returned = true;
  });
  platform::sleepMs(100);  // let it block in accept
  platform::closeSocket(listener);
  const bool woke = waitUntil([&] { return returned.load(); });
  EXPECT_TRUE(woke);
  if (!woke) {
    acceptor.detach();
    return;
  }
  acceptor.join();
  EXPECT_EQ(accepted, 0u);
}

TEST_F(Socket, ABindToAPortInUseFails) {
  std::uint16_t port = 0;
  ScopedSocket holder(listenOnLoopback(&port));
  ASSERT_TRUE(holder);
  ScopedSocket second(platform::createTcpSocket());
  EXPECT_FALSE(platform::bindAnyAddress(second.get(), port));
}

TEST_F(Socket, ShutdownWakesASenderBlockedOnAPeerThatDoesNotRead) {
  SinkServer sink(SinkServer::Mode::NeverRead);
  ScopedSocket client(connectToLoopback(sink.port()));
  ASSERT_TRUE(client);
  // Far more than any socket buffer holds: the sender blocks for good unless woken.
  const std::string flood(64 << 20, 'x');
  std::atomic<bool> returned{false};
  std::atomic<int> result{0};
  std::thread sender([&] {
    result = platform::sendAll(client.get(), flood.data(), int(flood.size()));
    returned = true;
  });
  platform::sleepMs(200);
  EXPECT_FALSE(returned);
  platform::shutdownBoth(client.get());
  const bool woke = waitUntil([&] { return returned.load(); });
  EXPECT_TRUE(woke);
  if (!woke) {
    sender.detach();
    client.release();  // the stuck sender still uses it
    return;
  }
  sender.join();
  EXPECT_EQ(result, -1);
}

TEST_F(Socket, SendingToAClosedPeerFailsWithoutASignal) {
  ScopedSocket client, server;
  connectPair(client, server);
  server.reset();
  const std::string block(65536, 'y');
  // The first sends may still be taken; a later one fails (and raises no SIGPIPE).
  EXPECT_TRUE(waitUntil(
      [&] { return platform::sendAll(client.get(), block.data(), int(block.size())) < 0; }));
}

TEST_F(Socket, LargeWritesArriveWholeAndInOrder) {
  // Big sends that the socket takes in many partial writes, read in small pieces on
  // the other side: any lost or repeated partial write shows as a difference.
  ScopedSocket client, server;
  connectPair(client, server);
  const std::string data = patternBytes(24 << 20, 3);
  std::atomic<bool> sendsOk{true};
  std::thread sender([&] {
    constexpr std::size_t kChunk = 3 << 20;
    for (std::size_t offset = 0; offset < data.size(); offset += kChunk) {
      const int length = int(std::min(kChunk, data.size() - offset));
      if (platform::sendAll(client.get(), data.data() + offset, length) != length)
        sendsOk = false;
    }
  });
  std::string received;
  char piece[1500];
  while (received.size() < data.size()) {
    const int count = platform::receive(server.get(), piece, sizeof piece);
    if (count <= 0) break;
    received.append(piece, std::size_t(count));
  }
  sender.join();
  EXPECT_TRUE(sendsOk);
  EXPECT_TRUE(sameBytes(data, received));
}

TEST_F(Socket, EchoServerReturnsEveryByte) {
  EchoServer echo;
  ScopedSocket client(connectToLoopback(echo.port()));
  ASSERT_TRUE(client);
  EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(4 << 20, 4)));
  client.reset();
  EXPECT_TRUE(waitUntil([&] { return echo.connectionCount() == 1; }));
}

TEST_F(Socket, SinkServerKeepsEachConnectionsBytesAndSeesTheClose) {
  SinkServer sink;
  ScopedSocket first(connectToLoopback(sink.port()));
  ASSERT_TRUE(waitUntil([&] { return sink.connectionCount() == 1; }));
  ScopedSocket second(connectToLoopback(sink.port()));
  ASSERT_TRUE(waitUntil([&] { return sink.connectionCount() == 2; }));
  const std::string a = patternBytes(70000, 5), b = patternBytes(10, 6);
  ASSERT_EQ(platform::sendAll(first.get(), a.data(), int(a.size())), int(a.size()));
  ASSERT_EQ(platform::sendAll(second.get(), b.data(), int(b.size())), int(b.size()));
  first.reset();
  EXPECT_TRUE(waitUntil([&] { return sink.peerClosed(0); }));
  EXPECT_TRUE(sameBytes(a, sink.received(0)));
  EXPECT_TRUE(waitUntil([&] { return sink.bytesReceived(1) == b.size(); }));
  EXPECT_TRUE(sameBytes(b, sink.received(1)));
  EXPECT_FALSE(sink.peerClosed(1));
}

#ifndef _WIN32
TEST_F(Socket, DescriptorZeroIsARealSocketNotNone) {
  // CI runs without standard input, so the first socket may get descriptor 0.
  const int savedInput = dup(0);
  close(0);
  const platform::Socket listener = platform::createTcpSocket();
  const bool gotDescriptorZero = fcntl(0, F_GETFD) != -1;
  EXPECT_NE(listener, 0u);
  EXPECT_TRUE(gotDescriptorZero);
  ASSERT_TRUE(platform::bindAddress(listener, kLoopback, 0));
  ASSERT_TRUE(platform::listenOn(listener, 5));
  ScopedSocket client(connectToLoopback(platform::localPort(listener)));
  ScopedSocket accepted(platform::acceptClient(listener, nullptr, nullptr));
  EXPECT_TRUE(accepted);
  ASSERT_EQ(platform::sendAll(client.get(), "z", 1), 1);
  EXPECT_EQ(receiveBytes(accepted.get(), 1), "z");
  platform::closeSocket(listener);
  EXPECT_EQ(fcntl(0, F_GETFD), -1);  // closing it released descriptor 0
  if (savedInput >= 0) {
    dup2(savedInput, 0);
    close(savedInput);
  }
}
#endif

}  // namespace
