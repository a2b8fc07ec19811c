// Program entry, the loading screen and the data the game loads.
#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::ScoreFileBytes;
using testing::ScoreFileContents;
using testing::SettingsChoice;

TEST(Loading, ReadsTheScoreFileOfTheControlMode) {
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    SettingsChoice settings;
    settings.controlMode = mode;
    settings.startLevel = 5;
    GameSession game(settings);
    // Each mode's file holds its own highs: 1000 x mode + level.
    for (int file = 1; file <= 3; ++file) {
      ScoreFileContents scores;
      for (int level = 1; level <= 6; ++level) {
        scores.levelHighName[level] = "MODE" + std::to_string(file);
        scores.levelHighScore[level] = 1000 * file + level;
      }
      game.dir.WriteFile("SCORES" + std::to_string(file) + ".VEX", ScoreFileBytes(scores));
    }
    game.Load();
    EXPECT_EQ(game.state().scoreFileName, "SCORES" + std::to_string(mode) + ".VEX");
    EXPECT_EQ(game.state().highScore, 1000 * mode + 5);
    EXPECT_EQ(game.state().scores.levelHighName[2],
              "MODE" + std::to_string(mode) + "               ");
  }
}

TEST(Loading, TakesTheSettingsOverTheEntryDefaults) {
  SettingsChoice settings;
  settings.horizontalShift = 41;
  settings.monitorColor = 0;
  settings.controlMode = 2;
  settings.soundOn = 0;
  settings.recordScores = 1;
  settings.startLevel = 3;
  settings.scoreSlot = 7;
  settings.playerName = "ARTHUR PHILIP DENT";
  GameSession game(settings);
  game.Load();
  const GameState& s = game.state();
  EXPECT_EQ(s.soundOn, 0);
  EXPECT_EQ(s.controlMode, 2);
  EXPECT_EQ(s.recordScores, 1);
  EXPECT_EQ(s.level, 3);
  EXPECT_EQ(s.scoreSlot, 7);
  EXPECT_EQ(s.playerName, "ARTHUR PHILIP DENT");
  EXPECT_EQ(s.shortName, "ARTHUR PHILI");
  // The shift is in force while the loading screen still shows, which has
  // the colour signal on even for a black-and-white monitor.
  const ScreenState& screen = game.screen().state();
  EXPECT_EQ(screen.horizontalShift, 41);
  EXPECT_EQ(screen.colorSwitch, 0);
  EXPECT_EQ(game.screen().TextAt(1, 9, 21), "> > V E X T R O N < <");
  EXPECT_EQ(game.screen().TextAt(11, 8, 23), "LOADING, PLEASE STANDBY");
  // From the level start on the monitor's setting counts.
  game.StartLevel(0);
  EXPECT_EQ(game.screen().state().colorSwitch, 1);
  EXPECT_EQ(game.screen().state().horizontalShift, 41);
}

TEST(Loading, EntryEmptiesTheKeyboardBuffer) {
  GameSession game(SettingsChoice{});
  game.TypeNow("Y");
  game.runtime().Wait(1);
  game.game.ProgramEntry();
  EXPECT_EQ(game.runtime().keyboard().ReadKey(), "");
  EXPECT_FALSE(game.screen().state().keyLineShown);
}

TEST(Loading, AMissingSettingsFileStopsTheProgram) {
  GameSession game(SettingsChoice{});
  std::filesystem::remove(game.dir.path() / "VEXTRONA.DAT");
  const ProgramOutcome outcome = game.session.Run([&](Runtime&) { game.game.Run(); });
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.errorMessage, "File not found");
}

}  // namespace
}  // namespace vextron
