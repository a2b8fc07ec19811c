// Real time of the game's busiest passes on the headless platform: every kind
// on the playfield with the raider, moved and drawn, then firing at the ship,
// and a shot of the ray with its hit test. The emulated time of each is
// reported beside it, so the host's headroom over the machine's pace shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "datafiles/sprite_file.h"
#include "game/game.h"
#include "platform/headless/headless_platform.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// A game on level 6 with the shipped pictures, every kind present.
class BusyLevel {
 public:
  BusyLevel() {
    const fs::path previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vextron-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    fs::copy_file(fs::path(VEXTRON_BINARY_DIR) / kSpriteFileName,
                  fs::path(pattern) / kSpriteFileName);
    fs::current_path(pattern);
    LoadSpriteFile(runtime_.files(), s_.sprites);
    fs::current_path(previous);
    fs::remove_all(pattern);

    runtime_.screen().SetScreenMode(1, 0);
    runtime_.keyboard().SetKeyLine(false);
    s_.level = 6;
    game_.ReadKindTable();
    game_.ReadKillPoints();
    game_.ReadBounds();
    game_.ReadRaiderDelays();
    game_.ReadLevelRows();
    s_.soundOn = 0;  // the captured samples would only grow
    s_.shipX = 140;
    s_.score = 9000;
    s_.kind3Unlocked = s_.kind4Unlocked = s_.kind5Unlocked = s_.kind7Unlocked = 1;
    s_.raiderCountdown = -1;
    Arrange();
  }

  // Back to the starting places, so every iteration does the same work.
  void Arrange() {
    for (int k = 1; k <= 7; ++k) {
      s_.targetActive[k] = k == 7 ? 0 : 1;  // the raider flies on kind 7's record
      s_.targetX[k] = 20 + 35 * k;
      s_.targetY[k] = k == 6 ? 10 : 40 + 5 * k;
      s_.targetDir[k] = 1 + k;
      s_.fireThreshold[k] = -1;  // every present kind fires
      s_.shotTolerance[k] = 0;   // and always misses
    }
    s_.raiderActive = s_.raiderStarted = 0;
    s_.rayHeat = 0;
    s_.energy = 999;
  }

  Game& game() { return game_; }
  Runtime& runtime() { return runtime_; }

 private:
  HeadlessPlatform platform_;
  Runtime runtime_{platform_};
  Game game_{runtime_};
  GameState& s_ = game_.state();
};

void ReportEmulated(benchmark::State& state, Runtime& runtime, int64_t start) {
  state.counters["emulated_ms"] =
      benchmark::Counter(static_cast<double>(runtime.clock().Now() - start) / 1000.0,
                         benchmark::Counter::kAvgIterations);
}

void BM_BusyTargetChainAndEnemyFire(benchmark::State& state) {
  BusyLevel level;
  const int64_t start = level.runtime().clock().Now();
  for (auto _ : state) {
    level.game().UpdateTargets();
    benchmark::DoNotOptimize(level.game().EnemyFire());
    state.PauseTiming();
    level.Arrange();
    state.ResumeTiming();
  }
  ReportEmulated(state, level.runtime(), start);
}
BENCHMARK(BM_BusyTargetChainAndEnemyFire)->Unit(benchmark::kMicrosecond);

void BM_ShotWithHitTest(benchmark::State& state) {
  BusyLevel level;
  GameState& s = level.game().state();
  const int64_t start = level.runtime().clock().Now();
  for (auto _ : state) {
    s.shipX = 30;  // under no target: the whole test runs, nothing is hit
    benchmark::DoNotOptimize(level.game().FireRay());
    level.game().TestRayHits();
    s.rayHeat = 0;
    s.energy = 999;
  }
  ReportEmulated(state, level.runtime(), start);
}
BENCHMARK(BM_ShotWithHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
