// The millisecond clock seam and the random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/random.h"

namespace {

// SetClock(nullptr) puts the system clock back. Subtracting two unsigned readings gives the right
// elapsed time even if the counter wraps during the 20 ms sleep. The 5000 ms upper bound only
// catches a clock that jumps.
TEST(Clock, SystemClockMovesForwardAndDelaySleeps) {
  platform::SetClock(nullptr);
  uint32_t before = platform::CurrentClock().Millis();
  platform::Delay(20);
  uint32_t elapsed = platform::CurrentClock().Millis() - before;  // modulo 2^32
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(Clock, FakeClockIsInstalledAndRestored) {
  // 0xFFFFFFF0 is 2^32 - 16, so the fake clock starts 16 ms before the 32-bit counter wraps.
  // MilliSecs reads -16, and after a 32 ms delay it reads 16.
  auto fake = std::make_shared<platform::FakeClock>(0xFFFFFFF0u);
  platform::SetClock(fake);
  EXPECT_EQ(platform::MilliSecs(), -16);  // the 32-bit reading as a signed int
  platform::Delay(32);                    // a sleep moves the fake clock across the wrap
  EXPECT_EQ(platform::MilliSecs(), 16);
  // Differences taken modulo 2^32 stay right across the wrap.
  EXPECT_EQ(static_cast<uint32_t>(platform::MilliSecs()) - 0xFFFFFFF0u, 32u);
  // A negative delay leaves the fake clock where it was, still at 16.
  platform::Delay(-5);
  EXPECT_EQ(fake->Now(), 16u);
  platform::SetClock(nullptr);
  // Once cleared, the current clock is no longer the installed fake one.
  EXPECT_NE(&platform::CurrentClock(), fake.get());
}

TEST(Random, SameSeedSameSequence) {
  // Each draw reseeds and then sums an integer and a real per step, so a change in either
  // generator alters the compared sequence.
  auto draw = [](int seed) {
    platform::SeedRnd(seed);
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) v.push_back(platform::Rand(1, 1000000) + platform::Rnd());
    return v;
  };
  EXPECT_EQ(draw(1957), draw(1957));
  EXPECT_NE(draw(1957), draw(1958));
  platform::SeedRnd(1957);
  EXPECT_EQ(platform::RndSeed(), 1957);
}

TEST(Random, KnownValuesForASeed) {
  // The generator is in-house and must not change between builds or machines: a change of
  // these values changes the training course's fixed layout.
  platform::SeedRnd(1957);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(platform::Rand(0, 999));
  EXPECT_EQ(got, (std::vector<int>{234, 624, 965, 259, 809, 104}));
}

TEST(Random, IntegerBoundsAreInclusiveInEitherOrder) {
  platform::SeedRnd(7);
  struct Case {
    int a, b, lo, hi;
  };
  // Each case gives the arguments a, b in call order and the expected inclusive range lo..hi. Over
  // 2000 draws every value in the range must appear, e.g. {-2, 1} must produce all four of -2, -1,
  // 0 and 1.
  const Case cases[] = {{1, 6, 1, 6}, {6, 1, 1, 6},  {-3, 3, -3, 3},
                        {5, 5, 5, 5}, {4, 1, 1, 4},  // Rand(n) is Rand(n, 1)
                        {0, 1, 0, 1}, {-2, 1, -2, 1}};
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int r = platform::Rand(c.a, c.b);
      ASSERT_GE(r, c.lo);
      ASSERT_LE(r, c.hi);
      seen.insert(r);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.a << ".." << c.b;
  }
  std::set<int> one;
  for (int i = 0; i < 200; ++i) one.insert(platform::Rand(3));
  EXPECT_EQ(one, (std::set<int>{1, 2, 3}));
}

TEST(Random, HugeIntegerRangesStayInRange) {
  // Rand over INT_MIN..INT_MAX spans 2^32 values, which is more than an int can count. Draws of
  // both signs must still appear.
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int r = platform::Rand(hi, lo);  // the whole range, either order
    negative |= r < 0;
    positive |= r > 0;
    // A two-value range at the very top of int can only give hi - 1 or hi.
    int s = platform::Rand(hi - 1, hi);
    ASSERT_TRUE(s == hi - 1 || s == hi);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, RealsStayInHalfOpenRange) {
  struct Case {
    double a, b, lo, hi;
  };
  const Case cases[] = {{0, 1, 0, 1}, {1, 0, 0, 1}, {-5, 5, -5, 5}, {10, 2, 2, 10}};
  for (const auto& c : cases) {
    // least starts at hi and most at lo, so the first draw replaces both. Each end must then be
    // reached within 1% of the width, e.g. for -5..5 the least draw must be below -4.9 and the
    // most above 4.9.
    double least = c.hi, most = c.lo;
    for (int i = 0; i < 5000; ++i) {
      double r = platform::Rnd(c.a, c.b);
      ASSERT_GE(r, c.lo);
      ASSERT_LT(r, c.hi);
      least = std::min(least, r);
      most = std::max(most, r);
    }
    EXPECT_LT(least, c.lo + (c.hi - c.lo) * 0.01);
    EXPECT_GT(most, c.hi - (c.hi - c.lo) * 0.01);
  }
  // An empty range returns its single bound.
  EXPECT_EQ(platform::Rnd(2.5, 2.5), 2.5);
  const double big = std::numeric_limits<double>::max();
  for (int i = 0; i < 100; ++i) {
    double r = platform::Rnd(-big, big);  // the width overflows a double
    ASSERT_TRUE(std::isfinite(r));
    ASSERT_LT(r, big);
  }
  for (int i = 0; i < 1000; ++i) {
    // RndDouble takes no bounds and keeps to [0, 1).
    double r = platform::RndDouble();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

}  // namespace
