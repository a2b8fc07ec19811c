// The level end at the top score, the score records and their file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::ScoreFileBytes;
using testing::ScoreFileContents;
using testing::SettingsChoice;

// Two players in slots 1 and 2; ALICE holds every level's high, 1000 x level.
ScoreFileContents SomeRecords() {
  // Every number differs by player and level, so a value written to the wrong place shows. At
  // level 2 the high is 2000, ALICE's own best 200 and BOB's 20.
  ScoreFileContents c;
  c.slotName[1] = "ALICE";
  c.slotName[2] = "BOB";
  for (int level = 1; level <= 6; ++level) {
    c.slotBest[1][level] = 100 * level;
    c.slotBest[2][level] = 10 * level;
    c.levelHighName[level] = "ALICE";
    c.levelHighScore[level] = 1000 * level;
  }
  return c;
}

// One save: the state the game ends with, and the change it must make to SomeRecords. Whatever the
// change leaves out must come back from the file unaltered.
struct SaveCase {
  const char* what;
  std::string name;
  int recordScores, slot, level, score;
  std::function<void(ScoreFileContents&)> change;  // from SomeRecords to the file written
};

// The level high and the player's slot are judged separately. BOB's 2000 at level 2 only ties
// ALICE's high, so her name stays, yet it beats his own 20 and goes into his slot; 2001 changes
// both.
const SaveCase kSaves[] = {
    {"a tie keeps the holder's name", "BOB", 1, 2, 2, 2000,
     [](ScoreFileContents& c) { c.slotBest[2][2] = 2000; }},
    {"a higher score takes the level high", "BOB", 1, 2, 2, 2001,
     [](ScoreFileContents& c) {
       c.levelHighName[2] = "BOB";
       c.levelHighScore[2] = 2001;
       c.slotBest[2][2] = 2001;
     }},
    {"the own slot improves only the level played", "BOB", 1, 2, 4, 45,
     [](ScoreFileContents& c) { c.slotBest[2][4] = 45; }},
    {"a lower score leaves the own slot alone", "BOB", 1, 2, 4, 35, [](ScoreFileContents&) {}},
    {"another name takes the slot, even at 0", "CAROL", 1, 1, 3, 0,
     [](ScoreFileContents& c) {
       c.slotName[1] = "CAROL";
       // All six bests of the former holder go, not just the one for the level played; ALICE's
       // level highs are untouched.
       c.slotBest[1] = {};
     }},
    {"another name takes the slot below 0", "CAROL", 1, 1, 3, -7,
     [](ScoreFileContents& c) {
       c.slotName[1] = "CAROL";
       c.slotBest[1] = {};
       // The new holder's score is stored although it is lower than the cleared 0, so this is no
       // plain comparison of the higher score.
       c.slotBest[1][3] = -7;
     }},
    {"recordScores 0 leaves the slots alone", "BOB", 0, 0, 1, 5000,
     [](ScoreFileContents& c) {
       // 5000 beats ALICE's 1000 at level 1, so the high still changes hands while both slots keep
       // their bests.
       c.levelHighName[1] = "BOB";
       c.levelHighScore[1] = 5000;
     }},
};

TEST(SaveScores, WritesExactlyTheRecordsItShould) {
  for (const SaveCase& c : kSaves) {
    SCOPED_TRACE(c.what);
    SettingsChoice settings;
    settings.controlMode = 2;
    GameSession game(settings);
    game.dir.WriteFile("SCORES2.VEX", ScoreFileBytes(SomeRecords()));
    GameState& s = game.state();
    // The control mode picks the file: 2 goes with SCORES2.VEX, and the tests with mode 1 use
    // SCORES1.VEX. Load is not called here, so the state is filled in by hand.
    s.controlMode = 2;
    s.playerName = c.name;
    s.recordScores = c.recordScores;
    s.scoreSlot = c.slot;
    s.level = c.level;
    s.score = c.score;
    game.game.SaveScores();
    ScoreFileContents expected = SomeRecords();
    c.change(expected);
    EXPECT_EQ(game.dir.ReadFile("SCORES2.VEX"), ScoreFileBytes(expected));
  }
}

TEST(SaveScores, WithoutANameNoEndingTouchesTheFile) {
  // A hand-made file of short lines: any rewrite would lengthen them.
  std::string shortLines;
  // Fifteen lines stand for nine slots and six levels. Each has 4 bytes, where a written slot line
  // has 61.
  for (int line = 1; line <= 15; ++line) shortLines += "\"\"\r\n";
  for (Stage ending : {Stage::LevelComplete, Stage::Champion, Stage::GameOver}) {
    SettingsChoice settings;
    settings.recordScores = 1;
    settings.scoreSlot = 3;
    GameSession game(settings);
    game.dir.WriteFile("SCORES1.VEX", shortLines);
    game.Load();
    // The key waits before the ending runs, so an ending that asks whether to go on finds its
    // answer.
    game.TypeNow("N");
    game.game.Dispatch(ending);
    EXPECT_EQ(game.dir.ReadFile("SCORES1.VEX"), shortLines);
  }
}

// Two games saving into one score file at the same moment: each save reads
// the file, changes it and puts the new version in place; every record of
// both lands.
TEST(SaveScores, TwoGamesSavingAtOnceKeepEveryRecord) {
  SettingsChoice settings;
  GameSession game(settings);
  struct Player {
    const char* name;
    int slot;
  };
  const Player players[] = {{"BOB", 2}, {"ANN", 5}};
  // Which game gets in first varies from run to run, so the race is repeated, each time from empty
  // records.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    game.dir.WriteFile("SCORES1.VEX", ScoreFileBytes(ScoreFileContents{}));
    int start[2];
    // The pipe is the starting signal: nothing is ever written to it, and a read ends only when
    // every copy of its write end is closed.
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
      children[p] = fork();
      ASSERT_GE(children[p], 0);
      // The parent goes on to fork the next player; a child stays below and must leave by _exit,
      // or it would carry on with the test itself.
      if (children[p] != 0) continue;
      alarm(20);  // never outlive the test
      // The child inherits a copy of the write end; if it kept it open, its own read would never
      // see the end of the pipe.
      close(start[1]);
      char go = 0;
      if (read(start[0], &go, 1) != 0) _exit(2);  // both start when the pipe closes
      testing::HeadlessSession session;
      Game saver(*session.runtime);
      GameState& s = saver.state();
      s.controlMode = 1;
      s.playerName = players[p].name;
      s.recordScores = 1;
      s.scoreSlot = players[p].slot;
      // One save per level: a save lost to the other game's stays lost.
      const ProgramOutcome outcome = session.Run([&](Runtime&) {
        for (int level = 1; level <= 6; ++level) {
          s.level = level;
          s.score = 100 * players[p].slot + level;
          saver.SaveScores();
        }
      });
      // _exit runs no destructors, so the child does not tear down its copy of the parent's
      // session. An error during the saves becomes exit status 1, which the parent checks.
      _exit(outcome.errorMessage.empty() ? 0 : 1);
    }
    close(start[0]);
    // With the last write end closed, both children's reads return 0 and the saves begin.
    close(start[1]);
    for (const pid_t child : children) {
      // If waitpid fails, the -1 stays and does not read as a normal exit, so the check fails too.
      int status = -1;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ScoreFileContents expected;
    for (const Player& player : players) {
      expected.slotName[player.slot] = player.name;
      for (int level = 1; level <= 6; ++level) {
        expected.slotBest[player.slot][level] = 100 * player.slot + level;
      }
    }
    for (int level = 1; level <= 6; ++level) {
      // ANN's scores run from 501 to 506 and BOB's from 201 to 206, so the highs are hers
      // whichever game saves last.
      expected.levelHighName[level] = "ANN";
      expected.levelHighScore[level] = 500 + level;
    }
    ASSERT_EQ(game.dir.ReadFile("SCORES1.VEX"), ScoreFileBytes(expected));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(game.dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') left.push_back(name);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << "left beside the file: " << left.front();
  }
}

TEST(LevelEnd, NameIsCentredOnTheEndScreens) {
  struct Case {
    std::string name;
    int column;
  };
  // The columns follow 20 less half the length, rounded up: 3 letters give 20 - 2 = 18, and 11 and
  // 12 letters both give 14.
  const Case cases[] = {{"", 20}, {"BOB", 18}, {"ABCDEFGHIJK", 14}, {"ABCDEFGHIJKL", 14}};
  GameSession game(SettingsChoice{});
  for (const Case& c : cases) {
    game.state().shortName = c.name;
    EXPECT_EQ(game.game.NameColumn(), c.column) << '"' << c.name << '"';
  }
}

// A starting score of 32000 for BOB in slot 1 at level 1.
class TopScoreTest : public ::testing::Test {
 protected:
  TopScoreTest() : game(Settings()) {
    ScoreFileContents start;
    // A high on the level after the one played: it must survive the save and then appear when
    // level 2 starts.
    start.levelHighName[2] = "ALICE";
    start.levelHighScore[2] = 4321;
    game.dir.WriteFile("SCORES1.VEX", ScoreFileBytes(start));
  }
  static SettingsChoice Settings() {
    SettingsChoice settings;
    settings.recordScores = 1;
    settings.scoreSlot = 1;
    settings.playerName = "BOB";
    settings.soundOn = 0;
    return settings;
  }
  // Loads the data, starts at 32000 and makes passes until one returns another stage. The caller
  // checks which stage that is, then runs it itself.
  Stage PlayToTheLevelEnd() {
    game.Load();
    game.StartLevel(32000);
    game.SilenceTargets();
    Stage stage = Stage::GamePass;
    int passes = 0;
    while (stage == Stage::GamePass) {
      stage = game.game.GamePass();
      ++passes;
    }
    EXPECT_EQ(passes, 4);
    return stage;
  }
  // Valid once LevelComplete has run: BOB's 32000 must stand both as the level-1 high and in his
  // slot, with ALICE's level-2 high unchanged.
  void ExpectTheRecordSaved() {
    ScoreFileContents expected;
    expected.levelHighName[2] = "ALICE";
    expected.levelHighScore[2] = 4321;
    expected.levelHighName[1] = "BOB";
    expected.levelHighScore[1] = 32000;
    expected.slotName[1] = "BOB";
    expected.slotBest[1][1] = 32000;
    EXPECT_EQ(game.dir.ReadFile("SCORES1.VEX"), ScoreFileBytes(expected));
  }

  GameSession game;
};

TEST_F(TopScoreTest, YesGoesOnToTheNextLevelWithItsHigh) {
  ASSERT_EQ(PlayToTheLevelEnd(), Stage::LevelComplete);
  game.TypeNow("xy");  // other keys are no answer
  const int64_t start = game.now();
  // The save happens inside this call, before the next level is started.
  ASSERT_EQ(game.game.LevelComplete(), Stage::StartLevel);
  // The three tunes and the two waits between them, heard with the sound off.
  EXPECT_GT(game.now() - start, 1'500'000 + 2 * 2'000'000);
  EXPECT_EQ(game.screen().TextAt(7, 18, 3), "BOB");
  EXPECT_EQ(game.screen().TextAt(16, 3, 31), "CONTINUE AT NEXT LEVEL, Y or N?");
  ExpectTheRecordSaved();
  EXPECT_EQ(game.state().level, 2);
  game.StartLevel(0);
  // The 4321 is ALICE's record from the file, now that level 2 is being played.
  EXPECT_EQ(game.screen().TextAt(1, 30, 10), "High 4321 ");
  EXPECT_EQ(game.screen().TextAt(25, 2, 7), "Level 2");
}

TEST_F(TopScoreTest, NoHandsBackToTheFrontEnd) {
  ASSERT_EQ(PlayToTheLevelEnd(), Stage::LevelComplete);
  game.TypeNow("n");
  // The hand-over arrives as a thrown ProgramExit, which RunToExit catches and returns.
  const ProgramExit exit = game.RunToExit(Stage::LevelComplete);
  EXPECT_EQ(exit.kind, ProgramExit::Kind::Chain);
  // Only the file name is compared, because the folder is a temporary one.
  EXPECT_EQ(std::filesystem::path(exit.chainPath).filename(), os::ProgramFileName("VTR1"));
  ExpectTheRecordSaved();
}

}  // namespace
}  // namespace vextron
