// Emulated time of the original machine. The programs have no clock: they
// pace themselves with counted waits and with the time their drawing took on
// the original hardware. Every service spends its cost here (services/costs.h);
// the runtime's pacer then sleeps whenever emulated time runs ahead of real
// time, so the pace in the window matches the original machine's.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace vextron {

// 1193180 Hz timer input, 65536 counts per clock tick: about 54.925 ms.
constexpr double kTickMicros = 65536.0 * 1'000'000.0 / 1193180.0;

class MachineClock {
 public:
  // Emulated microseconds since the program started.
  int64_t Now() const { return now_.load(std::memory_order_relaxed); }

  // Spends emulated time: runs the tick listeners for every 18.2 Hz tick
  // crossed, then the pacer (which may sleep, pump input and present).
  void Spend(int64_t micros);

  // Advances emulated time to `until` if it lies ahead (a service waiting for
  // something scheduled on this clock, such as the end of a tone).
  void SpendUntil(int64_t until) {
    if (until > Now()) Spend(until - Now());
  }

  // For polling loops: spends `micros` up to `most` times over at once, as
  // many times as would run neither a tick listener nor the pacer. Returns
  // how many times it spent.
  int64_t SpendQuietly(int64_t micros, int64_t most);

  // Runs the pacer without spending time: input that arrived up to now is
  // delivered before the caller goes on.
  void TakeInput() {
    if (pacer_) pacer_();
  }

  // Emulated time before the latest Spend: what the services have drawn was
  // there from then on.
  int64_t SpendFrom() const { return spendFrom_; }

  // Whole clock ticks since the start.
  int64_t Ticks() const { return ticks_; }

  void SetPacer(std::function<void()> pacer) { pacer_ = std::move(pacer); }
  // The pacer is skipped until emulated time reaches `emulated`.
  void SetQuietUntil(int64_t emulated) { quietUntil_ = emulated; }
  void AddTickListener(std::function<void()> listener) {
    tickListeners_.push_back(std::move(listener));
  }

  // Mapping to the platform's time: platform time = emulated + offset. The
  // pacer moves the offset forward when the host fell behind, so no debt
  // builds up. Readable from the audio thread.
  int64_t PlatformOffset() const { return offset_.load(std::memory_order_acquire); }
  void SetPlatformOffset(int64_t offset) { offset_.store(offset, std::memory_order_release); }
  int64_t ToPlatform(int64_t emulated) const { return emulated + PlatformOffset(); }
  int64_t FromPlatform(int64_t platformMicros) const { return platformMicros - PlatformOffset(); }

 private:
  // The first whole microsecond of tick `tick`.
  static int64_t TickStart(int64_t tick);

  std::atomic<int64_t> now_{0};
  std::atomic<int64_t> offset_{0};
  int64_t ticks_ = 0;
  // The first emulated moment of the next tick.
  int64_t nextTickAt_ = TickStart(1);
  int64_t spendFrom_ = 0;
  int64_t quietUntil_ = INT64_MIN;
  std::function<void()> pacer_;
  std::vector<std::function<void()>> tickListeners_;
};

}  // namespace vextron
