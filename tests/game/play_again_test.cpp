// The questions after game over and after the champion's screen, and the
// three ways on: the same level again, the front end, or the end.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::ScoreFileBytes;
using testing::ScoreFileContents;
using testing::SettingsChoice;

SettingsChoice Bob(int level) {
  SettingsChoice settings;
  settings.startLevel = level;
  settings.recordScores = 1;
  settings.scoreSlot = 1;
  settings.playerName = "BOB";
  return settings;
}

// Level 2 from `startingScore` with ALICE's `fileHigh` on file, every target
// firing and never missing, until the third ship is lost; then game over.
void PlayUntilGameOver(GameSession& game, int fileHigh, int startingScore) {
  ScoreFileContents records;
  records.levelHighName[2] = "ALICE";
  records.levelHighScore[2] = fileHigh;
  game.dir.WriteFile("SCORES1.VEX", ScoreFileBytes(records));
  game.Load();
  game.StartLevel(startingScore);
  for (int k = 1; k <= 7; ++k) {
    game.state().fireThreshold[k] = -1;
    game.state().shotTolerance[k] = 1000;
  }
  Stage stage = Stage::GamePass;
  int losses = 0;
  for (int step = 0; step < 10000 && stage != Stage::GameOver; ++step) {
    losses += stage == Stage::LoseShip;
    stage = game.game.Dispatch(stage);
  }
  ASSERT_EQ(stage, Stage::GameOver);
  EXPECT_EQ(losses, 3);
  EXPECT_EQ(game.state().shipsLeft, 0);
  ASSERT_EQ(game.game.GameOver(), Stage::PlayAgain);
}

TEST(PlayAgain, YesYesPlaysTheSameLevelAgainWithTheBetterHigh) {
  struct Case {
    int fileHigh, startingScore, highAfter;
  };
  // The score reached counts whether or not it beat the saved high.
  for (const Case& c : {Case{1000, 1500, 1500}, Case{3000, 1500, 3000}}) {
    SCOPED_TRACE(c.fileHigh);
    GameSession game(Bob(2));
    PlayUntilGameOver(game, c.fileHigh, c.startingScore);
    game.TypeNow("x?Yqy");  // keys other than Y and N are no answer
    ASSERT_EQ(game.game.PlayAgain(), Stage::StartLevel);
    // The questions are printed over the last picture of the playfield.
    EXPECT_EQ(game.screen().TextAt(10, 1, 37), " DO YOU WISH TO PLAY AGAIN - Y or N ?");
    EXPECT_EQ(game.screen().Pixel(292, 150), 2);
    EXPECT_EQ(game.screen().TextAt(11, 4, 32), "SAME SETUP AND PLAYER - Y or N ?");
    EXPECT_EQ(game.state().level, 2);
    EXPECT_EQ(game.state().highScore, c.highAfter);
    game.StartLevel(0);
    EXPECT_EQ(game.state().shipsLeft, 3);
    EXPECT_EQ(game.screen().TextAt(1, 30, 10), "High " + std::to_string(c.highAfter) + " ");
  }
}

TEST(PlayAgain, GameOverSavesTheScoreReached) {
  GameSession game(Bob(2));
  PlayUntilGameOver(game, 1000, 1500);
  ScoreFileContents expected;
  expected.levelHighName[2] = "BOB";
  expected.levelHighScore[2] = 1500;
  expected.slotName[1] = "BOB";
  expected.slotBest[1][2] = 1500;
  EXPECT_EQ(game.dir.ReadFile("SCORES1.VEX"), ScoreFileBytes(expected));
}

TEST(PlayAgain, YesNoHandsBackAndNoEndsOnTheWideTextScreen) {
  struct Case {
    const char* keys;
    ProgramExit::Kind kind;
  };
  for (const Case& c : {Case{"yn", ProgramExit::Kind::Chain}, Case{"n", ProgramExit::Kind::End}}) {
    SCOPED_TRACE(c.keys);
    GameSession game(Bob(2));
    PlayUntilGameOver(game, 1000, 0);
    game.TypeNow(c.keys);
    const ProgramExit exit = game.RunToExit(Stage::PlayAgain);
    EXPECT_EQ(exit.kind, c.kind);
    const ScreenState& screen = game.screen().state();
    if (c.kind == ProgramExit::Kind::Chain) {
      EXPECT_EQ(std::filesystem::path(exit.chainPath).filename(), os::ProgramFileName("VTR1"));
      EXPECT_EQ(screen.mode, ScreenMode::Graphics);
    } else {
      EXPECT_EQ(screen.mode, ScreenMode::Text);
      EXPECT_EQ(screen.textWidth, 80);
      EXPECT_EQ(screen.colorSwitch, 0);
    }
  }
}

// Level 6 from a starting score of 32000: four passes to the champion's screen.
Stage PlayToChampion(GameSession& game) {
  ScoreFileContents records;
  records.levelHighName[6] = "ALICE";
  records.levelHighScore[6] = 7777;
  game.dir.WriteFile("SCORES1.VEX", ScoreFileBytes(records));
  game.Load();
  game.StartLevel(32000);
  game.SilenceTargets();
  Stage stage = Stage::GamePass;
  for (int pass = 0; pass < 4 && stage == Stage::GamePass; ++pass) stage = game.game.GamePass();
  EXPECT_EQ(stage, Stage::Champion);
  return game.game.Champion();
}

TEST(Champion, ScreenCrownAndRecord) {
  GameSession game(Bob(6));
  ASSERT_EQ(PlayToChampion(game), Stage::ChampionQuestions);
  Screen& screen = game.screen();
  EXPECT_EQ(screen.TextAt(3, 9, 22), "You are now the CHAMP!");
  EXPECT_EQ(screen.TextAt(7, 11, 17), "YOU HAVE JUST WON");
  EXPECT_EQ(screen.TextAt(10, 7, 26), "THE HIGHEST VEXTRON HONOR!");
  EXPECT_EQ(screen.TextAt(22, 18, 3), "BOB");
  // The body, a jewel and the band are filled; the initial stays in outline.
  EXPECT_EQ(screen.Pixel(120, 150), 1);
  EXPECT_EQ(screen.Pixel(180, 125), 2);
  EXPECT_EQ(screen.Pixel(150, 161), 2);
  EXPECT_EQ(screen.Pixel(150, 152), 3);
  EXPECT_EQ(screen.Pixel(150, 140), 1);  // inside the V, reached around its open top
  ScoreFileContents expected;
  expected.levelHighName[6] = "BOB";
  expected.levelHighScore[6] = 32000;
  expected.slotName[1] = "BOB";
  expected.slotBest[1][6] = 32000;
  EXPECT_EQ(game.dir.ReadFile("SCORES1.VEX"), ScoreFileBytes(expected));
}

TEST(Champion, EveryKeyAnswersTheQuestions) {
  struct Case {
    const char* keys;
    Stage next;  // StartLevel, or EndGame for the program's end, HandBack for the chain
  };
  const Case cases[] = {
      {"xY", Stage::StartLevel}, {"yy", Stage::StartLevel}, {"n", Stage::EndGame},
      {"xz", Stage::HandBack},   {"YN", Stage::HandBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SettingsChoice settings = Bob(6);
    settings.playerName = "";  // so the high on file stays ALICE's
    GameSession game(settings);
    ASSERT_EQ(PlayToChampion(game), Stage::ChampionQuestions);
    game.TypeNow(c.keys);
    if (c.next == Stage::StartLevel) {
      ASSERT_EQ(game.game.ChampionQuestions(), Stage::StartLevel);
      EXPECT_EQ(game.state().level, 6);
      EXPECT_EQ(game.state().highScore, 7777);
      EXPECT_EQ(game.screen().TextAt(25, 4, 32), "Same Player and Level 6? Y or N?");
      continue;
    }
    const ProgramExit exit = game.RunToExit(Stage::ChampionQuestions);
    if (c.next == Stage::HandBack) {
      EXPECT_EQ(exit.kind, ProgramExit::Kind::Chain);
    } else {
      // Ends at once, without the switch to the wide text screen.
      EXPECT_EQ(exit.kind, ProgramExit::Kind::End);
      EXPECT_EQ(game.screen().state().mode, ScreenMode::Graphics);
    }
  }
}

}  // namespace
}  // namespace vextron
