// Recording changes nothing: a game played with the window's recorder on the
// runtime's intake shows every picture at the same moment, sounds every
// sample alike and leaves the same files (its replays aside) as the same game
// played without it, on every pacing, in keyboard and in joystick play.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "host/game_recorder.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "tests/game/game_session.h"
#include "tests/support/every_pacing.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::SettingsBytes;
using testing::SettingsChoice;
using testing::TempWorkDir;

// Every picture presented, by its moment and a hash of its pixels; a stick
// swept across with its trigger pressed now and then.
class WatchedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void Present(const Frame& frame) override {
    HeadlessPlatform::Present(frame);
    uint64_t hash = 14695981039346656037u;
    for (uint32_t pixel : frame.pixels) hash = (hash ^ pixel) * 1099511628211u;
    pictures.emplace_back(now(), hash);
  }
  JoystickSample SampleJoystick(int index) override {
    JoystickSample sample;
    if (index != 0) return sample;
    const int64_t phase = now() % 2'400'000;
    sample.present = true;
    sample.x = static_cast<double>(phase < 1'200'000 ? phase : 2'400'000 - phase) / 600'000 - 1;
    sample.button1 = now() % 900'000 < 150'000;
    return sample;
  }
  std::vector<std::pair<int64_t, uint64_t>> pictures;
};

struct Played {
  ProgramOutcome outcome;
  int64_t endMicros = 0;
  std::vector<std::pair<int64_t, uint64_t>> pictures;
  std::vector<float> samples;
  std::map<std::string, std::string> files;  // the folder's, its replays aside
  int replays = 0;
};

// Keyboard: the ray fired until it burns out, ship after ship, the score
// saved at the game's end; a joystick: played until the window closes.
Played Play(int controlMode, HeadlessPacing pacing, bool recording) {
  TempWorkDir dir;
  SettingsChoice settings;
  settings.controlMode = controlMode;
  settings.recordScores = 1;
  settings.scoreSlot = 5;
  settings.playerName = "FAITHFUL";
  dir.WriteFile("VEXTRONA.DAT", SettingsBytes(settings));
  dir.WriteProgram("VTR1");
  WatchedPlatform platform(pacing);
  platform.SetProgramDirectory(dir.path().string());
  platform.TypeAt(2'000'000, "0\r");
  if (controlMode == 1) {
    for (int k = 0; k < 1500; ++k) {
      platform.KeyAt(2'500'000 + k * 61'000, k % 2 == 0   ? Key::F9
                                             : k % 14 < 7 ? Key::Left
                                                          : Key::Right);
    }
    platform.TypeAt(110'000'000, "N");
  }
  platform.QuitAt(controlMode == 1 ? 130'000'000 : 30'000'000);

  Played run;
  GameRecorder recorder(dir.path() / "replays", "test", 1'800'000'000);
  Runtime runtime(platform, std::nullopt, {.tap = recording ? &recorder : nullptr});
  HostComforts comforts(runtime);
  Game game(runtime);
  recorder.Follow(game.state());
  run.outcome = RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  run.endMicros = runtime.clock().Now();
  if (recording) recorder.End(run.endMicros);
  run.pictures = std::move(platform.pictures);
  run.samples = platform.samples();
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.is_directory()) {
      if (entry.path().filename() == "replays") {
        run.replays = static_cast<int>(std::distance(fs::directory_iterator(entry.path()), {}));
      }
      continue;
    }
    run.files[entry.path().filename().string()] = dir.ReadFile(entry.path().filename().string());
  }
  return run;
}

class RecordingFaithful : public ::testing::TestWithParam<HeadlessPacing> {};

TEST_P(RecordingFaithful, ARecordedGameIsTheGameWithoutRecording) {
  for (int controlMode : {1, 3}) {
    SCOPED_TRACE("control mode " + std::to_string(controlMode));
    const Played plain = Play(controlMode, GetParam(), false);
    const Played recorded = Play(controlMode, GetParam(), true);
    EXPECT_EQ(recorded.replays, 1);
    EXPECT_EQ(plain.replays, 0);
    EXPECT_EQ(recorded.outcome.errorMessage, plain.outcome.errorMessage);
    EXPECT_EQ(recorded.outcome.exitStatus, plain.outcome.exitStatus);
    EXPECT_EQ(recorded.endMicros, plain.endMicros);
    EXPECT_EQ(recorded.pictures, plain.pictures) << "another picture or moment";
    EXPECT_TRUE(recorded.samples == plain.samples) << "another sound";
    EXPECT_EQ(recorded.files, plain.files);
    if (GetParam() != HeadlessPacing::Hidden) {
      EXPECT_GT(plain.pictures.size(), 100u);
      EXPECT_GT(plain.samples.size(), 48'000u);
    }
    // The keyboard game ends by itself and writes its score.
    if (controlMode == 1) {
      EXPECT_GT(plain.endMicros, 60'000'000);
      EXPECT_LT(plain.endMicros, 130'000'000) << "the game did not end by itself";
      EXPECT_NE(plain.files.at("SCORES1.VEX").find("FAITHFUL"), std::string::npos);
    }
  }
}

VEXTRON_ON_EVERY_PACING(RecordingFaithful);

}  // namespace
}  // namespace vextron
