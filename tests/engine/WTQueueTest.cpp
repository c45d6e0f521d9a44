// The delay queue on a clock and a generator that the tests set: loss draws, delay
// arithmetic, release times, the ring's room, re-ordering and concurrent control changes.
#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/WTQueue.h"

namespace {

constexpr std::uint64_t kMs = 10'000;           // 100 ns units per millisecond
constexpr std::uint64_t kStart = 133'000'000'000'000'000ULL;

// The queue's clock in these tests: set by hand, and counted.
std::uint64_t fakeNow = kStart;
int clockReads = 0;
std::uint64_t fakeClock() {
  ++clockReads;
  return fakeNow;
}

// Hands out the scripted draws in order (0 once the script runs out) and counts them.
class ScriptedRandom : public Random {
 public:
  std::uint32_t Draw() noexcept override {
    ++draws;
    if (script.empty()) return 0;
    const std::uint32_t draw = script.front();
    script.pop_front();
    return draw;
  }
  std::deque<std::uint32_t> script;
  int draws = 0;
};

char* newBuffer() { return static_cast<char*>(std::malloc(16)); }

class WTQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakeNow = kStart;
    clockReads = 0;
  }

  WTQueue makeQueue(std::uint32_t type, std::uint32_t delay, std::uint32_t jitter,
                    std::uint32_t loss, bool preserveOrder = true) {
    return WTQueue(256, type, delay, jitter, loss, preserveOrder, random, fakeClock);
  }

  // Offers a fresh buffer; frees it again when refused. Returns the buffer or null.
  char* offer(WTQueue& queue, std::int32_t length = 16) {
    char* buffer = newBuffer();
    if (queue.Enqueue(buffer, length)) return buffer;
    std::free(buffer);
    return nullptr;
  }

  // Takes every buffer that is due now, in the order the queue hands them out.
  std::vector<char*> drain(WTQueue& queue) {
    std::vector<char*> released;
    std::int32_t length = -1;
    while (char* buffer = queue.Dequeue(length)) {
      released.push_back(buffer);
      std::free(buffer);
    }
    EXPECT_EQ(length, 0);
    return released;
  }

  ScriptedRandom random;
};

// ---- loss --------------------------------------------------------------------------

struct LossCase {
  std::uint32_t loss;
  std::uint32_t type;
  std::uint32_t jitter;
  std::uint32_t lossDraw;
  bool accepted;
  int drawsTaken;
};

TEST_F(WTQueueTest, LossRefusesWhenTheDrawModulo100IsBelowThePercentage) {
  const LossCase cases[] = {
      {0, Static, 0, 0, true, 1},          // 0 % loses nothing, even on a draw of 0
      {0, Static, 0, 32767, true, 1},
      {1, Static, 0, 0, false, 1},         // 0 % 100 < 1
      {1, Static, 0, 1, true, 1},
      {1, Static, 0, 100, false, 1},       // the modulo, not the draw itself
      {1, Static, 0, 32767, true, 1},      // 67
      {100, Static, 0, 99, false, 1},      // 100 % loses everything
      {100, Static, 0, 32767, false, 1},
      {1000, Static, 0, 32767, false, 1},  // and so does more
      {100, Variable, 50, 5, false, 1},    // a refusal takes no jitter draw
      {0, Variable, 50, 5, true, 2},       // an accepted Variable buffer takes two
      {0, Variable, 0, 5, true, 1},        // but not with no jitter range
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loss " << c.loss << " draw " << c.lossDraw
                                      << " type " << c.type << " jitter " << c.jitter);
    random.draws = 0;
    random.script = {c.lossDraw, 7};
    WTQueue queue = makeQueue(c.type, 0, c.jitter, c.loss);
    EXPECT_EQ(offer(queue) != nullptr, c.accepted);
    EXPECT_EQ(random.draws, c.drawsTaken);
  }
}

TEST_F(WTQueueTest, EveryRefusalStillTakesOneDraw) {
  WTQueue queue = makeQueue(Static, 0, 0, 100);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(offer(queue), nullptr);
  EXPECT_EQ(random.draws, 5);
  fakeNow += kMs;
  EXPECT_TRUE(drain(queue).empty());
}

// ---- delay arithmetic --------------------------------------------------------------

struct DelayCase {
  const char* name;
  std::uint32_t type;
  std::uint32_t delay;
  std::uint32_t jitter;
  std::uint32_t jitterDraw;
  std::uint64_t expectedMs;
  int drawsTaken;
};

TEST_F(WTQueueTest, DelayFollowsTypeDelayAndJitter) {
  const DelayCase cases[] = {
      {"static ignores jitter", Static, 100, 50, 3, 100, 1},
      {"static 0", Static, 0, 0, 0, 0, 1},
      {"any non-zero type is variable", 7, 100, 50, 0, 75, 2},
      {"100/50 lowest", Variable, 100, 50, 0, 75, 2},
      {"100/50 highest", Variable, 100, 50, 49, 124, 2},
      {"100/50 offset wraps by modulo", Variable, 100, 50, 50, 75, 2},
      {"10/50 offset 0 floors at 0", Variable, 10, 50, 0, 0, 2},
      {"10/50 offset 15 floors at 0", Variable, 10, 50, 15, 0, 2},
      {"10/50 offset 16", Variable, 10, 50, 16, 1, 2},
      {"10/50 offset 49", Variable, 10, 50, 49, 34, 2},
      {"jitter 0: no second draw", Variable, 100, 0, 0, 100, 1},
      {"jitter 1: exactly the delay", Variable, 100, 1, 12345, 100, 2},
      {"jitter above 32768: lowest", Variable, 100, 40000, 0, 0, 2},
      {"jitter above 32768: offset tops at 32767", Variable, 100, 40000, 32767, 12867, 2},
      {"largest static delay, due time in 64 bits", Static, 0xFFFFFFFFu, 0, 0,
       0xFFFFFFFFull, 1},
      // The delay itself is 32-bit arithmetic: delay + offset wraps (29 - 25).
      {"largest variable delay wraps in 32 bits", Variable, 0xFFFFFFFFu, 50, 30, 4, 2},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    random.draws = 0;
    random.script = {5 /* loss draw */, c.jitterDraw};
    WTQueue queue = makeQueue(c.type, c.delay, c.jitter, 0);
    fakeNow = kStart;
    ASSERT_NE(offer(queue), nullptr);
    EXPECT_EQ(random.draws, c.drawsTaken);
    const std::uint64_t due = kStart + c.expectedMs * kMs;
    std::int32_t length = -1;
    fakeNow = due;
    EXPECT_EQ(queue.Dequeue(length), nullptr) << "left before its due time had passed";
    fakeNow = due + 1;
    char* buffer = queue.Dequeue(length);
    EXPECT_NE(buffer, nullptr) << "held after its due time";
    std::free(buffer);
  }
}

// ---- release -----------------------------------------------------------------------

TEST_F(WTQueueTest, LeavesOnlyOnceTheClockIsStrictlyLaterThanTheDueTime) {
  WTQueue queue = makeQueue(Static, 0, 0, 0);
  char* buffer = offer(queue, 4096);
  ASSERT_NE(buffer, nullptr);

  std::int32_t length = -1;
  EXPECT_EQ(queue.Dequeue(length), nullptr);  // same clock tick as the Enqueue
  EXPECT_EQ(length, 0);

  fakeNow += 1;
  EXPECT_EQ(queue.Dequeue(length), buffer);
  EXPECT_EQ(length, 4096);
  std::free(buffer);
}

TEST_F(WTQueueTest, DequeueOnAnEmptyQueueGivesNullAndZeroWithoutReadingTheClock) {
  WTQueue queue = makeQueue(Static, 0, 0, 0);
  std::int32_t length = 99;
  clockReads = 0;
  EXPECT_EQ(queue.Dequeue(length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(clockReads, 0);
}

TEST_F(WTQueueTest, ABufferBehindTheHeadWaitsForTheHeadWhenOrderIsPreserved) {
  WTQueue queue = makeQueue(Static, 30, 0, 0, /*preserveOrder=*/true);
  char* first = offer(queue);
  queue.SetControls(Static, 10, 0, 0, true);
  char* second = offer(queue);

  fakeNow = kStart + 20 * kMs;  // the second is due, the first is not
  EXPECT_TRUE(drain(queue).empty());
  fakeNow = kStart + 30 * kMs + 1;
  EXPECT_EQ(drain(queue), (std::vector<char*>{first, second}));
}

// ---- room --------------------------------------------------------------------------

TEST_F(WTQueueTest, HoldsExactly256ThenTakesOneMoreForEachReleasedInTheFreedSlot) {
  WTQueue queue = makeQueue(Static, 0, 0, 0);
  std::vector<char*> held;
  for (int i = 0; i < 256; ++i) {
    char* buffer = offer(queue);
    ASSERT_NE(buffer, nullptr) << "refused buffer " << i;
    held.push_back(buffer);
  }
  EXPECT_EQ(offer(queue), nullptr) << "a 257th buffer was taken";

  fakeNow += 1;
  std::int32_t length = 0;
  char* oldest = queue.Dequeue(length);
  EXPECT_EQ(oldest, held.front());
  std::free(oldest);

  char* wrapped = offer(queue);  // into slot 0, after slot 255
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(offer(queue), nullptr) << "full again";

  fakeNow += 1;
  std::vector<char*> expected(held.begin() + 1, held.end());
  expected.push_back(wrapped);
  EXPECT_EQ(drain(queue), expected);
  EXPECT_NE(offer(queue), nullptr) << "empty after the drain";
  fakeNow += 1;
  drain(queue);
}

// ---- re-ordering -------------------------------------------------------------------

TEST_F(WTQueueTest, WithoutPreservedOrderEachBufferLeavesAsSoonAsItIsDue) {
  WTQueue queue = makeQueue(Static, 30, 0, 0, /*preserveOrder=*/false);
  char* due30 = offer(queue);
  queue.SetControls(Static, 10, 0, 0, false);
  char* due10 = offer(queue);
  queue.SetControls(Static, 20, 0, 0, false);
  char* due20 = offer(queue);

  fakeNow = kStart + 15 * kMs;
  EXPECT_EQ(drain(queue), (std::vector<char*>{due10}));
  fakeNow = kStart + 25 * kMs;
  EXPECT_EQ(drain(queue), (std::vector<char*>{due20}));
  fakeNow = kStart + 35 * kMs;
  EXPECT_EQ(drain(queue), (std::vector<char*>{due30}));
}

TEST_F(WTQueueTest, EqualDueTimesKeepTheirArrivalOrder) {
  WTQueue queue = makeQueue(Variable, 100, 50, 0, /*preserveOrder=*/false);
  // Jitter draws 10, 60 and 110 all give 85 ms; the early one (draw 0, 75 ms) goes first.
  random.script = {1, 10, 1, 60, 1, 110, 1, 0};
  std::vector<char*> sameDue;
  for (int i = 0; i < 3; ++i) sameDue.push_back(offer(queue));
  char* earlier = offer(queue);

  fakeNow = kStart + 85 * kMs + 1;
  std::vector<char*> expected{earlier};
  expected.insert(expected.end(), sameDue.begin(), sameDue.end());
  EXPECT_EQ(drain(queue), expected);
}

TEST_F(WTQueueTest, ClearingPreserveOrderOrdersTheWholePendingRangeAtTheNextInsertion) {
  WTQueue queue = makeQueue(Static, 30, 0, 0, /*preserveOrder=*/true);
  char* due30 = offer(queue);
  queue.SetControls(Static, 10, 0, 0, true);
  char* due10 = offer(queue);
  queue.SetControls(Static, 20, 0, 0, false);
  char* due20 = offer(queue);

  fakeNow = kStart + 10 * kMs + 1;
  EXPECT_EQ(drain(queue), (std::vector<char*>{due10}));
  fakeNow = kStart + 30 * kMs + 1;
  EXPECT_EQ(drain(queue), (std::vector<char*>{due20, due30}));
}

TEST_F(WTQueueTest, ReorderingWorksAcrossTheRingsWrap) {
  WTQueue queue = makeQueue(Static, 0, 0, 0, /*preserveOrder=*/false);
  for (int i = 0; i < 250; ++i) offer(queue);
  fakeNow += 1;
  drain(queue);  // head and tail now sit at slot 250

  // Ten buffers with falling delays straddle slot 255 -> 0.
  std::vector<char*> byDueTime(10);
  for (int i = 0; i < 10; ++i) {
    queue.SetControls(Static, std::uint32_t(100 - i * 10), 0, 0, false);
    byDueTime[9 - i] = offer(queue);
  }
  fakeNow += 100 * kMs + 1;
  EXPECT_EQ(drain(queue), byDueTime);
}

// ---- controls and clock ------------------------------------------------------------

TEST_F(WTQueueTest, NewControlsLeavePendingBuffersAlone) {
  WTQueue queue = makeQueue(Static, 10, 0, 0);
  char* pending = offer(queue);
  queue.SetControls(Static, 1000, 0, 0, true);
  char* later = offer(queue);

  fakeNow = kStart + 10 * kMs + 1;
  EXPECT_EQ(drain(queue), (std::vector<char*>{pending}));
  fakeNow = kStart + 1000 * kMs;
  EXPECT_TRUE(drain(queue).empty());
  fakeNow += 1;
  EXPECT_EQ(drain(queue), (std::vector<char*>{later}));

  queue.SetControls(Static, 0, 0, 100, true);  // and the new loss applies too
  EXPECT_EQ(offer(queue), nullptr);
}

TEST_F(WTQueueTest, AClockStepMovesTheReleaseByTheStep) {
  WTQueue queue = makeQueue(Static, 10, 0, 0);
  char* buffer = offer(queue);

  fakeNow = kStart - 1000 * kMs;  // stepped back a second
  fakeNow += 10 * kMs + 1;        // ...then 10 ms pass
  EXPECT_TRUE(drain(queue).empty());
  fakeNow = kStart + 10 * kMs + 1;  // a second more
  EXPECT_EQ(drain(queue), (std::vector<char*>{buffer}));

  char* next = offer(queue);
  fakeNow += 5000 * kMs;  // stepped forward: leaves at once
  EXPECT_EQ(drain(queue), (std::vector<char*>{next}));
}

// ---- ownership ---------------------------------------------------------------------

TEST_F(WTQueueTest, DestructionFreesEveryHeldBufferOnce) {
  // The sanitizer build reports a leak or a double free; here the held buffers also
  // straddle the ring's wrap.
  auto queue = std::make_unique<WTQueue>(256, Static, 50, 0, 0, false, random, fakeClock);
  for (int i = 0; i < 200; ++i) offer(*queue);
  fakeNow += 50 * kMs + 1;
  drain(*queue);
  for (int i = 0; i < 100; ++i) ASSERT_NE(offer(*queue), nullptr);
  queue.reset();
}

TEST_F(WTQueueTest, AQueueWithoutARingRefusesEverything) {
  WTQueue queue(0, Static, 0, 0, 0, true, random, fakeClock);
  EXPECT_FALSE(queue.HasRing());  // so the relay does not start on it
  EXPECT_EQ(offer(queue), nullptr);
  std::int32_t length = 1;
  EXPECT_EQ(queue.Dequeue(length), nullptr);
}

// ---- concurrency -------------------------------------------------------------------

// The relay enqueues while the user-interface thread changes the controls; the jitter
// flips between 0 and non-zero, so a second read of it would divide by zero. The
// ThreadSanitizer build reports any control that is not an atomic.
TEST(WTQueueConcurrency, ControlsChangeWhileTheRelayEnqueues) {
  Random random(12345);
  WTQueue queue(256, Variable, 5, 0, 10, false, random);
  std::atomic<bool> done{false};
  std::thread userInterface([&] {
    for (std::uint32_t i = 0; !done.load(); ++i) {
      queue.SetControls(i % 3, i % 7, (i & 1) ? 0 : 9, i % 20, (i & 2) != 0);
    }
  });
  for (int i = 0; i < 200'000; ++i) {
    char* buffer = newBuffer();
    if (!queue.Enqueue(buffer, 16)) std::free(buffer);
    std::int32_t length = 0;
    while (char* released = queue.Dequeue(length)) std::free(released);
  }
  done = true;
  userInterface.join();
}

}  // namespace
