// Replays of whole games: a game and a level played with the recorder's tap
// beside the same without it (the recording's cost), and a 10-minute game's
// replay verified, as `vextron verify` plays it (goal: under 1 s of CPU).
// The counters give the replay's size per minute of play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game.h"
#include "host/game_claim.h"
#include "host/game_playback.h"
#include "host/game_recorder.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "host/replay/recording_tap.h"
#include "host/replay/replay_file.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::SettingsFileBytes;
using testing::TempWorkDir;

constexpr int64_t kMinute = 60'000'000;

// A player at the keys for `minutes`: steering and firing a few times a
// second, answering every question with Y (another game, the same setup)
// and every starting-score prompt with 0.
void ScriptPlayer(HeadlessPlatform& platform, int64_t minutes) {
  const int64_t end = minutes * kMinute;
  int k = 0;
  platform.TypeAt(2'000'000, "0\r");
  for (int64_t at = 2'400'000; at < end; at += 97'003, ++k) {
    platform.KeyAt(at, k % 3 == 0 ? Key::F9 : (k / 5) % 2 == 0 ? Key::Left : Key::Right);
    if (k % 50 == 25) platform.TypeAt(at + 40'000, "Y");
    if (k % 50 == 35) platform.TypeAt(at + 40'000, "0\r");
  }
  platform.QuitAt(end);
}

struct Run {
  Bytes replay;
  int64_t micros = 0;
};

// The game on the hidden pacing, recorded when `record`.
Run PlayGame(int64_t minutes, bool record) {
  TempWorkDir dir;
  dir.WriteFile("VEXTRONA.DAT", SettingsFileBytes(44, 1, 1, 1, 1, 1, 2, "BENCH"));
  dir.WriteProgram("VTR1");
  HeadlessPlatform platform(HeadlessPacing::Hidden);
  platform.SetProgramDirectory(dir.path().string());
  ScriptPlayer(platform, minutes);
  Run run;
  ReplayRecorder recorder([&](const Bytes& bytes) { run.replay = bytes; });
  RecordingTap tap(recorder, "bench", 0);
  Runtime runtime(platform, std::nullopt, {.tap = record ? &tap : nullptr});
  HostComforts comforts(runtime);
  Game game(runtime);
  RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  run.micros = runtime.clock().Now();
  if (record) recorder.OnEnd(run.micros, ClaimOf(game.state(), false));
  return run;
}

void BM_PlayTwoMinutes(benchmark::State& state) {
  const bool record = state.range(0) != 0;
  Run run;
  for (auto _ : state) run = PlayGame(2, record);
  if (record) {
    state.counters["replay_bytes_per_minute"] =
        static_cast<double>(run.replay.size()) * kMinute / static_cast<double>(run.micros);
  }
}
// 0: without the tap, 1: recording.
BENCHMARK(BM_PlayTwoMinutes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One level from its start to the game's end on the visible pacing, every
// picture rendered and every sample sounded as on the window's program
// thread: a player firing until the ray burns out, ship after ship, the
// score saved. 0: without the tap, 1: recording, each time into a new
// folder as the window's recorder does.
void BM_PlayLevel(benchmark::State& state) {
  const bool record = state.range(0) != 0;
  int64_t micros = 0;
  size_t replayBytes = 0;
  struct Level {
    TempWorkDir dir;
    HeadlessPlatform platform{HeadlessPacing::Visible};
    GameRecorder recorder{dir.path() / "replays", "bench", 0};
  };
  std::unique_ptr<Level> level;
  for (auto _ : state) {
    state.PauseTiming();
    level.reset();  // the last one's folder removed, not timed
    level = std::make_unique<Level>();
    level->dir.WriteFile("VEXTRONA.DAT", SettingsFileBytes(44, 1, 1, 1, 1, 1, 2, "BENCH"));
    level->dir.WriteProgram("VTR1");
    HeadlessPlatform& platform = level->platform;
    platform.SetProgramDirectory(level->dir.path().string());
    platform.TypeAt(2'000'000, "0\r");
    for (int k = 0; k < 1500; ++k) {
      platform.KeyAt(2'500'000 + k * 61'000, k % 2 == 0   ? Key::F9
                                             : k % 14 < 7 ? Key::Left
                                                          : Key::Right);
    }
    platform.TypeAt(110'000'000, "N");
    platform.QuitAt(130'000'000);
    state.ResumeTiming();
    Runtime runtime(platform, std::nullopt, {.tap = record ? &level->recorder : nullptr});
    HostComforts comforts(runtime);
    Game game(runtime);
    level->recorder.Follow(game.state());
    RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
    micros = runtime.clock().Now();
    if (record) level->recorder.End(micros);
  }
  if (record) replayBytes = static_cast<size_t>(std::filesystem::file_size(level->recorder.path()));
  state.counters["emulated_s"] = static_cast<double>(micros) / 1e6;
  if (record) state.counters["replay_bytes"] = static_cast<double>(replayBytes);
}
BENCHMARK(BM_PlayLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VerifyTenMinuteGame(benchmark::State& state) {
  static const Run recorded = PlayGame(10, true);
  const Replay replay = DecodeReplay(recorded.replay, "bench.vxr");
  TempWorkDir programs(false);
  programs.WriteProgram("VTR1");
  PlaybackOptions options;
  options.programDirectory = programs.path().string();
  options.spriteFile = std::filesystem::path(VEXTRON_BINARY_DIR) / "VEXTRON.DAT";
  int n = 0;
  PlaybackResult result;
  for (auto _ : state) {
    result = PlayBack(replay, programs.path() / ("run" + std::to_string(n++)), options);
  }
  state.counters["emulated_minutes"] = static_cast<double>(result.endMicros) / kMinute;
  state.counters["replay_KiB"] = static_cast<double>(recorded.replay.size()) / 1024.0;
  state.counters["matches"] = MatchesClaim(result, replay.claim) ? 1 : 0;
}
BENCHMARK(BM_VerifyTenMinuteGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace vextron
