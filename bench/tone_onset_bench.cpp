// How long after its emulated start a tone sounds on the window's audio
// device: with the device awake, when it rested through a silence and opens
// again for the tone, and when the tone comes just as the device has begun to
// rest (it opens once the closing device has let go), on the audio driver
// SDL_AUDIODRIVER names (dummy unless set). mean_ms and worst_ms count to
// the time the device's time line gives the first sample; made_ms to the
// moment the callback rendered it (when the dummy driver plays it: its
// slow clock lets the time line drift up to 20 ms early, which flatters an
// awake device next to a freshly anchored one).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "bench/forwarding_platform.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/steady_time.h"
#include "services/machine_clock.h"
#include "services/speaker.h"

namespace vextron {
namespace {

// Passes everything on and notes when the first sound of the stream plays.
class OnsetPlatform : public ForwardingPlatform, private AudioSource {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  bool StartAudio(AudioSource* source) override {
    source_ = source;
    return inner().StartAudio(this);
  }
  void Arm() {
    std::lock_guard lock(mutex_);
    onset_ = -1.0;
  }
  double Onset() {
    std::lock_guard lock(mutex_);
    return onset_;
  }
  double Made() {
    std::lock_guard lock(mutex_);
    return made_;
  }

 private:
  void Render(float* mono, int frames, double firstSampleMicros) override {
    source_->Render(mono, frames, firstSampleMicros);
    const auto now = static_cast<double>(SteadyMicros());
    std::lock_guard lock(mutex_);
    for (int i = 0; i < frames && onset_ < 0.0; ++i) {
      if (std::fabs(mono[i]) <= 1e-3f) continue;
      onset_ = firstSampleMicros + i * 1e6 / 48000.0;
      made_ = now + i * 1e6 / 48000.0;
    }
  }
  bool Silent() const override { return source_->Silent(); }

  AudioSource* source_ = nullptr;
  std::mutex mutex_;
  double onset_ = 0.0;
  double made_ = 0.0;
};

enum class Before { Awake, Rest, RestBegun };

void ToneOnset(benchmark::State& state, Before before) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SdlLibrary library;
  SdlPlatform sdl(SdlPlatform::WindowOptions("BENCH", true));
  OnsetPlatform platform(sdl);
  MachineClock clock;
  clock.SetPlatformOffset(platform.MonotonicMicros());
  // Real-time pacing in 1 ms steps; the main thread's side is pumped too.
  clock.SetPacer([&] {
    sdl.WaitAndPump(0);
    platform.WaitUntil(clock.ToPlatform(clock.Now()));
  });
  Speaker speaker(clock, platform);
  if (!speaker.audible()) {
    state.SkipWithError("no audio device");
    return;
  }
  std::vector<double> latencies;
  double made = 0.0;
  for (auto _ : state) {
    speaker.PlayTone(440, 1.0);
    clock.SpendUntil(speaker.QueueEndMicros());
    // Awake: 50 ms after the last tone. Else until the device rests, and
    // for a rest in full until it has surely closed.
    const bool rest = before != Before::Awake;
    for (int waited = 0; rest ? !sdl.AudioResting() : waited < 50; ++waited) clock.Spend(1000);
    if (before == Before::Rest) clock.Spend(30'000);
    platform.Arm();
    const double queued = static_cast<double>(clock.ToPlatform(clock.Now()));
    speaker.PlayTone(440, 1.0);
    clock.SpendUntil(speaker.QueueEndMicros());
    for (int i = 0; i < 50 && platform.Onset() < 0.0; ++i) clock.Spend(1000);
    latencies.push_back((platform.Onset() - queued) / 1000.0);
    made += (platform.Made() - queued) / 1000.0;
  }
  double worst = 0.0, sum = 0.0;
  for (double l : latencies) {
    worst = std::max(worst, l);
    sum += l;
  }
  state.counters["mean_ms"] = sum / static_cast<double>(latencies.size());
  state.counters["worst_ms"] = worst;
  state.counters["made_ms"] = made / static_cast<double>(latencies.size());
}

void BM_ToneOnsetAwake(benchmark::State& state) { ToneOnset(state, Before::Awake); }
BENCHMARK(BM_ToneOnsetAwake)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ToneOnsetAfterRest(benchmark::State& state) { ToneOnset(state, Before::Rest); }
BENCHMARK(BM_ToneOnsetAfterRest)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ToneOnsetAsRestBegins(benchmark::State& state) { ToneOnset(state, Before::RestBegun); }
BENCHMARK(BM_ToneOnsetAsRestBegins)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vextron
