// The clock's units and epoch, and the lock's one-holder rule.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(Clock, CountsHundredNanosecondsSince1601) {
  // 2020-01-01 and 2100-01-01 in FILETIME units bracket any machine running this.
  const std::uint64_t now = platform::systemTime100ns();
  EXPECT_GT(now, 132223104000000000ULL);
  EXPECT_LT(now, 157469184000000000ULL);
}

TEST(Clock, MovesForwardAcrossASleep) {
  const std::uint64_t before = platform::systemTime100ns();
  platform::sleepMs(20);
  EXPECT_GT(platform::systemTime100ns(), before);
}

TEST(Lock, ATakerWaitsUntilTheHolderReleases) {
  platform::Lock lock = platform::createLock();
  ASSERT_NE(lock, 0u);
  platform::takeLock(lock);
  std::atomic<bool> taken{false};
  std::thread taker([&] {
    platform::takeLock(lock);
    taken = true;
    platform::releaseLock(lock);
  });
  platform::sleepMs(50);
  EXPECT_FALSE(taken);
  platform::releaseLock(lock);
  taker.join();
  EXPECT_TRUE(taken);
  platform::closeLock(lock);
}
