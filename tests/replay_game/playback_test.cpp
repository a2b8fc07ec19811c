// A game recorded through the runtime's tap and played again through its
// feed: on the visible, the hidden and the window's pacing, in the three
// control modes, with joystick movement and a Ctrl-Break, the replay gives
// the same last picture, score file and sound as the game that was played.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/game_claim.h"
#include "host/game_playback.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "host/replay/recording_tap.h"
#include "host/replay/replay_file.h"
#include "tests/game/game_session.h"
#include "tests/support/every_pacing.h"

namespace vextron {
namespace {

using testing::SettingsBytes;
using testing::SettingsChoice;
using testing::TempWorkDir;

constexpr int64_t kAfterLoading = 2'000'000;

// A stick swept side to side and its trigger pressed now and then, by the
// platform's clock: what a player's hand does, whatever the program reads.
class SweptStickPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  JoystickSample SampleJoystick(int index) override {
    JoystickSample sample;
    if (index != 0) return sample;
    const double t = static_cast<double>(now()) / 1e6;
    sample.present = true;
    sample.x = std::sin(t * 2.1);
    sample.y = std::cos(t * 0.7) * 0.3;
    sample.button1 = std::fmod(t, 1.3) < 0.25;
    return sample;
  }
};

enum class Ending { Break, WindowClosed, GameOver };

struct Case {
  const char* name;
  int controlMode;
  Ending ending;
};

struct Played {
  Replay replay;
  ProgramOutcome outcome;
  GameState state;
  int64_t endMicros = 0;
  std::string pictureDigest;
  double soundEndMicros = 0;
  std::string scoreFile;
  std::vector<float> samples;
};

SettingsChoice SettingsFor(int controlMode) {
  SettingsChoice settings;
  settings.controlMode = controlMode;
  settings.soundOn = 1;
  settings.recordScores = 1;
  settings.scoreSlot = 3;
  settings.startLevel = 1;
  settings.playerName = "PILOT";
  return settings;
}

// Plays a scripted game on `pacing`, recording it.
Played PlayAndRecord(const Case& c, HeadlessPacing pacing) {
  TempWorkDir dir;
  dir.WriteFile("VEXTRONA.DAT", SettingsBytes(SettingsFor(c.controlMode)));
  dir.WriteProgram("VTR1");
  SweptStickPlatform platform(pacing);
  platform.SetProgramDirectory(dir.path().string());
  platform.SetLocalClock({9, 41, 17});
  Bytes file;
  ReplayRecorder recorder([&](const Bytes& bytes) { file = bytes; });
  RecordingTap tap(recorder, "test", 1'800'000'000);

  platform.TypeAt(kAfterLoading, "0\r");
  // Steering and firing at moments a player would.
  const int64_t keysUntil = c.ending == Ending::GameOver ? 40'000'000 : 5'000'000;
  for (int k = 0; kAfterLoading + 400'000 + k * 97'003 < keysUntil; ++k) {
    const int64_t at = kAfterLoading + 400'000 + k * 97'003;
    platform.KeyAt(at, k % 3 == 0 ? Key::F9 : (k / 5) % 2 == 0 ? Key::Left : Key::Right);
  }
  switch (c.ending) {
    case Ending::Break: {
      // The game reads it as a key and plays on; the sound stops at the press.
      KeyModifiers ctrl;
      ctrl.ctrl = true;
      platform.KeyAt(5'500'003, Key::Pause, ctrl);
      platform.QuitAt(8'000'001);
      break;
    }
    case Ending::WindowClosed: platform.QuitAt(5'500'003); break;
    case Ending::GameOver:
      // The ship is lost until the game is over; then no more play, and the
      // front end again.
      for (int64_t at = 45'000'000; at < 300'000'000; at += 5'000'000) platform.TypeAt(at, "N");
      platform.QuitAt(300'000'000);  // if it never ends
      break;
  }

  Played played;
  {
    Runtime runtime(platform, std::nullopt, {.tap = &tap});
    HostComforts comforts(runtime);
    Game game(runtime);
    played.outcome = RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
    played.endMicros = runtime.clock().Now();
    played.soundEndMicros = runtime.speaker().SoundEndMicros();
    recorder.OnEnd(played.endMicros, ClaimOf(game.state(), false));
    played.state = game.state();
    Frame last;
    runtime.screen().RenderFrame(last);
    played.pictureDigest = PictureDigest(last);
  }
  played.scoreFile = dir.ReadFile(ScoreFileName(c.controlMode));
  std::ifstream shipped(std::filesystem::path(VEXTRON_BINARY_DIR) / ScoreFileName(c.controlMode),
                        std::ios::binary);
  if (played.scoreFile == std::string(std::istreambuf_iterator<char>(shipped), {})) {
    played.scoreFile.clear();  // not written
  }
  played.samples = platform.samples();
  played.replay = DecodeReplay(file, "recorded.vxr");
  return played;
}

class RecordedGame : public ::testing::TestWithParam<HeadlessPacing> {};

TEST_P(RecordedGame, PlaysBackAsItWasPlayed) {
  const Case cases[] = {
      {"keyboard, Ctrl-Break", 1, Ending::Break},
      {"momentum joystick, window closed", 2, Ending::WindowClosed},
      {"direct joystick, Ctrl-Break", 3, Ending::Break},
      {"keyboard, window closed", 1, Ending::WindowClosed},
      {"direct joystick, to the game's end", 3, Ending::GameOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played played = PlayAndRecord(c, GetParam());
    ASSERT_TRUE(played.replay.spriteFileHash.has_value());
    ASSERT_GT(played.replay.inputs.size(), 20u);
    if (c.controlMode != 1) {
      ASSERT_GT(played.replay.joystick.size(), 10u);
    }
    ASSERT_EQ(played.replay.clockReads.size(), 1u);

    TempWorkDir scratchParent(false);
    // The same pacing (its sound is compared) and the hidden one, as verify plays.
    for (HeadlessPacing pacing : {GetParam(), HeadlessPacing::Hidden}) {
      TempWorkDir programs(false);
      programs.WriteProgram("VTR1");
      PlaybackOptions options;
      options.pacing = pacing;
      options.programDirectory = programs.path().string();
      options.spriteFile = std::filesystem::path(VEXTRON_BINARY_DIR) / "VEXTRON.DAT";
      const std::filesystem::path scratch =
          scratchParent.path() / ("run" + std::to_string(static_cast<int>(pacing)));
      const PlaybackResult again = PlayBack(played.replay, scratch, options);
      EXPECT_EQ(again.ending.find("error"), std::string::npos) << again.ending;
      EXPECT_EQ(again.endMicros, played.endMicros);
      EXPECT_EQ(again.score, played.state.score);
      EXPECT_EQ(again.level, played.state.level);
      EXPECT_EQ(again.shipsLeft, played.state.shipsLeft);
      EXPECT_EQ(again.energy, played.state.energy);
      EXPECT_EQ(again.pictureDigest, played.pictureDigest);
      EXPECT_EQ(again.scoreFileBytes, played.scoreFile);
      // Only a game played to its end writes its score.
      EXPECT_EQ(played.scoreFile.empty(), c.ending != Ending::GameOver);
      EXPECT_TRUE(MatchesClaim(again, played.replay.claim));
      // Where the sound ends on the emulated clock (a Ctrl-Break cuts it at the
      // press); the samples themselves on the visible pacing, where nothing
      // but emulated time places them. The window's follow its real time.
      EXPECT_EQ(again.soundEndMicros, played.soundEndMicros);
      if (pacing == HeadlessPacing::Visible) {
        EXPECT_EQ(again.samples, played.samples) << "the sound differs";
        EXPECT_TRUE(std::any_of(played.samples.begin(), played.samples.end(),
                                [](float sample) { return sample != 0.0f; }));
      }
    }
  }
}

VEXTRON_ON_EVERY_PACING(RecordedGame);

}  // namespace
}  // namespace vextron
