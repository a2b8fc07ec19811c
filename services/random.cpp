/*
 * Steps a 24-bit linear congruential state and charges the clock for each draw and seeding.
 */
#include "services/random.h"

#include "services/costs.h"
#include "services/errors.h"

namespace vextron {

double RandomGenerator::Random() {
  x_ = (x_ * 214013u + 1744579u) & 0xFFFFFFu;
  clock_.Spend(costs::kRandom);
  return static_cast<double>(x_) / 16777216.0;
}

void RandomGenerator::SeedRandom(int n) {
  if (n < -32768 || n > 32767) throw RuntimeError(ErrorCode::Overflow);
  const uint32_t upper = static_cast<uint16_t>(n);
  // The low byte survives, so equal seeds repeat a sequence only when it matches too.
  x_ = ((upper << 8) | (x_ & 0xFFu)) & 0xFFFFFFu;
  clock_.Spend(costs::kSeedRandom);
}

}  // namespace vextron
