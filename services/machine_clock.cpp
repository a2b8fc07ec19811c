#include "services/machine_clock.h"

#include <algorithm>
#include <cmath>

namespace vextron {

namespace {

// A run of quiet polls goes no further at once (a wait for a key that never
// comes stays far from the end of the clock).
constexpr int64_t kMaxRunMicros = 3'600'000'000;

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

bool MachineClock::TicksAct() const {
  return std::any_of(tickListeners_.begin(), tickListeners_.end(),
                     [](const TickListener& t) { return !t.acts || t.acts(); });
}

void MachineClock::PassTicks(int64_t now) {
  if (now < nextTickAt_) return;
  if (!TicksAct()) {
    // Nobody acts on them: counted, not visited one by one.
    ticks_ = std::max(ticks_, TickOf(now) - 1);
    nextTickAt_ = TickStart(ticks_ + 1);
  }
  while (now >= nextTickAt_) {
    ++ticks_;
    nextTickAt_ = TickStart(ticks_ + 1);
    for (auto& t : tickListeners_) t.listener();
  }
}

void MachineClock::Spend(int64_t micros) {
  if (micros <= 0) return;
  spendFrom_ = Now();
  const int64_t now = spendFrom_ + micros;
  now_.store(now, std::memory_order_relaxed);
  PassTicks(now);
  CountIntake();
  if (pacer_ && now >= QuietUntil()) pacer_();
}

int64_t MachineClock::SpendQuietly(int64_t micros, int64_t most) {
  int64_t limit = std::min(TicksAct() ? nextTickAt_ : INT64_MAX, Now() + kMaxRunMicros);
  if (runPacer_) {
    limit = std::min(limit, runLimit_);
  } else if (pacer_) {
    limit = std::min(limit, QuietUntil());
  }
  if (micros <= 0 || most <= 0 || limit <= Now()) return 0;
  const int64_t from = Now();
  int64_t count = std::min(most, (limit - 1 - from) / micros);
  if (count == 0) return 0;
  // Counted as run before the wait: the audio side sees the time the polls
  // reach, as it would see a burst's.
  const int64_t before = spendFrom_;
  now_.store(from + count * micros, std::memory_order_relaxed);
  if (runPacer_) {
    count = std::clamp<int64_t>(runPacer_(from, micros, count), 0, count);
    now_.store(from + count * micros, std::memory_order_relaxed);
    if (count == 0) {
      spendFrom_ = before;
      return 0;
    }
  }
  spendFrom_ = from + (count - 1) * micros;
  // Ticks of listeners that would not act pass within the run.
  PassTicks(Now());
  return count;
}

}  // namespace vextron
