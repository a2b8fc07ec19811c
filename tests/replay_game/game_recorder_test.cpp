// The window's recorder of every game: the replay written as the game goes
// (a killed game keeps it), put under its final name with the score at the
// end, kept for pruning when its score entered the score file, and a folder
// it cannot write costing the game nothing.
#include "host/game_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "host/replay/replay_file.h"
#include "tests/game/game_session.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::SettingsBytes;
using testing::SettingsChoice;
using testing::TempWorkDir;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  return files;
}

struct Recorded {
  ProgramOutcome outcome;
  GameState state;
};

// The game in the current folder until `quitAt`, the recorder ending it
// unless `killed` (then the recorder just goes, as with the process).
Recorded PlayRecorded(GameRecorder& recorder, int64_t quitAt, bool killed,
                      const std::string& startingScore = "0") {
  HeadlessPlatform platform(HeadlessPacing::Hidden);
  platform.SetProgramDirectory(fs::current_path().string());
  platform.TypeAt(2'000'000, startingScore + "\r");
  for (int64_t at = 2'500'000; at < quitAt; at += 300'000) platform.KeyAt(at, Key::F9);
  platform.QuitAt(quitAt);
  Recorded recorded;
  Runtime runtime(platform, std::nullopt, {.tap = &recorder});
  HostComforts comforts(runtime);
  Game game(runtime);
  recorder.Follow(game.state());
  recorded.outcome = RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  if (!killed) recorder.End(runtime.clock().Now());
  recorded.state = game.state();
  return recorded;
}

struct GameRecorderTest : ::testing::Test {
  void SetUp() override {
    SettingsChoice settings;
    settings.playerName = "ACE";
    settings.recordScores = 1;
    settings.scoreSlot = 2;
    dir.WriteFile("VEXTRONA.DAT", SettingsBytes(settings));
    dir.WriteProgram("VTR1");
  }
  TempWorkDir dir;
  fs::path replays = dir.path() / "replays";
};

TEST_F(GameRecorderTest, AKilledGameKeepsItsReplayUpToTheLastWrite) {
  GameRecorder recorder(replays, "1.2.3", 1'800'000'000);
  PlayRecorded(recorder, 9'000'000, true);
  const std::vector<fs::path> files = FilesIn(replays);
  ASSERT_EQ(files.size(), 1u);
  // Without a score: the game had none yet when it was last written.
  EXPECT_EQ(files[0].filename().string().find("_ACE.vxr"), 19u) << files[0];
  const Replay replay = ReadReplayFile(files[0]);
  EXPECT_FALSE(replay.claim.ended);
  EXPECT_EQ(replay.claim.playerName, "ACE");
  EXPECT_EQ(replay.build, "1.2.3");
  // Written every two seconds of play: the last write is at most that old.
  EXPECT_GT(replay.claim.lengthMicros, 9'000'000 - 2'500'000);
}

TEST_F(GameRecorderTest, TheEndPutsItUnderItsNameWithTheScore) {
  GameRecorder recorder(replays, "1.2.3", 1'800'000'000);
  const Recorded recorded = PlayRecorded(recorder, 9'000'000, false);
  const std::vector<fs::path> files = FilesIn(replays);
  ASSERT_EQ(files.size(), 1u) << "the replay of the game going on is replaced";
  const std::string name = files[0].filename().string();
  EXPECT_NE(name.find("_ACE_" + std::to_string(recorded.state.score) + ".vxr"), std::string::npos)
      << name;
  const Replay replay = ReadReplayFile(files[0]);
  EXPECT_TRUE(replay.claim.ended);
  EXPECT_EQ(replay.claim.score, recorded.state.score);
  EXPECT_EQ(replay.claim.slot, 2);
  EXPECT_EQ(replay.claim.controlMode, 1);
  EXPECT_FALSE(replay.claim.enteredScoreFile);
}

TEST_F(GameRecorderTest, AScoreThatEnteredTheScoreFileIsKeptForIt) {
  // The level's end score, from the start: the level is complete at once.
  GameRecorder recorder(replays, "1.2.3", 1'800'000'000);
  const std::string before = dir.ReadFile("SCORES1.VEX");
  PlayRecorded(recorder, 30'000'000, false, "32000");
  ASSERT_NE(dir.ReadFile("SCORES1.VEX"), before) << "the game wrote no record";
  const std::vector<fs::path> files = FilesIn(replays);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(ReadReplayFile(files[0]).claim.enteredScoreFile);
}

TEST_F(GameRecorderTest, AFolderItCannotWriteCostsTheGameNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::create_directory(replays);
  fs::permissions(replays, fs::perms::owner_read | fs::perms::owner_exec);
  GameRecorder recorder(replays, "1.2.3", 1'800'000'000);
  ::testing::internal::CaptureStderr();
  const Recorded recorded = PlayRecorded(recorder, 9'000'000, false);
  const std::string said = ::testing::internal::GetCapturedStderr();
  fs::permissions(replays, fs::perms::owner_all);
  EXPECT_EQ(recorded.outcome.errorMessage, "");
  EXPECT_EQ(recorded.outcome.exitStatus, 0);
  EXPECT_NE(said.find("the replay is not kept"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A file where the folder should be: the same.
TEST_F(GameRecorderTest, AFileInTheFoldersPlaceCostsTheGameNothing) {
  dir.WriteFile("replays", "not a folder");
  GameRecorder recorder(replays, "1.2.3", 1'800'000'000);
  ::testing::internal::CaptureStderr();
  const Recorded recorded = PlayRecorded(recorder, 9'000'000, false);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(recorded.outcome.errorMessage, "");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(dir.ReadFile("replays"), "not a folder");
}

}  // namespace
}  // namespace vextron
