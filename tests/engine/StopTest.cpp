// The engine's stop: its pauses, the conversations it ends (relaying, down, or blocked
// sending to a peer that reads nothing) and the sockets it closes.
#include <atomic>
#include <thread>
#include <vector>

#include "tests/engine/ListenerFixture.h"

namespace enginetest {
namespace {

const std::vector<std::uint32_t> kEmptyTableStop(2, 1000);
const std::vector<std::uint32_t> kBusyTableStop(11, 1000);

TEST_F(ListenerTest, StopWithAnEmptyTablePausesTwice) {
  EchoServer echo;
  ASSERT_NE(startListener(echo.port()), 0);
  listener->Stop();
  EXPECT_EQ(pauses.ofThisThread(), kEmptyTableStop);
  EXPECT_EQ(tableCount(), 0);
}

TEST_F(ListenerTest, StopEndsEveryConversationAndClosesEverySocket) {
  EchoServer echo;
  const std::uint16_t port = startListener(echo.port());
  ASSERT_NE(port, 0);
  std::vector<ScopedSocket> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(admitClient(port));
  ASSERT_TRUE(sendAndCheckEcho(clients[0].get(), patternBytes(4000, 1)));
  // One conversation has already ended on its own and waits for housekeeping.
  clients[2].reset();

  // While Stop polls, the relays have been told to stop but the sockets stay open.
  std::atomic<int> openDuringPolls{0};
  pauses.setHook(std::this_thread::get_id(), [&](std::uint32_t, std::size_t index) {
    if (index >= 10) return;
    int error = 0;
    if (platform::waitReadable(clients[0].get(), 0, 0, &error) == 0 &&
        platform::waitReadable(clients[1].get(), 0, 0, &error) == 0)
      ++openDuringPolls;
  });
  listener->Stop();
  pauses.setHook({}, nullptr);

  EXPECT_EQ(pauses.ofThisThread(), kBusyTableStop);
  EXPECT_EQ(openDuringPolls, 10);
  underTableLock([] {
    EXPECT_EQ(conversationTable.count, 0);
    for (const ConversationEntry& entry : conversationTable.entries)
      EXPECT_EQ(entry.thread, nullptr);
    return 0;
  });
  EXPECT_TRUE(waitForPeerClose(clients[0].get()));
  EXPECT_TRUE(waitForPeerClose(clients[1].get()));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(waitUntil([&] { return echo.peerClosed(i); })) << "server connection " << i;
}

TEST_F(ListenerTest, StopEndsARelayBlockedSendingToAServerThatNeverReads) {
  SinkServer server(SinkServer::Mode::NeverRead);
  const std::uint16_t port = startListener(server.port());
  ASSERT_NE(port, 0);
  ScopedSocket client = admitClient(port);

  // The client floods until every buffer on the way is full and the relay is stuck in
  // its send to the server.
  Flooder flooder(client.get());
  EXPECT_TRUE(flooder.waitUntilStalled());

  std::atomic<bool> stopped{false};
  std::thread owner([&] {
    listener->Stop();
    stopped = true;
  });
  const bool done = waitUntil([&] { return stopped.load(); });
  EXPECT_TRUE(done);
  if (!done) {  // the relay never woke: leave the stuck threads behind
    owner.detach();
    flooder.abandon();
    (void)client.release();
    (void)listener.release();
    return;
  }
  owner.join();
  EXPECT_EQ(tableCount(), 0);
  EXPECT_EQ(pauses.ofThisThread().size(), 0u);  // Stop ran on the owner thread
  platform::shutdownBoth(client.get());  // the flooder's last send fails, if still waiting
}

}  // namespace
}  // namespace enginetest
