// Where the minimised window draws its icon.
#include <gtest/gtest.h>

#include "ui/IconPlacement.h"

namespace {

TEST(IconPlacementTest, CentredWithTheDivisionTruncatedTowardZero) {
  const struct {
    int clientWidth, clientHeight, x, y;
  } cases[] = {
      {36, 36, 2, 2},
      {33, 33, 1, 1},
      {32, 32, 0, 0},
      {0, 0, -15, -15},
      {100, 10, 34, -10},
  };
  for (const auto& c : cases) {
    // The cases fit (client - 32 + 1) / 2 truncated toward zero: a width of 0 gives -31 / 2 = -15,
    // where rounding down would give -16.
    const POINT at = CenteredIconPosition(c.clientWidth, c.clientHeight, 32, 32);
    EXPECT_EQ(at.x, c.x) << c.clientWidth << "x" << c.clientHeight;
    EXPECT_EQ(at.y, c.y) << c.clientWidth << "x" << c.clientHeight;
  }
}

}  // namespace
