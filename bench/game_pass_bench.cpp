// The main loop's pace at level 1, in plain passes (no shot, no target fires).
// Headless: the host's time for one pass beside the emulated time it stands
// for. In a real window (SDL's offscreen driver unless SDL_VIDEODRIVER names
// another): the passes per second the player gets.
//
//   emulated_ms_per_pass  the machine's time for a pass (its pace)
//   machine_passes_per_s  1000 / emulated_ms_per_pass
//   window_passes_per_s   counted in the window over five seconds
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <atomic>

#include "bench/figures_window.h"
#include "game/game.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

constexpr int64_t kSecond = 1'000'000;

void Silence(GameState& s, std::array<int, 8>& saved) {
  for (int k = 1; k <= 7; ++k) {
    saved[k] = s.fireThreshold[k];
    s.fireThreshold[k] = 17;  // a fire roll of 0..17 never beats it
  }
}

void BM_GamePassHeadless(benchmark::State& state) {
  testing::TempWorkDir dir;
  dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "PILOT"));
  testing::HeadlessSession session;
  Game game(*session.runtime);
  game.ProgramEntry();
  game.LoadGame();
  session.platform.TypeAt(session.now(), "0\r");
  game.StartLevel();
  std::array<int, 8> saved{};
  Silence(game.state(), saved);
  const int64_t start = session.now();
  int64_t passes = 0;
  for (auto _ : state) {
    if (game.GamePass() != Stage::GamePass) state.SkipWithError("the pass did not go on");
    ++passes;
  }
  const double emulatedMs = static_cast<double>(session.now() - start) / 1000.0 / passes;
  state.counters["emulated_ms_per_pass"] = emulatedMs;
  state.counters["machine_passes_per_s"] = 1000.0 / emulatedMs;
}
BENCHMARK(BM_GamePassHeadless)->Unit(benchmark::kMicrosecond);

void BM_GamePassesInWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    testing::TempWorkDir dir;
    dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "PILOT"));
    std::atomic<int64_t> passes{0};
    auto program = [&](Runtime& runtime) {
      Game game(runtime);
      game.ProgramEntry();
      game.LoadGame();
      Stage next = game.StartLevel();
      std::array<int, 8> saved{};
      Silence(game.state(), saved);
      for (;;) {  // until the script closes the window
        if (next == Stage::GamePass) ++passes;
        next = game.Dispatch(next);
      }
    };
    auto script = [&](figures::WindowRun& run) {
      if (!run.WaitForQuiet(1500'000, 20 * kSecond)) {
        state.SkipWithError("no starting-score prompt");
        run.Close();
        return;
      }
      run.Type("0");
      run.Press(Key::Enter);
      run.Sleep(1 * kSecond);
      const int64_t p0 = passes, t0 = figures::WindowRun::Now();
      run.Sleep(5 * kSecond);
      const int64_t p1 = passes, t1 = figures::WindowRun::Now();
      state.counters["window_passes_per_s"] =
          static_cast<double>(p1 - p0) * kSecond / static_cast<double>(t1 - t0);
      run.Close();
    };
    figures::WindowRun run(program, script);
    run.Run();
    state.SetLabel(run.label());
  }
}
BENCHMARK(BM_GamePassesInWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vextron
