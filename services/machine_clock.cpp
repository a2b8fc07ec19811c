#include "services/machine_clock.h"

#include <cmath>

namespace vextron {

void MachineClock::Spend(int64_t micros) {
  if (micros <= 0) return;
  spendFrom_ = Now();
  const int64_t now = spendFrom_ + micros;
  now_.store(now, std::memory_order_relaxed);
  const auto ticksNow = static_cast<int64_t>(std::floor(static_cast<double>(now) / kTickMicros));
  while (ticks_ < ticksNow) {
    ++ticks_;
    for (auto& listener : tickListeners_) listener();
  }
  if (pacer_ && now >= quietUntil_) pacer_();
}

}  // namespace vextron
