/*
 * Advances emulated time and lets others react: tick listeners run for each tick boundary crossed,
 * then the pacer, unless its quiet period still lasts. A polling loop can instead jump several
 * steps at once, stopping short of the next boundary or pacer call.
 */
#include "services/machine_clock.h"

#include <algorithm>
#include <cmath>

namespace vextron {

namespace {

int64_t TickOf(int64_t micros) {
  return static_cast<int64_t>(std::floor(static_cast<double>(micros) / kTickMicros));
}

}  // namespace

int64_t MachineClock::TickStart(int64_t tick) {
  // The tick of a moment is its floor in double: the start found by the same sum.
  auto start = static_cast<int64_t>(std::ceil(static_cast<double>(tick) * kTickMicros));
  while (TickOf(start - 1) >= tick) --start;
  while (TickOf(start) < tick) ++start;
  return start;
}

void MachineClock::Spend(int64_t micros) {
  if (micros <= 0) return;
  spendFrom_ = Now();
  const int64_t now = spendFrom_ + micros;
  // Stored before the listeners and the pacer run, so both read the new time.
  now_.store(now, std::memory_order_relaxed);
  while (now >= nextTickAt_) {
    ++ticks_;
    nextTickAt_ = TickStart(ticks_ + 1);
    for (auto& listener : tickListeners_) listener();
  }
  if (pacer_ && now >= quietUntil_) pacer_();
}

int64_t MachineClock::SpendQuietly(int64_t micros, int64_t most) {
  int64_t limit = nextTickAt_;
  if (pacer_) limit = std::min(limit, quietUntil_);
  if (micros <= 0 || most <= 0 || limit <= Now()) return 0;
  // The last step must end before the limit: with 100 left, three steps of 30 fit; with 90 left,
  // only two.
  const int64_t count = std::min(most, (limit - 1 - Now()) / micros);
  if (count == 0) return 0;
  spendFrom_ = Now() + (count - 1) * micros;
  now_.store(Now() + count * micros, std::memory_order_relaxed);
  return count;
}

}  // namespace vextron
