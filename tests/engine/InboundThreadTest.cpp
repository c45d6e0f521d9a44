// The listener over real sockets on 127.0.0.1: admission with its names and controls,
// clients it must turn away, a port it cannot have, and the ways it is ended.
#include <set>
#include <string>

#include "engine/ConversationThread.h"
#include "tests/engine/ListenerFixture.h"

namespace enginetest {
namespace {

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A port on 127.0.0.1 where nothing listens (held bound, so nobody else takes it).
class RefusingPort {
 public:
  RefusingPort() : socket_(platform::createTcpSocket()) {
    platform::bindAddress(socket_.get(), kLoopback, 0);
    port_ = platform::localPort(socket_.get());
  }
  std::uint16_t port() const { return port_; }

 private:
  ScopedSocket socket_;
  std::uint16_t port_ = 0;
};

TEST_F(ListenerTest, AdmitsAClientWithExactNamesFreshCountersAndItsControls) {
  EchoServer echo;
  // A slot that held an earlier conversation: nothing of it may show in the new one.
  underTableLock([] {
    ChannelInfo& old = conversationTable.entries[0].inbound;
    old.bytesReceived = 12345;
    old.packetsSent = 7;
    old.downTicks = 11;
    conversationTable.entries[0].outbound.bytesDropped = 99;
    return 0;
  });
  ConnectionControls controls;
  controls.inToOut = {Variable, 30, 20, 0};
  controls.outToIn = {Static, 0, 0, 0};
  controls.preserveOrder = true;
  // Only the low 16 bits reach the socket; the name shows the whole value.
  const std::int32_t destPort = echo.port() + 65536;
  const std::uint16_t port = startListener(destPort, 0, controls);
  ASSERT_NE(port, 0);
  EXPECT_EQ(listener->ListenError(), 0);

  ScopedSocket client = admitClient(port);
  const std::uint16_t clientPort = platform::localPort(client.get());
  underTableLock([&] {
    const ConversationEntry& entry = conversationTable.entries[0];
    EXPECT_EQ(entry.inbound.name, wide("IB127.0.0.1:" + std::to_string(clientPort)));
    EXPECT_EQ(entry.outbound.name, wide("OB127.0.0.1:" + std::to_string(destPort)));
    EXPECT_NE(entry.thread, nullptr);
    EXPECT_NE(entry.threadHandle, 0);
    EXPECT_NE(entry.threadHandle, -1);
    EXPECT_NE(entry.inbound.channelSocket, 0u);
    EXPECT_NE(entry.outbound.channelSocket, 0u);
    EXPECT_TRUE(entry.inbound.up);
    EXPECT_TRUE(entry.outbound.up);
    for (const ChannelInfo* side : {&entry.inbound, &entry.outbound}) {
      EXPECT_EQ(side->bytesReceived + side->bytesDropped + side->bytesSent, 0u);
      EXPECT_EQ(side->packetsReceived + side->packetsDropped + side->packetsSent, 0u);
      EXPECT_EQ(side->downTicks, 0u);
    }
    EXPECT_EQ(entry.controls.inToOut.delayType, std::uint32_t(Variable));
    EXPECT_EQ(entry.controls.inToOut.delayMs, 30u);
    EXPECT_EQ(entry.controls.inToOut.jitterMs, 20u);
    EXPECT_TRUE(entry.controls.preserveOrder);
    return 0;
  });
  EXPECT_TRUE(waitUntil([&] { return echo.connectionCount() == 1; }));
  EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(10000, 7)));
}

TEST_F(ListenerTest, KeepsTheSettingsItWasCreatedWith) {
  EchoServer echo;
  const std::uint16_t port = startListener(echo.port());
  ASSERT_NE(port, 0);
  underTableLock([] {
    globalSettings.controls.inToOut.delayMs = 500;
    globalSettings.destPort = 1;
    return 0;
  });
  ScopedSocket client = admitClient(port);
  underTableLock([&] {
    const ConversationEntry& entry = conversationTable.entries[0];
    EXPECT_EQ(entry.controls.inToOut.delayMs, 0u);
    EXPECT_EQ(entry.outbound.name, wide("OB127.0.0.1:" + std::to_string(echo.port())));
    return 0;
  });
}

TEST_F(ListenerTest, TurnsAwayThe65thClientAndLeavesTheTableAsItWas) {
  EchoServer echo;
  const std::uint16_t port = startListener(echo.port());
  ASSERT_NE(port, 0);
  std::vector<ScopedSocket> clients;
  for (int i = 0; i < kMaxConversations; ++i) clients.push_back(admitClient(port));
  ASSERT_EQ(tableCount(), kMaxConversations);
  const auto handles = underTableLock([] {
    std::vector<platform::ThreadHandle> result;
    for (const ConversationEntry& entry : conversationTable.entries)
      result.push_back(entry.threadHandle);
    return result;
  });
  EXPECT_EQ(std::set<platform::ThreadHandle>(handles.begin(), handles.end()).size(),
            handles.size());

  ScopedSocket extra(connectToLoopback(port));
  ASSERT_TRUE(extra);
  EXPECT_TRUE(waitForPeerClose(extra.get()));
  EXPECT_EQ(tableCount(), kMaxConversations);
  underTableLock([&] {
    for (int i = 0; i < kMaxConversations; ++i)
      EXPECT_EQ(conversationTable.entries[i].threadHandle, handles[i]);
    return 0;
  });
  // The 64 go on relaying.
  for (std::size_t i = 0; i < clients.size(); i += 9)
    EXPECT_TRUE(sendAndCheckEcho(clients[i].get(), patternBytes(3000, std::uint32_t(i))));
  EXPECT_TRUE(sendAndCheckEcho(clients.back().get(), patternBytes(3000, 99)));
}

TEST_F(ListenerTest, DisconnectsEveryClientWhenTheServerIsUnreachable) {
  RefusingPort server;
  const std::uint16_t port = startListener(server.port());
  ASSERT_NE(port, 0);
  for (int i = 0; i < 3; ++i) {
    ScopedSocket client(connectWhenListening(port));
    ASSERT_TRUE(client);
    EXPECT_TRUE(waitForPeerClose(client.get()));
  }
  EXPECT_EQ(tableCount(), 0);
}

TEST_F(ListenerTest, APortInUseEndsTheThreadWithItsReasonAndStopStillWorks) {
  std::uint16_t taken = 0;
  ScopedSocket holder(platform::createTcpSocket());
  ASSERT_TRUE(platform::bindAnyAddress(holder.get(), 0));
  ASSERT_TRUE(platform::listenOn(holder.get(), 5));
  taken = platform::localPort(holder.get());
  EchoServer echo;

  launchListener(echo.port(), taken);
  ASSERT_NE(listenerHandle, -1);
  EXPECT_TRUE(threadEnds(listenerHandle));
  EXPECT_EQ(listener->ListenError(), 10048) << "address in use, for the owner to report";
  EXPECT_EQ(listener->ListenPort(), taken);
  // Clients reach the port's holder; the engine admits nobody.
  ScopedSocket client(connectToLoopback(taken));
  ASSERT_TRUE(client);
  ScopedSocket accepted(platform::acceptClient(holder.get(), nullptr, nullptr));
  EXPECT_TRUE(accepted);
  EXPECT_EQ(tableCount(), 0);
  stopEngine();
  EXPECT_EQ(pauses.ofThisThread(), std::vector<std::uint32_t>(2, 1000));
}

TEST_F(ListenerTest, AClientThatComesAfterTheStopBeganIsDisconnectedAndTheLoopEnds) {
  EchoServer echo;
  const std::uint16_t port = startListener(echo.port());
  ASSERT_NE(port, 0);
  // While Stop waits in its first poll, a client arrives.
  bool clientClosed = false;
  pauses.setHook(std::this_thread::get_id(), [&](std::uint32_t, std::size_t index) {
    if (index != 0) return;
    ScopedSocket late(connectToLoopback(port));
    clientClosed = late && waitForPeerClose(late.get());
  });
  listener->Stop();
  pauses.setHook({}, nullptr);
  EXPECT_TRUE(clientClosed);
  EXPECT_TRUE(threadEnds(listenerHandle));
  EXPECT_EQ(tableCount(), 0);
  EXPECT_EQ(echo.connectionCount(), 0u);
}

TEST_F(ListenerTest, EndingTheListenerWakesItsAcceptAndClosesTheSocketOnce) {
  EchoServer echo;
  const std::uint16_t port = startListener(echo.port());
  ASSERT_NE(port, 0);
  listener->Stop();
  listener->EndListener();
  EXPECT_TRUE(threadEnds(listenerHandle));
  EXPECT_EQ(listener->ListenSocket(), 0u);
  // Sockets made now may take the listener's old number; deleting the listener must not
  // close it a second time.
  ScopedSocket client(connectToLoopback(echo.port()));
  ASSERT_TRUE(client);
  listener.reset();
  EXPECT_TRUE(sendAndCheckEcho(client.get(), patternBytes(2000, 3)));
}

TEST_F(ListenerTest, AStopRightAfterStartIsNeverLost) {
  // Start, Stop and the end of the listener back to back, before the thread may have
  // run a line: the end must still find the thread gone, never blocked in accept.
  EchoServer echo;
  underTableLock([&] {
    globalSettings.sourcePort = 0;
    globalSettings.destIP = {127, 0, 0, 1};
    globalSettings.destPort = echo.port();
    return 0;
  });
  for (int round = 0; round < 25; ++round) {
    auto quick = std::make_unique<InboundThread>();
    const platform::ThreadHandle handle = quick->Start();
    ASSERT_NE(handle, -1);
    std::atomic<bool> ended{false};
    std::thread owner([&] {
      quick->Stop();
      quick->EndListener();
      ended = true;
    });
    const bool done = waitUntil([&] { return ended.load(); });
    ASSERT_TRUE(done) << "round " << round;
    owner.join();
    EXPECT_TRUE(threadEnds(handle));
    platform::closeThreadHandle(handle);
  }
}

TEST_F(ListenerTest, StartWhileRunningReturnsMinusOne) {
  EchoServer echo;
  ASSERT_NE(startListener(echo.port()), 0);
  EXPECT_EQ(listener->Start(), -1);
}

#ifndef _WIN32
TEST_F(ListenerTest, PausesAfterAFailedAcceptInsteadOfSpinning) {
  // A listening socket that is shut down fails every accept at once (natively).
  EchoServer echo;
  ASSERT_NE(startListener(echo.port()), 0);
  platform::shutdownBoth(listener->ListenSocket());
  EXPECT_TRUE(waitUntil([&] { return pauses.countOf(100) >= 3; }));
  EXPECT_EQ(tableCount(), 0);
}
#endif

}  // namespace
}  // namespace enginetest
