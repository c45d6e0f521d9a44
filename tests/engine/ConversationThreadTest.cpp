// The conversation relay: its statistics and controls, forced readiness-wait errors, and
// real conversations over 127.0.0.1 between a test client and echo, sink or greeting servers.
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ConversationThread.h"
#include "engine/EnginePause.h"
#include "tests/support/SocketFixtures.h"
#include "tests/support/StalledDelivery.h"
#include "tests/support/ThreadEnds.h"

namespace {

using namespace testsupport;
using namespace std::chrono_literals;

// Sockets that the relay never touches when the readiness wait is scripted to fail.
constexpr platform::Socket kUnusedInbound = 0x7001;
constexpr platform::Socket kUnusedOutbound = 0x7002;

ConnectionControls noControls() { return ConnectionControls{}; }

std::pair<ChannelInfo, ChannelInfo> statisticsOf(ConversationThread& conversation) {
  ChannelInfo inbound, outbound;
  conversation.GetStatistics(&inbound, &outbound);
  return {inbound, outbound};
}

// ---- scripted readiness waits and recorded pauses ----------------------------------

struct WaitResult {
  int result;
  int error;
  bool inboundReadable = false;  // marked readable where the relay asked for it
  bool outboundReadable = false;
  std::uint32_t sleepMs = 0;  // how long the wait takes, whatever it was asked for
};

// What the relay asked one wait for, and when the wait began and ended (system time).
struct WaitRequest {
  long microseconds;
  bool readInbound, readOutbound, writeInbound, writeOutbound;
  bool watchesWaker;  // a third socket, watched for reading, that Stop can poke
  std::uint64_t began = 0, ended = 0;
};

// Hands out the scripted results in order, then a lasting failure; records the requests.
// A result above 0 reports only the sockets that the step marks as ready.
struct ScriptedWaits {
  static inline std::vector<WaitResult> script;
  static inline std::size_t next = 0;
  static inline std::vector<WaitRequest> requests;

  static int wait(platform::Readiness* entries, int count, long microseconds, int* error) {
    EXPECT_EQ(count, 3);
    WaitRequest request{microseconds,         entries[0].wantRead,  entries[1].wantRead,
                        entries[0].wantWrite, entries[1].wantWrite,
                        entries[2].socket != 0 && entries[2].wantRead};
    request.began = platform::systemTime100ns();
    const WaitResult step = next < script.size() ? script[next++] : WaitResult{-1, 10038};
    if (step.sleepMs > 0) platform::sleepMs(step.sleepMs);
    if (step.result < 0) *error = step.error;
    entries[0].readable = step.inboundReadable && entries[0].wantRead;
    entries[1].readable = step.outboundReadable && entries[1].wantRead;
    request.ended = platform::systemTime100ns();
    requests.push_back(request);
    return step.result;
  }
};

// Records the relay's pauses instead of sleeping, with what both sides showed meanwhile.
struct RecordedPauses {
  static inline ConversationThread* conversation = nullptr;
  static inline std::vector<std::uint32_t> pauses;
  static inline std::vector<bool> upDuringPause;

  static void pause(std::uint32_t milliseconds) {
    pauses.push_back(milliseconds);
    auto [inbound, outbound] = statisticsOf(*conversation);
    upDuringPause.push_back(inbound.up && outbound.up);
  }
};

class ForcedWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedWaits::script.clear();
    ScriptedWaits::next = 0;
    ScriptedWaits::requests.clear();
    RecordedPauses::pauses.clear();
    RecordedPauses::upDuringPause.clear();
    RecordedPauses::conversation = &conversation;
    ConversationThread::readinessWait = ScriptedWaits::wait;
    enginePause = RecordedPauses::pause;
  }
  void TearDown() override {
    ConversationThread::readinessWait = platform::waitForSockets;
    enginePause = platform::sleepMs;
  }

  ConnectionControls controls = noControls();
  ConversationThread conversation{kUnusedInbound, kUnusedOutbound, &controls, L"IB", L"OB"};
};

// With nothing pending, each turn waits for either socket to be readable, and either
// for a bounded time or with a socket that a Stop pokes, so that a Stop is seen promptly.
TEST_F(ForcedWaitTest, InvalidArgumentAndNotInitialisedArePassedOverAsNothingReady) {
  ScriptedWaits::script = {{-1, 10022}, {-1, 10093}, {0, 0}, {1, 0}};
  conversation.Run();  // on this thread: it returns once the conversation has ended

  ASSERT_EQ(ScriptedWaits::requests.size(), 5u) << "went on after the lasting failure";
  for (const WaitRequest& request : ScriptedWaits::requests) {
    if (request.microseconds < 0)
      EXPECT_TRUE(request.watchesWaker) << "an endless wait that a Stop cannot end";
    else
      EXPECT_LE(request.microseconds, 50'000);
    EXPECT_TRUE(request.readInbound && request.readOutbound);
    EXPECT_FALSE(request.writeInbound || request.writeOutbound) << "nothing waits to be sent";
  }
  EXPECT_EQ(RecordedPauses::pauses, (std::vector<std::uint32_t>{1000}));
  auto [inbound, outbound] = statisticsOf(conversation);
  EXPECT_FALSE(inbound.up);
  EXPECT_FALSE(outbound.up);
  EXPECT_EQ(inbound.packetsReceived, 0u);
}

TEST_F(ForcedWaitTest, AnyOtherFailureShowsUpThroughThePauseThenDown) {
  for (const int error : {10038, 10054, 10050}) {
    SCOPED_TRACE(::testing::Message() << "error " << error);
    ConversationThread failing(kUnusedInbound, kUnusedOutbound, &controls, L"IB", L"OB");
    RecordedPauses::conversation = &failing;
    RecordedPauses::pauses.clear();
    RecordedPauses::upDuringPause.clear();
    ScriptedWaits::script = {{0, 0}, {-1, error}};
    ScriptedWaits::next = 0;
    ScriptedWaits::requests.clear();

    failing.Run();

    EXPECT_EQ(ScriptedWaits::requests.size(), 2u) << "went on after the failure";
    EXPECT_EQ(RecordedPauses::pauses, (std::vector<std::uint32_t>{1000}));
    EXPECT_EQ(RecordedPauses::upDuringPause, (std::vector<bool>{true}));
    auto [inbound, outbound] = statisticsOf(failing);
    EXPECT_FALSE(inbound.up);
    EXPECT_FALSE(outbound.up);
  }
}

// Two connected sockets on 127.0.0.1: the one that connected and the one accepted.
std::pair<ScopedSocket, ScopedSocket> connectedPair() {
  std::uint16_t port = 0;
  ScopedSocket listener(listenOnLoopback(&port));
  ScopedSocket connecting(connectToLoopback(port));
  ScopedSocket accepted(platform::acceptClient(listener.get(), nullptr, nullptr));
  EXPECT_TRUE(connecting && accepted);
  return {std::move(connecting), std::move(accepted)};
}

// Each turn's wait ends no later than the earliest due time at either queue's head, so
// that a buffer leaves on time, and with nothing due it is not timed at all. The relay
// reads its own clock, so a buffer's due time is known only within bounds: its delay
// after the end of the wait that let it be received, and before the start of the next.
TEST_F(ForcedWaitTest, ATurnNeverWaitsPastTheEarliestDueTime) {
  SocketLibrary sockets;
  struct Case {
    const char* name;
    std::uint32_t inToOutDelayMs, outToInDelayMs;
    std::vector<WaitResult> script;
  };
  const WaitResult nothing{0, 0};
  const WaitResult fromClient{1, 0, true, false};
  const WaitResult fromServer{1, 0, false, true};
  const WaitResult fromBoth{1, 0, true, true};
  const auto overslept = [](std::uint32_t ms) { return WaitResult{0, 0, false, false, ms}; };
  const std::vector<Case> cases = {
      {"nothing due", 20, 20, {nothing, {1, 0}, nothing}},
      {"one queue busy", 30, 0, {fromClient, nothing, nothing, nothing}},
      {"both busy, the later one due first", 40, 10, {fromClient, fromServer, nothing, nothing}},
      {"a head already due", 10, 40, {fromBoth, overslept(25), nothing, overslept(30), nothing}},
  };
  constexpr std::uint64_t kUnitsPerMs = 10'000;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [client, inboundSide] = connectedPair();
    auto [server, outboundSide] = connectedPair();
    ASSERT_EQ(platform::sendAll(client.get(), "a", 1), 1);
    ASSERT_EQ(platform::sendAll(server.get(), "b", 1), 1);
    int error = 0;
    ASSERT_EQ(platform::waitReadable(inboundSide.get(), 0, 5'000'000, &error), 1);
    ASSERT_EQ(platform::waitReadable(outboundSide.get(), 0, 5'000'000, &error), 1);
    ConnectionControls controls = noControls();
    controls.inToOut.delayMs = c.inToOutDelayMs;
    controls.outToIn.delayMs = c.outToInDelayMs;
    ConversationThread relay(inboundSide.get(), outboundSide.get(), &controls, L"IB", L"OB");
    RecordedPauses::conversation = &relay;
    ScriptedWaits::script = c.script;
    ScriptedWaits::next = 0;
    ScriptedWaits::requests.clear();

    relay.Run();  // on this thread, until the lasting failure after the script

    const std::vector<WaitRequest>& requests = ScriptedWaits::requests;
    ASSERT_EQ(requests.size(), c.script.size() + 1);
    struct Due {
      bool received = false;
      std::uint64_t earliest = 0, latest = 0;
    };
    Due due[2];  // client to server, server to client
    const std::uint32_t delayMs[2] = {c.inToOutDelayMs, c.outToInDelayMs};
    for (std::size_t m = 0; m < requests.size(); ++m) {
      SCOPED_TRACE(::testing::Message() << "wait " << m);
      const WaitRequest& request = requests[m];
      // The turn that asked for this wait began when the previous wait ended.
      const std::uint64_t turnBegan = m == 0 ? 0 : requests[m - 1].ended;
      bool unsure = false;
      std::uint64_t bound = UINT64_MAX;  // the latest the wait may end, from the turn's start
      for (const Due& d : due) {
        if (!d.received || d.latest < turnBegan) continue;  // nothing, or sent in that turn
        if (d.earliest <= request.began) {  // may or may not have left in that turn
          unsure = true;
          continue;
        }
        bound = std::min(bound, d.latest - turnBegan);
      }
      if (!unsure && bound == UINT64_MAX) {
        EXPECT_LT(request.microseconds, 0) << "a timed wait with nothing due";
        EXPECT_TRUE(request.watchesWaker);
      } else if (bound != UINT64_MAX) {
        EXPECT_GE(request.microseconds, 0) << "an untimed wait with a buffer due";
        EXPECT_LE(static_cast<std::uint64_t>(request.microseconds) * 10, bound)
            << "waits past the earliest due time";
      }
      // What this wait let the relay receive, due after its delay.
      if (m + 1 < requests.size()) {
        const bool receivedNow[2] = {c.script[m].inboundReadable && request.readInbound,
                                     c.script[m].outboundReadable && request.readOutbound};
        for (int way = 0; way < 2; ++way)
          if (receivedNow[way])
            due[way] = {true, request.ended + delayMs[way] * kUnitsPerMs,
                        requests[m + 1].began + delayMs[way] * kUnitsPerMs};
      }
    }
  }
}

TEST_F(ForcedWaitTest, StatisticsCopyLagsOneCollectionBehindTheDownTicks) {
  conversation.Run();  // ends at once on the lasting failure

  conversation.GetStatistics(nullptr, nullptr);  // neither side copied nor counted
  ChannelInfo inbound, outbound;
  for (std::uint32_t collection = 0; collection < 12; ++collection) {
    conversation.GetStatistics(&inbound, &outbound);
    EXPECT_EQ(inbound.downTicks, collection);
    EXPECT_EQ(outbound.downTicks, collection);
  }
  conversation.GetStatistics(&inbound, nullptr);  // only the inbound side counts
  conversation.GetStatistics(&inbound, &outbound);
  EXPECT_EQ(inbound.downTicks, 13u);
  EXPECT_EQ(outbound.downTicks, 12u);
}

TEST(ConversationThreadUnit, BeforeStartNothingRunsAndNothingIsCounted) {
  ConnectionControls controls = noControls();
  ConversationThread conversation(kUnusedInbound, kUnusedOutbound, &controls, L"IB", L"OB");
  conversation.WaitForEnd();  // no thread: returns at once
  conversation.ApplyControls(nullptr);
  auto [inbound, outbound] = statisticsOf(conversation);
  EXPECT_TRUE(inbound.up);
  EXPECT_TRUE(outbound.up);
  EXPECT_EQ(inbound.downTicks, 0u);
  EXPECT_EQ(outbound.bytesSent, 0u);
  EXPECT_EQ(ConversationThread::ThreadProc(nullptr), 0xFFFFFFFFu);
}

// ---- real conversations ------------------------------------------------------------

// A server that sends `greeting` on each connection, then counts what it receives; or,
// with closeAfterGreeting, shuts its side down right after sending.
class GreetingServer {
 public:
  explicit GreetingServer(std::string greeting, bool closeAfterGreeting = false)
      : state_(std::make_shared<State>()) {
    state_->greeting = std::move(greeting);
    state_->closeAfterGreeting = closeAfterGreeting;
    server_ = std::make_unique<LoopbackServer>([state = state_](LoopbackServer& server,
                                                                ServerConnection& connection) {
      const int length = static_cast<int>(state->greeting.size());
      if (platform::sendAll(connection.socket, state->greeting.data(), length) != length) return;
      if (state->closeAfterGreeting) {
        platform::shutdownBoth(connection.socket);
        return;
      }
      char buffer[65536];
      int count;
      while ((count = server.receiveWhileRunning(connection.socket, buffer, sizeof buffer)) > 0)
        state->received += static_cast<std::uint64_t>(count);
    });
  }
  std::uint16_t port() const { return server_->port(); }
  std::uint64_t received() const { return state_->received; }

 private:
  struct State {
    std::string greeting;
    bool closeAfterGreeting = false;
    std::atomic<std::uint64_t> received{0};
  };
  std::shared_ptr<State> state_;
  std::unique_ptr<LoopbackServer> server_;
};

// Plays the listener's part: accepts the test client, connects to the server, and hands
// both sockets to a ConversationThread; ends it the way the engine does.
class RelayTest : public ::testing::Test {
 protected:
  void TearDown() override { endConversation(); }

  void connectTo(std::uint16_t serverPort, const ConnectionControls& controls) {
    std::uint16_t port = 0;
    ScopedSocket listener(listenOnLoopback(&port));
    ASSERT_TRUE(listener);
    client_.reset(connectToLoopback(port));
    ASSERT_TRUE(client_);
    inboundSide_ = platform::acceptClient(listener.get(), nullptr, nullptr);
    ASSERT_NE(inboundSide_, 0u);
    platform::setNoDelay(inboundSide_);
    outboundSide_ = connectToLoopback(serverPort);
    ASSERT_NE(outboundSide_, 0u);
    conversation_ = std::make_unique<ConversationThread>(inboundSide_, outboundSide_, &controls,
                                                         L"IB127.0.0.1:1", L"OB127.0.0.1:2");
  }

  void start() {
    handle_ = conversation_->Start();
    ASSERT_NE(handle_, -1);
  }

  void startRelay(std::uint16_t serverPort, const ConnectionControls& controls) {
    connectTo(serverPort, controls);
    start();
  }

  // Stop, shut both sockets down, wait for the thread, close, delete.
  void endConversation() {
    if (!conversation_) return;
    conversation_->Stop();
    platform::shutdownBoth(inboundSide_);
    platform::shutdownBoth(outboundSide_);
    conversation_->WaitForEnd();
    platform::closeSocket(std::exchange(inboundSide_, 0));
    platform::closeSocket(std::exchange(outboundSide_, 0));
    conversation_.reset();
    platform::closeThreadHandle(std::exchange(handle_, 0));
  }

  std::pair<ChannelInfo, ChannelInfo> statistics() { return statisticsOf(*conversation_); }

  bool bothSidesDown() {
    auto [inbound, outbound] = statistics();
    return !inbound.up && !outbound.up;
  }

  void sendFromClient(const std::string& data) {
    ASSERT_EQ(platform::sendAll(client_.get(), data.data(), int(data.size())), int(data.size()));
  }

  SocketLibrary sockets_;
  ScopedSocket client_;
  platform::Socket inboundSide_ = 0;
  platform::Socket outboundSide_ = 0;
  std::unique_ptr<ConversationThread> conversation_;
  platform::ThreadHandle handle_ = 0;
};

TEST_F(RelayTest, RelaysDataIntactBothWaysAndCountsItOnBothSides) {
  EchoServer echo;
  ASSERT_NO_FATAL_FAILURE(startRelay(echo.port(), noControls()));
  const std::string data = patternBytes(256 * 1024, 3);
  EXPECT_TRUE(sendAndCheckEcho(client_.get(), data, 8192));

  const std::uint64_t n = data.size();
  EXPECT_TRUE(waitUntil([&] {
    auto [inbound, outbound] = statistics();
    return inbound.bytesReceived == n && outbound.bytesSent == n &&
           outbound.bytesReceived == n && inbound.bytesSent == n;
  }));
  auto [inbound, outbound] = statistics();
  EXPECT_EQ(outbound.packetsSent, inbound.packetsReceived);
  EXPECT_EQ(inbound.packetsSent, outbound.packetsReceived);
  EXPECT_EQ(inbound.bytesDropped + outbound.bytesDropped, 0u);
  EXPECT_TRUE(inbound.up && outbound.up);

  EXPECT_EQ(conversation_->Start(), -1) << "a running conversation started a second thread";
}

TEST_F(RelayTest, TenThousandBytesArriveAsSeveralBuffersOfAtMost4096) {
  SinkServer sink;
  ASSERT_NO_FATAL_FAILURE(startRelay(sink.port(), noControls()));
  const std::string data = patternBytes(10000, 5);
  sendFromClient(data);

  ASSERT_TRUE(waitUntil([&] { return sink.received(0).size() >= data.size(); }));
  EXPECT_TRUE(sameBytes(data, sink.received(0)));
  auto [inbound, outbound] = statistics();
  EXPECT_EQ(inbound.bytesReceived, 10000u);
  EXPECT_GE(inbound.packetsReceived, 3u);
  EXPECT_EQ(outbound.packetsSent, inbound.packetsReceived);
  EXPECT_EQ(outbound.bytesSent, 10000u);
}

TEST_F(RelayTest, FullLossOnOneDirectionDropsAllOfItWhileTheOtherRelays) {
  const std::string greeting = patternBytes(20000, 7);
  GreetingServer server(greeting);
  ConnectionControls controls = noControls();
  controls.inToOut.lossPercent = 100;
  ASSERT_NO_FATAL_FAILURE(startRelay(server.port(), controls));
  const std::string data = patternBytes(20000, 8);
  sendFromClient(data);

  EXPECT_TRUE(sameBytes(greeting, receiveBytes(client_.get(), greeting.size())));
  // Received is counted before the queue refuses, so wait for the refusals themselves.
  EXPECT_TRUE(waitUntil([&] { return statistics().first.bytesDropped == data.size(); }));
  auto [inbound, outbound] = statistics();
  EXPECT_EQ(inbound.bytesReceived, data.size());
  EXPECT_EQ(inbound.packetsDropped, inbound.packetsReceived);
  EXPECT_EQ(outbound.bytesSent, 0u);
  EXPECT_EQ(outbound.packetsSent, 0u);
  EXPECT_EQ(server.received(), 0u);
  EXPECT_EQ(outbound.bytesDropped, 0u);
  EXPECT_EQ(inbound.bytesSent, greeting.size());
}

TEST_F(RelayTest, ControlsAppliedBeforeTheQueuesExistBuildThem) {
  const std::string greeting = patternBytes(5000, 9);
  GreetingServer server(greeting);
  ASSERT_NO_FATAL_FAILURE(connectTo(server.port(), noControls()));
  ConnectionControls lossy = noControls();
  lossy.outToIn.lossPercent = 100;
  conversation_->ApplyControls(&lossy);
  conversation_->ApplyControls(nullptr);  // changes nothing
  ASSERT_NO_FATAL_FAILURE(start());
  const std::string data = patternBytes(3000, 10);
  sendFromClient(data);

  EXPECT_TRUE(waitUntil([&] { return server.received() == data.size(); }));
  EXPECT_TRUE(waitUntil([&] { return statistics().second.bytesDropped == greeting.size(); }));
  EXPECT_EQ(statistics().first.bytesSent, 0u);
  EXPECT_TRUE(staysOpenAndQuiet(client_.get(), 100ms));
}

TEST_F(RelayTest, ADelayHoldsTheDataBackAtLeastThatLong) {
  EchoServer echo;
  ConnectionControls controls = noControls();
  controls.inToOut.delayMs = 300;
  ASSERT_NO_FATAL_FAILURE(startRelay(echo.port(), controls));
  const std::string data = patternBytes(1000, 11);

  const auto sent = std::chrono::steady_clock::now();
  sendFromClient(data);
  const std::string echoed = receiveBytes(client_.get(), data.size());
  const auto elapsed = std::chrono::steady_clock::now() - sent;
  EXPECT_TRUE(sameBytes(data, echoed));
  // A lower bound only (the system clock may tick a little coarser than this one).
  EXPECT_GE(elapsed, 290ms);
}

// A sender far faster than one queue's worth per delay (256 buffers of 4 KiB) is held
// back while the queue is full, and every byte arrives; only loss would drop any.
TEST_F(RelayTest, AFullQueueHoldsTheSenderBackAndLosesNothing) {
  SinkServer sink;
  ConnectionControls controls = noControls();
  controls.inToOut.delayMs = 300;
  ASSERT_NO_FATAL_FAILURE(startRelay(sink.port(), controls));
  const std::string data = patternBytes(3'000'000, 16);
  sendFromClient(data);

  EXPECT_TRUE(waitUntil([&] { return sink.bytesReceived(0) >= data.size(); }));
  EXPECT_TRUE(sameBytes(data, sink.received(0)));
  auto [inbound, outbound] = statistics();
  EXPECT_EQ(inbound.bytesReceived, data.size());
  EXPECT_EQ(inbound.bytesDropped, 0u);
  EXPECT_EQ(inbound.packetsDropped, 0u);
  EXPECT_EQ(outbound.bytesSent, data.size());
  EXPECT_EQ(outbound.packetsSent, inbound.packetsReceived);
}

// The client floods a server that reads nothing, until everything on the way is full;
// the server's reply must still reach the client meanwhile.
TEST_F(RelayTest, OneDirectionWaitingForItsPeerDoesNotHoldUpTheOther) {
  auto replyNow = std::make_shared<std::atomic<bool>>(false);
  const std::string reply = patternBytes(20000, 17);
  LoopbackServer server([replyNow, reply](LoopbackServer& self, ServerConnection& connection) {
    while (!*replyNow && !self.stopping()) platform::sleepMs(5);
    (void)platform::sendAll(connection.socket, reply.data(), int(reply.size()));
    while (!self.stopping()) platform::sleepMs(5);  // reads nothing, ever
  });
  ASSERT_NO_FATAL_FAILURE(startRelay(server.port(), noControls()));

  Flooder flooder(client_.get());
  EXPECT_TRUE(flooder.waitUntilStalled());

  *replyNow = true;
  EXPECT_TRUE(sameBytes(reply, receiveBytes(client_.get(), reply.size())));
  auto [inbound, outbound] = statistics();
  EXPECT_EQ(inbound.bytesSent, reply.size());
  EXPECT_EQ(inbound.bytesDropped, 0u);

  endConversation();  // the relay's sockets are shut down and closed
  platform::shutdownBoth(client_.get());  // the flooder's last send fails
}

TEST_F(RelayTest, EitherPeerClosingEndsBothSides) {
  for (const bool clientCloses : {true, false}) {
    SCOPED_TRACE(clientCloses ? "client closes" : "server closes");
    EchoServer echo;
    ASSERT_NO_FATAL_FAILURE(startRelay(echo.port(), noControls()));
    EXPECT_TRUE(sendAndCheckEcho(client_.get(), patternBytes(3000, 12)));

    if (clientCloses) {
      client_.reset();
    } else {
      echo.closeConnections();
    }
    EXPECT_TRUE(waitUntil([&] { return bothSidesDown(); }));
    conversation_->WaitForEnd();  // ended on its own
    endConversation();
  }
}

// A peer that sends and then closes, while a delay holds its data: both sides show down
// at the close, all of the data still arrives, and then the relay ends on its own.
TEST_F(RelayTest, DataPendingWhenAPeerClosesIsStillDelivered) {
  {
    SCOPED_TRACE("the server sends and closes");
    const std::string reply = patternBytes(50000, 13);
    GreetingServer server(reply, /*closeAfterGreeting=*/true);
    ConnectionControls controls = noControls();
    controls.outToIn.delayMs = 3000;
    ASSERT_NO_FATAL_FAILURE(startRelay(server.port(), controls));

    EXPECT_TRUE(waitUntil([&] { return bothSidesDown(); }));
    EXPECT_EQ(statistics().first.bytesSent, 0u) << "shown down only once delivered";
    EXPECT_TRUE(sameBytes(reply, receiveBytes(client_.get(), reply.size())));
    EXPECT_EQ(statistics().first.bytesSent, reply.size());
    EXPECT_TRUE(threadEnds(handle_));
    endConversation();
  }
  {
    SCOPED_TRACE("the client sends and closes");
    SinkServer sink;
    ConnectionControls controls = noControls();
    controls.inToOut.delayMs = 200;
    ASSERT_NO_FATAL_FAILURE(startRelay(sink.port(), controls));
    const std::string request = patternBytes(50000, 14);
    sendFromClient(request);
    platform::shutdownBoth(client_.get());

    EXPECT_TRUE(waitUntil([&] { return sink.received(0).size() >= request.size(); }));
    EXPECT_TRUE(sameBytes(request, sink.received(0)));
    EXPECT_TRUE(bothSidesDown());
    EXPECT_TRUE(threadEnds(handle_));
  }
}

// After a close, a delivery that waits, for a due time or for a peer that takes
// nothing, ends as soon as the conversation is told to stop.
TEST_F(RelayTest, StopEndsADeliveryAtOnce) {
  for (const bool serverTakesNothing : {false, true}) {
    SCOPED_TRACE(serverTakesNothing ? "the server takes nothing" : "the data is not due yet");
    SinkServer sink(serverTakesNothing ? SinkServer::Mode::NeverRead : SinkServer::Mode::Read);
    ConnectionControls controls = noControls();
    if (!serverTakesNothing) controls.inToOut.delayMs = 60000;
    ASSERT_NO_FATAL_FAILURE(startRelay(sink.port(), controls));
    if (serverTakesNothing) {
      ASSERT_TRUE(sendUntilTheRelayHolds(client_.get(), [&] { return statistics(); }));
    } else {
      sendFromClient(patternBytes(10000, 18));
      ASSERT_TRUE(waitUntil([&] { return statistics().first.bytesReceived == 10000; }));
    }
    client_.reset();
    ASSERT_TRUE(waitUntil([&] { return bothSidesDown(); }));

    conversation_->Stop();  // no socket is shut down
    EXPECT_TRUE(threadEnds(handle_));
    EXPECT_TRUE(bothSidesDown());
    endConversation();
  }
}

TEST_F(RelayTest, StopWhileBothPeersStayConnectedLeavesBothSidesUp) {
  EchoServer echo;
  ASSERT_NO_FATAL_FAILURE(startRelay(echo.port(), noControls()));
  EXPECT_EQ(conversation_->Start(), -1) << "a second thread, perhaps before the first ran";
  EXPECT_TRUE(sendAndCheckEcho(client_.get(), patternBytes(2000, 15)));

  conversation_->Stop();
  conversation_->Stop();  // a second Stop changes nothing
  conversation_->WaitForEnd();
  auto [inbound, outbound] = statistics();
  EXPECT_TRUE(inbound.up);
  EXPECT_TRUE(outbound.up);
}

// The user-interface thread applies new controls under tableLock while the relay is
// building its queues: the change must reach them either way (ThreadSanitizer checks
// the hand-over itself).
TEST_F(RelayTest, ControlsAppliedWhileTheQueuesAreBuiltAreNeverLost) {
  EchoServer echo;
  ConnectionControls lossy = noControls();
  lossy.inToOut.lossPercent = 100;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    ASSERT_NO_FATAL_FAILURE(connectTo(echo.port(), noControls()));
    std::thread userInterface([&] {
      TableLockGuard lock;
      conversation_->ApplyControls(&lossy);
    });
    start();
    userInterface.join();

    sendFromClient("x");
    EXPECT_TRUE(waitUntil([&] {
      auto [inbound, outbound] = statistics();
      return inbound.packetsDropped + outbound.packetsSent == 1;
    }));
    EXPECT_EQ(statistics().first.packetsDropped, 1u) << "the byte went through: change lost";
    endConversation();
  }
}

}  // namespace
