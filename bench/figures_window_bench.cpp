// The player's figures, measured in a real window on SDL's offscreen driver
// (or the one SDL_VIDEODRIVER names): a scripted level of the game and the
// front end's title, with the keys typed through SDL's event queue.
//
//   wall_per_emulated  wall time over emulated time across the play (1.0 is exact)
//   picture_early/late_ms  the farthest a picture strayed from that pace
//   cpu_pct            CPU of one core while it plays, all threads; program_/main_ split
//   key_to_moved_*     from a key press to the first picture showing the ship moved
//   still_*            presents and CPU while the program waits at a question
//   peak_mib           VmHWM of this process at the end
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures_window.h"
#include "frontend/front_end.h"
#include "game/game.h"
#include "tests/support/test_support.h"

namespace vextron::figures {
namespace {

constexpr int64_t kMs = 1000, kSecond = 1'000'000;

void UseOffscreenUnlessTold() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// range(0) seconds, unless VEXTRON_FIGURES_SECONDS says how long to play.
int64_t PlaySeconds(const benchmark::State& state) {
  const char* seconds = getenv("VEXTRON_FIGURES_SECONDS");
  return seconds != nullptr && atoi(seconds) > 0 ? atoi(seconds) : state.range(0);
}

double Share(int64_t cpu, int64_t wall) { return wall > 0 ? 100.0 * cpu / wall : 0; }

// Presents and CPU while nothing on the screen changes.
void MeasureStill(WindowRun& run, benchmark::State& state, int64_t length) {
  const int64_t from = WindowRun::Now();
  const CpuTimes before = run.Cpu();
  run.Sleep(length);
  const int64_t to = WindowRun::Now();
  const CpuTimes after = run.Cpu();
  state.counters["still_presents"] = static_cast<double>(run.ShownBetween(from, to).size());
  state.counters["still_cpu_pct"] = Share(after.process - before.process, to - from);
  state.counters["still_program_pct"] = Share(after.program - before.program, to - from);
  state.counters["still_main_pct"] = Share(after.main - before.main, to - from);
}

// The pace and the CPU over a stretch of play between two moments.
void ReportPlay(WindowRun& run, benchmark::State& state, int64_t from, int64_t to,
                const CpuTimes& before, const CpuTimes& after) {
  const std::vector<Shown> shown = run.ShownBetween(from, to);
  if (shown.size() >= 2) {
    const double wall = static_cast<double>(shown.back().wallMicros - shown.front().wallMicros);
    const double emulated =
        static_cast<double>(shown.back().emulatedMicros - shown.front().emulatedMicros);
    state.counters["wall_per_emulated"] = emulated > 0 ? wall / emulated : 0;
    state.counters["emulated_s"] = emulated / kSecond;
    // How far any picture came early or late against the first one's pace.
    int64_t early = 0, late = 0;
    for (const Shown& s : shown) {
      const int64_t lag = (s.wallMicros - shown.front().wallMicros) -
                          (s.emulatedMicros - shown.front().emulatedMicros);
      early = std::min(early, lag);
      late = std::max(late, lag);
    }
    state.counters["picture_early_ms"] = static_cast<double>(-early) / kMs;
    state.counters["picture_late_ms"] = static_cast<double>(late) / kMs;
  }
  state.counters["presents_per_s"] = static_cast<double>(shown.size()) * kSecond / (to - from);
  state.counters["cpu_pct"] = Share(after.process - before.process, to - from);
  state.counters["program_cpu_pct"] = Share(after.program - before.program, to - from);
  state.counters["main_cpu_pct"] = Share(after.main - before.main, to - from);
}

// The ship alone on its line: nothing else lit there (a shot, an explosion).
bool ShipAlone(const Shown& s, int width) {
  return s.shipLeft >= 0 && s.shipRight - s.shipLeft == width;
}

// The ship, alone on its line, moved in the key's direction.
bool MovedFrom(const Shown& before, const Shown& now, int direction, int width) {
  return ShipAlone(now, width) && (now.shipLeft - before.shipLeft) * direction > 0;
}

void PlayLevel(WindowRun& run, benchmark::State& state, int64_t playLength) {
  if (!run.WaitForQuiet(1500 * kMs, 20 * kSecond)) {
    state.SkipWithError("the game never waited at its first question");
    return;
  }
  MeasureStill(run, state, 3 * kSecond);
  run.Type("0");
  run.Press(Key::Enter);
  const int64_t typed = WindowRun::Now();
  const auto first = run.WaitForPicture(
      typed, [](const Shown& s) { return s.shipLeft >= 0; }, 5 * kSecond);
  if (!first) {
    state.SkipWithError("no ship after the starting score");
    return;
  }
  const int width = first->shipRight - first->shipLeft;  // nothing else is there yet
  run.Sleep(1 * kSecond);

  std::vector<double> latencies;
  int missed = 0;
  const int64_t from = WindowRun::Now();
  const CpuTimes before = run.Cpu();
  while (!run.finished() && WindowRun::Now() - from < playLength) {
    for (const auto& [key, direction] : {std::pair{Key::Left, -1}, std::pair{Key::Right, 1}}) {
      run.Sleep(200 * kMs);  // stopped by Down: the ship stands still
      const std::optional<Shown> still = run.LastShown();
      if (!still || !ShipAlone(*still, width)) {
        run.Sleep(500 * kMs);
        continue;
      }
      const int64_t pressed = run.Press(key);
      const int step = direction;  // clang 14 cannot capture a structured binding
      const auto moved = run.WaitForPicture(
          pressed, [&](const Shown& s) { return MovedFrom(*still, s, step, width); },
          500 * kMs);
      if (moved) {
        latencies.push_back(static_cast<double>(moved->wallMicros - pressed) / kMs);
      } else {
        ++missed;  // shot down, arriving, or the game is over
      }
      run.Sleep(150 * kMs);
      run.Press(Key::F9);
      run.Sleep(100 * kMs);
      run.Press(Key::Down);
    }
  }
  const int64_t to = WindowRun::Now();
  ReportPlay(run, state, from, to, before, run.Cpu());
  state.counters["key_to_moved_median_ms"] = Quantile(latencies, 0.5);
  state.counters["key_to_moved_p90_ms"] = Quantile(latencies, 0.9);
  state.counters["key_to_moved_max_ms"] = Quantile(latencies, 1.0);
  state.counters["key_presses"] = static_cast<double>(latencies.size());
  state.counters["key_missed"] = missed;
}

// The game from its loading screen: the first question (a still screen), then
// keyboard play for PlaySeconds: moves both ways, shots, stops.
void BM_FiguresGameLevel(benchmark::State& state) {
  UseOffscreenUnlessTold();
  for (auto _ : state) {
    testing::TempWorkDir dir;
    dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "PILOT"));
    WindowRun run([](Runtime& runtime) { Game(runtime).Run(); },
                  [&](WindowRun& r) { PlayLevel(r, state, PlaySeconds(state) * kSecond); });
    run.Run();
    state.SetLabel(run.label());
  }
  state.counters["peak_mib"] = PeakMemoryMiB();
}
BENCHMARK(BM_FiguresGameLevel)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

// The front end: the notice waits for Enter (a still screen), then the title
// animation plays for PlaySeconds.
void BM_FiguresFrontEndTitle(benchmark::State& state) {
  UseOffscreenUnlessTold();
  for (auto _ : state) {
    testing::TempWorkDir dir;
    WindowRun run([](Runtime& runtime) { FrontEnd(runtime).Run(); },
                  [&](WindowRun& r) {
                    if (!r.WaitForQuiet(1500 * kMs, 20 * kSecond)) {
                      state.SkipWithError("the front end never waited at the notice");
                      return;
                    }
                    MeasureStill(r, state, 3 * kSecond);
                    r.Press(Key::Enter);
                    r.Sleep(2 * kSecond);  // the sprite file is read, the title drawn
                    const int64_t from = WindowRun::Now();
                    const CpuTimes before = r.Cpu();
                    r.Sleep(PlaySeconds(state) * kSecond);
                    const int64_t to = WindowRun::Now();
                    ReportPlay(r, state, from, to, before, r.Cpu());
                  });
    run.Run();
    state.SetLabel(run.label());
  }
  state.counters["peak_mib"] = PeakMemoryMiB();
}
BENCHMARK(BM_FiguresFrontEndTitle)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vextron::figures
