// The programs' one pseudo-random generator.
#pragma once

#include <cstdint>

#include "services/machine_clock.h"

namespace vextron {

class RandomGenerator {
 public:
  explicit RandomGenerator(MachineClock& clock) : clock_(clock) {}
  double Random();          // [0, 1)
  void SeedRandom(int n);   // n a 16-bit integer
  uint32_t state() const { return x_; }

 private:
  MachineClock& clock_;
  uint32_t x_ = 5;
};

}  // namespace vextron
