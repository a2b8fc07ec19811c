// The audio callback's own work: one 5 ms buffer of the speaker's tone as
// the window's device asks for it, 200 times a second while a tone sounds.
#include <benchmark/benchmark.h>

#include <vector>

#include "services/machine_clock.h"
#include "services/speaker_renderer.h"
#include "services/speaker_timeline.h"

namespace vextron {
namespace {

void BM_ToneBuffer(benchmark::State& state) {
  constexpr int kFrames = 240;
  constexpr double kBufferMicros = kFrames * 1e6 / 48000;
  ToneTimeline timeline;
  MachineClock clock;
  // Tones of a quarter second each, back to back, for longer than the run.
  for (int i = 0; i < 4000; ++i) timeline.Append({i * 250'000.0, (i + 1) * 250'000.0, 1193 + i % 7});
  ToneRenderer renderer(timeline, clock, 48000, 10'000.0);
  std::vector<float> buffer(kFrames);
  double first = 0.0;
  for (auto _ : state) {
    clock.Spend(static_cast<int64_t>(kBufferMicros));
    renderer.Render(buffer.data(), kFrames, first);
    first += kBufferMicros;
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_ToneBuffer)->Iterations(100'000);

}  // namespace
}  // namespace vextron
