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
  // many times as would run neither a tick listener that acts nor the pacer
  // (where a run pacer is set: nothing due by the run limit). The run pacer
  // may then wait in real time and cut the run short. Returns how many times
  // it spent.
  int64_t SpendQuietly(int64_t micros, int64_t most);

  // Runs the pacer without spending time: input that arrived up to now is
  // delivered before the caller goes on.
  void TakeInput() {
    CountIntake();
    if (pacer_) pacer_();
  }

  // The program is about to look at what input has done (the keyboard
  // buffer, a trap): input that arrived by emulated `until` must be there.
  // Where the program runs ahead of real time, this waits for it.
  void Observe(int64_t until) {
    CountIntake();
    if (observer_) observer_(until);
  }

  // Every Spend, TakeInput and Observe is an intake: where input may reach
  // the machine, whether or not the runtime looks then. Counted within each
  // emulated microsecond (from 0) once CountIntakes is on, so a recorded
  // input is handed out at the same one again however the run was paced.
  void CountIntakes() { countIntakes_ = true; }
  uint32_t IntakeNumber() const { return intakeNumber_; }

  // Emulated time before the latest Spend: what the services have drawn was
  // there from then on.
  int64_t SpendFrom() const { return spendFrom_; }

  // Whole clock ticks since the start.
  int64_t Ticks() const { return ticks_; }

  void SetPacer(std::function<void()> pacer) { pacer_ = std::move(pacer); }
  // The pacer is skipped until emulated time reaches `emulated`.
  void SetQuietUntil(int64_t emulated) { quietUntil_ = emulated; }
  // Or asked afresh at every step.
  void SetQuietSource(std::function<int64_t()> source) { quietSource_ = std::move(source); }
  // Given `from`, `micros` and a count of quiet polls, returns how many of
  // them pass (it may wait in real time and cut the run at a key).
  using RunPacer = std::function<int64_t(int64_t from, int64_t micros, int64_t count)>;
  void SetRunPacer(RunPacer runPacer) { runPacer_ = std::move(runPacer); }
  // With a run pacer, quiet runs end before `emulated` (something scheduled).
  void SetRunLimit(int64_t emulated) { runLimit_ = emulated; }
  void SetObserver(std::function<void(int64_t)> observer) { observer_ = std::move(observer); }
  // `acts`: whether the listener would do anything at a tick now; a quiet run
  // passes the ticks of listeners that would not. None: always.
  void AddTickListener(std::function<void()> listener, std::function<bool()> acts = nullptr) {
    tickListeners_.push_back({std::move(listener), std::move(acts)});
  }

  // Mapping to the platform's time: platform time = emulated + offset. The
  // pacer moves the offset forward when the host fell behind, so no debt
  // builds up. Readable from the audio thread.
  int64_t PlatformOffset() const { return offset_.load(std::memory_order_acquire); }
  void SetPlatformOffset(int64_t offset) { offset_.store(offset, std::memory_order_release); }
  int64_t ToPlatform(int64_t emulated) const { return emulated + PlatformOffset(); }
  int64_t FromPlatform(int64_t platformMicros) const { return platformMicros - PlatformOffset(); }

 private:
  struct TickListener {
    std::function<void()> listener;
    std::function<bool()> acts;
  };
  // The first whole microsecond of tick `tick`.
  static int64_t TickStart(int64_t tick);
  bool TicksAct() const;
  int64_t QuietUntil() const { return quietSource_ ? quietSource_() : quietUntil_; }
  void PassTicks(int64_t now);
  void CountIntake() {
    if (!countIntakes_) return;
    const int64_t now = Now();
    intakeNumber_ = now == intakeMicros_ ? intakeNumber_ + 1 : 0;
    intakeMicros_ = now;
  }

  std::atomic<int64_t> now_{0};
  std::atomic<int64_t> offset_{0};
  int64_t ticks_ = 0;
  // The first emulated moment of the next tick.
  int64_t nextTickAt_ = TickStart(1);
  int64_t spendFrom_ = 0;
  int64_t quietUntil_ = INT64_MIN;
  int64_t runLimit_ = INT64_MAX;
  bool countIntakes_ = false;
  int64_t intakeMicros_ = -1;
  uint32_t intakeNumber_ = 0;
  std::function<void()> pacer_;
  RunPacer runPacer_;
  std::function<void(int64_t)> observer_;
  std::function<int64_t()> quietSource_;
  std::vector<TickListener> tickListeners_;
};

}  // namespace vextron
