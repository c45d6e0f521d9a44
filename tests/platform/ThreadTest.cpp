// Threads behind handles: start, wait, duplicates that refer to one thread, and
// handle values that stay unique while they are open.
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/SocketTestHelpers.h"

namespace {

struct Gate {
  std::atomic<bool> open{false};
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
};

std::uint32_t waitAtGate(void* argument) {
  auto* gate = static_cast<Gate*>(argument);
  gate->entered = true;
  while (!gate->open) platform::sleepMs(1);
  gate->finished = true;
  return 7;
}

TEST(Thread, RunsItsEntryAndIsWaitedForUntilItEnds) {
  Gate gate;
  std::uint32_t id = 0;
  const platform::ThreadHandle thread = platform::createThread(waitAtGate, &gate, &id);
  ASSERT_NE(thread, 0);
  EXPECT_NE(id, 0u);
  ASSERT_TRUE(testsupport::waitUntil([&] { return gate.entered.load(); }));

  std::atomic<bool> waited{false};
  std::thread waiter([&] {
    platform::waitForThread(thread);
    waited = true;
  });
  platform::sleepMs(50);
  EXPECT_FALSE(waited);  // still held at the gate
  gate.open = true;
  waiter.join();
  EXPECT_TRUE(gate.finished);
  platform::waitForThread(thread);  // an ended thread: returns at once
  platform::closeThreadHandle(thread);
}

TEST(Thread, DuplicatesReferToTheSameThreadAndCloseOnTheirOwn) {
  Gate gate;
  const platform::ThreadHandle original = platform::createThread(waitAtGate, &gate, nullptr);
  ASSERT_NE(original, 0);
  const platform::ThreadHandle first = platform::duplicateThreadHandle(original);
  const platform::ThreadHandle second = platform::duplicateThreadHandle(first);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, original);
  EXPECT_NE(second, first);
  platform::closeThreadHandle(original);  // the duplicates stay usable

  // Two waiters on two handles of one thread both return once it ends.
  std::atomic<int> waited{0};
  std::thread waiterA([&] { platform::waitForThread(first); ++waited; });
  std::thread waiterB([&] { platform::waitForThread(second); ++waited; });
  gate.open = true;
  waiterA.join();
  waiterB.join();
  EXPECT_EQ(waited, 2);
  EXPECT_TRUE(gate.finished);
  platform::closeThreadHandle(first);
  platform::waitForThread(second);
  platform::closeThreadHandle(second);
}

TEST(Thread, OpenHandlesOfThreadsThatEndedStayDistinct) {
  // The engine keeps one open handle per conversation as its identity for the whole
  // run, while the threads themselves come and go.
  std::vector<platform::ThreadHandle> kept;
  std::set<platform::ThreadHandle> distinct;
  std::set<std::uint32_t> ids;
  for (int i = 0; i < 40; ++i) {
    Gate gate;
    gate.open = true;
    std::uint32_t id = 0;
    const platform::ThreadHandle thread = platform::createThread(waitAtGate, &gate, &id);
    ASSERT_NE(thread, 0);
    const platform::ThreadHandle duplicate = platform::duplicateThreadHandle(thread);
    platform::waitForThread(thread);
    platform::closeThreadHandle(thread);
    ASSERT_NE(duplicate, 0);
    kept.push_back(duplicate);
    distinct.insert(duplicate);
    ids.insert(id);
  }
  EXPECT_EQ(distinct.size(), kept.size());
  EXPECT_EQ(ids.count(0u), 0u);
  for (platform::ThreadHandle handle : kept) platform::closeThreadHandle(handle);
}

}  // namespace
