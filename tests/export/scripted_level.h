// A run of the game for the export's tests and benchmark: the real program
// in a temporary folder with the built data files, a starting score typed
// after loading, then the ship moving and firing on scripted keys until the
// window is closed.
#pragma once

#include <cstdint>

#include "export/export_options.h"
#include "game/game.h"
#include "host/program_host.h"
#include "platform/headless/headless_platform.h"
#include "services/runtime.h"
#include "tests/support/test_support.h"

namespace vextron::testing {

constexpr int64_t kLevelAfterLoading = 2'000'000;  // loading takes under a second

// With playOn, every 5 s a Y and 2.5 s after it a starting score, which
// answer the questions at a game's end: each game lost is played again, as
// a long session goes on.
inline ProgramRun ScriptedLevel(int64_t lengthMicros, bool playOn = false) {
  ProgramRun run;
  run.lengthMicros = lengthMicros;
  run.run = [lengthMicros, playOn](HeadlessPlatform& platform) {
    TempWorkDir dir;
    dir.WriteFile("VEXTRONA.DAT", SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "PILOT"));
    dir.WriteProgram("VTR1");
    platform.TypeAt(kLevelAfterLoading, "0\r");
    // Sweeps left and right, firing every 0.3 s; levels last longer than
    // a test, so keep the ship out of the ray's heat by pauses between.
    int step = 0;
    for (int64_t at = kLevelAfterLoading + 400'000; at < lengthMicros; at += 100'000, ++step) {
      const int phase = step % 40;
      if (phase < 12) platform.KeyAt(at, Key::Left);
      if (phase >= 20 && phase < 32) platform.KeyAt(at, Key::Right);
      if (step % 3 == 0) platform.KeyAt(at, Key::F9);
    }
    for (int64_t at = 30'000'000; playOn && at < lengthMicros; at += 5'000'000) {
      platform.TypeAt(at, "Y");
      platform.TypeAt(at + 2'500'000, "0\r");
    }
    platform.QuitAt(lengthMicros);
    Runtime runtime(platform);
    Game game(runtime);
    RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  };
  return run;
}

}  // namespace vextron::testing
