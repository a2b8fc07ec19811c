// What the program itself costs, with no window: a scripted level of the game
// on the headless platform, as CPU per second of play at the original pace
// (program_cpu_pct), and what the trace adds per picture when it is on.
#include <benchmark/benchmark.h>
#include <time.h>

#include "game/game.h"
#include "services/trace.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

int64_t ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

// range(0) seconds of play: moves both ways, shots and stops, as a player would.
void BM_FiguresHeadlessLevel(benchmark::State& state) {
  const int64_t seconds = state.range(0);
  double emulated = 0, cpu = 0;
  int presents = 0;
  for (auto _ : state) {
    testing::TempWorkDir dir;
    dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "PILOT"));
    testing::HeadlessSession session;
    // The starting score after the loading screen, then a key every 0.3 s.
    constexpr int64_t kStart = 3'000'000;
    session.platform.TypeAt(kStart, "0\r");
    const Key keys[] = {Key::Left, Key::F9, Key::Down, Key::Right, Key::F9, Key::Down};
    int n = 0;
    for (int64_t at = kStart + 1'000'000; at < kStart + seconds * 1'000'000; at += 300'000) {
      session.platform.KeyAt(at, keys[n++ % 6]);
    }
    session.platform.QuitAt(kStart + seconds * 1'000'000);
    const int64_t before = ThreadCpuMicros();
    session.Run([](Runtime& runtime) { Game(runtime).Run(); });
    cpu += static_cast<double>(ThreadCpuMicros() - before);
    emulated += static_cast<double>(session.now());
    presents += session.platform.presentCount();
  }
  state.counters["program_cpu_pct"] = 100.0 * cpu / emulated;
  state.counters["presents_per_s"] = presents * 1e6 / emulated;
}
BENCHMARK(BM_FiguresHeadlessLevel)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_TracePictureChecksum(benchmark::State& state) {
  Frame frame;
  frame.pixels.resize(320 * 200);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = (i * 2654435761u) & 0xAAAAAA;
  for (auto _ : state) benchmark::DoNotOptimize(PictureChecksum(frame));
  state.SetBytesProcessed(state.iterations() * frame.pixels.size() * 4);
}
BENCHMARK(BM_TracePictureChecksum)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
