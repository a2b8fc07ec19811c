// The random generator: its steps from the starting state, seeding that keeps
// the low byte, and sequences that repeat after the same seed.
#include "services/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/costs.h"
#include "services/errors.h"

namespace vextron {
namespace {

constexpr double kRange = 16777216.0;  // 2^24

std::vector<double> Draw(RandomGenerator& random, int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(random.Random());
  return values;
}

TEST(Random, StepsFromFiveAndWrapsAtTwentyFourBits) {
  MachineClock clock;
  RandomGenerator random(clock);
  // x = (x * 214013 + 1744579) mod 2^24 from x = 5; the third step wraps.
  for (const uint32_t x : {2814644u, 2987687u, 9123534u}) {
    EXPECT_EQ(random.Random(), x / kRange);
    EXPECT_EQ(random.state(), x);
  }
  EXPECT_EQ(clock.Now(), 3 * costs::kRandom);
}

TEST(SeedRandom, ReplacesTheUpperSixteenBitsAndKeepsTheLowByte) {
  struct Case {
    int n;
    uint32_t state;  // from the starting state 5
  };
  const Case cases[] = {{0, 5}, {1, 261}, {-1, 16776965}, {32767, 8388357}, {-32768, 8388613}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    MachineClock clock;
    RandomGenerator random(clock);
    random.SeedRandom(c.n);
    EXPECT_EQ(random.state(), c.state);
    EXPECT_EQ(clock.Now(), costs::kSeedRandom);
  }
  for (const int n : {32768, -32769}) {
    MachineClock clock;
    RandomGenerator random(clock);
    try {
      random.SeedRandom(n);
      ADD_FAILURE() << n << " was taken";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::Overflow);
    }
  }
}

TEST(SeedRandom, TheSameSeedOverTheSameLowByteRepeatsTheSequence) {
  MachineClock clock;
  RandomGenerator first(clock);
  first.SeedRandom(1234);
  const std::vector<double> sequence = Draw(first, 20);

  RandomGenerator again(clock);
  again.SeedRandom(999);
  again.SeedRandom(1234);
  EXPECT_EQ(Draw(again, 20), sequence);

  // Another low byte under the same seed gives another sequence.
  RandomGenerator moved(clock);
  moved.Random();
  moved.SeedRandom(1234);
  EXPECT_EQ(moved.state(), 1234u * 256 + 180);  // 2814644 mod 256
  EXPECT_NE(Draw(moved, 20), sequence);
}

}  // namespace
}  // namespace vextron
