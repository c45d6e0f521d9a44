// The conversation's generator: draws stay within 0..32767 and a seed fixes the sequence.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"

TEST(Random, DrawsStayWithinRangeAndSpreadOverIt) {
  Random random(0xDEADBEEF);
  std::set<std::uint32_t> lossBuckets;
  std::uint32_t highest = 0;
  for (int i = 0; i < 100'000; ++i) {
    const std::uint32_t draw = random.Draw();
    ASSERT_LE(draw, Random::kMaxDraw);
    highest = std::max(highest, draw);
    lossBuckets.insert(draw % 100);
  }
  // Over 100,000 draws the maximum should come close to the range's top; below 32000 suggests the
  // high end is rarely reached.
  EXPECT_GT(highest, 32000u);
  EXPECT_EQ(lossBuckets.size(), 100u);  // every loss percentage is reachable
}

TEST(Random, TheSeedFixesTheSequence) {
  auto sequence = [](Random& random) {
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 20; ++i) draws.push_back(random.Draw());
    return draws;
  };
  Random first(42), second(7);
  // Reseeding from 7 to 42 must yield the same 20 draws as seeding with 42 at construction.
  second.Seed(42);
  EXPECT_EQ(sequence(first), sequence(second));
  Random other(43);
  // Restarts first, which has already drawn 20 values, so it is compared with seed 43 from its
  // start.
  first.Seed(42);
  EXPECT_NE(sequence(first), sequence(other));
}
