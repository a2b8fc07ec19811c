// The platform's time scale: microseconds of the steady clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace vextron {

inline int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace vextron
