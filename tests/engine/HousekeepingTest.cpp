// Statistics collection over real conversations: the copies it takes, and the removal
// of ended conversations at the twelfth collection that finds them down, in order.
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/engine/ListenerFixture.h"
#include "tests/support/SocketOptions.h"
#include "tests/support/StalledDelivery.h"

namespace enginetest {
namespace {

class Housekeeping : public ListenerTest {
 protected:
  void SetUp() override {
    ListenerTest::SetUp();
    port = startListener(echo.port());
    ASSERT_NE(port, 0);
  }

  // The client closes; returns once the relay's thread has ended, so that every
  // conversation ended this way is found down by the same collections.
  void endFromClient(ScopedSocket& client, int slot) {
    const platform::ThreadHandle relay =
        underTableLock([&] { return conversationTable.entries[slot].threadHandle; });
    client.reset();
    ASSERT_TRUE(threadEnds(relay));
  }

  std::vector<std::wstring> inboundNames() {
    return underTableLock([] {
      std::vector<std::wstring> names;
      for (int i = 0; i < conversationTable.count; ++i)
        names.push_back(conversationTable.entries[i].inbound.name);
      return names;
    });
  }

  void expectVacated(int slot, const std::wstring& keptName) {
    underTableLock([&] {
      const ConversationEntry& entry = conversationTable.entries[slot];
      EXPECT_EQ(entry.thread, nullptr) << "slot " << slot;
      EXPECT_EQ(entry.threadHandle, 0) << "slot " << slot;
      EXPECT_EQ(entry.inbound.channelSocket, 0u) << "slot " << slot;
      EXPECT_EQ(entry.outbound.channelSocket, 0u) << "slot " << slot;
      EXPECT_EQ(entry.inbound.name, keptName) << "slot " << slot;
      return 0;
    });
  }

  EchoServer echo;
  std::uint16_t port = 0;
};

TEST_F(Housekeeping, CopiesTheLiveCountersIntoTheTable) {
  ScopedSocket client = admitClient(port);
  ASSERT_TRUE(sendAndCheckEcho(client.get(), patternBytes(10000, 1)));
  // Both directions carried 10,000 bytes: received and sent on each side.
  EXPECT_TRUE(waitUntil([&] {
    listener->CollectStatistics();
    return underTableLock([] {
      const ConversationEntry& entry = conversationTable.entries[0];
      return entry.inbound.bytesReceived == 10000 && entry.outbound.bytesSent == 10000 &&
             entry.outbound.bytesReceived == 10000 && entry.inbound.bytesSent == 10000;
    });
  }));
  underTableLock([] {
    const ConversationEntry& entry = conversationTable.entries[0];
    EXPECT_TRUE(entry.inbound.up);
    EXPECT_TRUE(entry.outbound.up);
    EXPECT_GE(entry.inbound.packetsReceived, 1u);
    EXPECT_EQ(entry.inbound.downTicks, 0u);
    return 0;
  });
}

TEST_F(Housekeeping, RemovesAConversationAtTheTwelfthCollectionThatFindsItDown) {
  ScopedSocket client = admitClient(port);
  const std::wstring name = inboundNames().at(0);
  listener->CollectStatistics();  // finds it up
  endFromClient(client, 0);

  for (std::uint32_t collection = 1; collection <= 11; ++collection) {
    listener->CollectStatistics();
    ASSERT_EQ(tableCount(), 1) << "collection " << collection;
    underTableLock([&] {
      const ConversationEntry& entry = conversationTable.entries[0];
      EXPECT_FALSE(entry.inbound.up);
      EXPECT_FALSE(entry.outbound.up);
      EXPECT_EQ(entry.inbound.downTicks, collection - 1);  // the copy lags one collection
      EXPECT_EQ(entry.outbound.downTicks, collection - 1);
      return 0;
    });
  }
  listener->CollectStatistics();
  EXPECT_EQ(tableCount(), 0);
  // The last used slot: nothing moves into it; its socket fields are cleared.
  expectVacated(0, name);
  // Its sockets were closed: the server sees the end of its connection.
  EXPECT_TRUE(waitUntil([&] { return echo.peerClosed(0); }));
}

TEST_F(Housekeeping, FourAdjacentEndedConversationsLeaveInOrderOverThreeCollections) {
  std::vector<ScopedSocket> clients;
  for (int i = 0; i < 6; ++i) clients.push_back(admitClient(port));
  const std::vector<std::wstring> names = inboundNames();  // A B C D E F
  ASSERT_EQ(names.size(), 6u);
  for (int slot = 1; slot <= 4; ++slot) endFromClient(clients[slot], slot);

  for (int collection = 1; collection <= 11; ++collection) listener->CollectStatistics();
  EXPECT_EQ(inboundNames(), names);

  // The twelfth: B goes, C moves into its slot and waits; D goes; E moves up and waits.
  listener->CollectStatistics();
  EXPECT_EQ(inboundNames(), (std::vector<std::wstring>{names[0], names[2], names[4], names[5]}));
  // Each vacated slot keeps the fields of the entry that moved out of it, F's both times.
  expectVacated(4, names[5]);
  expectVacated(5, names[5]);

  listener->CollectStatistics();
  EXPECT_EQ(inboundNames(), (std::vector<std::wstring>{names[0], names[4], names[5]}));
  listener->CollectStatistics();
  EXPECT_EQ(inboundNames(), (std::vector<std::wstring>{names[0], names[5]}));

  // The two that never ended still relay.
  EXPECT_TRUE(sendAndCheckEcho(clients[0].get(), patternBytes(5000, 1)));
  EXPECT_TRUE(sendAndCheckEcho(clients[5].get(), patternBytes(5000, 2)));
}

TEST_F(Housekeeping, AnEmptyTableIsLeftAsItIs) {
  underTableLock([] {
    conversationTable.entries[0].inbound.name = L"left over";
    conversationTable.entries[0].outbound.downTicks = 40;
    conversationTable.entries[1].threadHandle = 5;
    return 0;
  });
  listener->CollectStatistics();
  underTableLock([] {
    EXPECT_EQ(conversationTable.count, 0);
    EXPECT_EQ(conversationTable.entries[0].inbound.name, L"left over");
    EXPECT_EQ(conversationTable.entries[0].outbound.downTicks, 40u);
    EXPECT_EQ(conversationTable.entries[1].threadHandle, 5);
    return 0;
  });
}

// A conversation whose peer closed is removed like any other that ended, whatever its
// other peer does with what the relay still holds for it.
class HousekeepingAfterAClose : public ListenerTest {
 protected:
  // The first conversation's sides, as collected into the table.
  std::pair<ChannelInfo, ChannelInfo> collected() {
    listener->CollectStatistics();
    return underTableLock([] {
      const ConversationEntry& entry = conversationTable.entries[0];
      return std::make_pair(entry.inbound, entry.outbound);
    });
  }

  // Collects, as the monitor's ticks do, until the table is empty; true when it was
  // emptied after both sides of the one conversation had shown down.
  bool removedOnceDown() {
    bool shownDown = false;
    const bool removed = waitUntil([&] {
      if (tableCount() == 0) return true;
      auto [inbound, outbound] = collected();
      shownDown = shownDown || (!inbound.up && !outbound.up);
      return false;
    });
    return removed && shownDown;
  }
};

TEST_F(HousekeepingAfterAClose, RemovesItWhenTheServerTakesNothing) {
  SinkServer server(SinkServer::Mode::NeverRead);
  const std::uint16_t port = startListener(server.port());
  ASSERT_NE(port, 0);
  ScopedSocket client = admitClient(port);
  ASSERT_TRUE(sendUntilTheRelayHolds(client.get(), [&] { return collected(); }));

  client.reset();
  EXPECT_TRUE(removedOnceDown());
}

// The client sends 4 MiB through 300 ms each way to a server that echoes over 64 KiB
// windows, half-closes and reads. The relay stops reading at the half-close, so once the
// buffers between them are full the server's echo stops, and with it its reading.
TEST_F(HousekeepingAfterAClose, RemovesItWhenAHalfCloseStopsAnEcho) {
  EchoServer echo(64 * 1024);
  ConnectionControls controls{};
  controls.inToOut.delayMs = 300;
  controls.outToIn.delayMs = 300;
  const std::uint16_t port = startListener(echo.port(), 0, controls);
  ASSERT_NE(port, 0);
  ScopedSocket client = admitClient(port);
  const std::string data = patternBytes(4 << 20, 22);
  std::size_t echoed = 0;
  // Reads until the relay closes its side, which it does once it is removed.
  std::thread reader([&] { echoed = receiveBytes(client.get(), data.size()).size(); });

  ASSERT_EQ(platform::sendAll(client.get(), data.data(), int(data.size())), int(data.size()));
  shutdownSending(client.get());
  EXPECT_TRUE(removedOnceDown());
  reader.join();
  std::printf("server read %llu of %zu bytes; %zu came back\n",
              static_cast<unsigned long long>(echo.bytesReceived(0)), data.size(), echoed);
}

}  // namespace
}  // namespace enginetest
