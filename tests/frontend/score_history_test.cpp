// The score history review: the menu, the highest scores and the players'
// bests of each control mode's file, read afresh for every display.
#include <gtest/gtest.h>

#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

using testing::FrontEndSession;
using testing::Padded;
using testing::PrintForm;
using testing::RowText;
using testing::ScoreFile;
using testing::Stage;

// Score files that tell the modes apart: names carry the mode's digit. The
// scores have five digits, where a field read or shown a column off has no
// blank to hide in; a negative one loses its sign that way.
ScoreFile ModeFile(int mode) {
  ScoreFile file;
  for (int slot = 1; slot <= 9; ++slot) {
    file.slotName[slot] = "PLAYER" + std::to_string(mode) + std::to_string(slot) + " LONGNAME";
    for (int level = 1; level <= 6; ++level) {
      file.slotBest[slot][level] = mode * 10000 + slot * 100 + level;
    }
  }
  file.slotName[9] = "";  // a blank slot
  file.slotBest[8][2] = 0;
  file.slotBest[7][6] = -5;
  for (int level = 1; level <= 6; ++level) {
    file.levelHighName[level] =
        "HIGH" + std::to_string(mode) + std::to_string(level) + " 20 CHARS LONG";
    file.levelHighScore[level] = 30000 + mode * 100 + level;
  }
  file.levelHighScore[5] = -12345;
  file.levelHighScore[6] = 0;
  return file;
}

class ScoreHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int mode = 1; mode <= 3; ++mode) {
      f.dir.WriteFile("SCORES" + std::to_string(mode) + ".VEX", ModeFile(mode).Bytes());
    }
    f.ToPrompt();
    f.TypeSpread("yy");
    ASSERT_EQ(f.Dispatch(Stage::PromptScreen), Stage::ScoreHistoryMenu);
  }

  // Opens a choice and stops on its screen, which waits for a key.
  void Show(const std::string& choice) {
    f.TypeNow(choice);
    f.RunStalled(Stage::ScoreHistoryMenu);
  }

  void ExpectMenu() {
    EXPECT_EQ(f.Text(5, 8, 24), "> SCORE HISTORY REVIEW <");
    EXPECT_EQ(f.Text(8, 1, 27), "1 - HIGHEST SCORE: KEYBOARD");
    EXPECT_EQ(f.Text(10, 1, 36), "2 - HIGHEST SCORE: JOYSTICK-Momentum");
    EXPECT_EQ(f.Text(12, 1, 34), "3 - HIGHEST SCORE: JOYSTICK-Direct");
    EXPECT_EQ(f.Text(14, 1, 25), "4 - PLAYER BEST: KEYBOARD");
    EXPECT_EQ(f.Text(16, 1, 34), "5 - PLAYER BEST: JOYSTICK-Momentum");
    EXPECT_EQ(f.Text(18, 1, 32), "6 - PLAYER BEST: JOYSTICK-Direct");
    EXPECT_EQ(f.Text(21, 1, 36), "Your Choice - 1 thru 6 or 0 to Quit?");
  }

  FrontEndSession f;
};

TEST_F(ScoreHistory, TheMenuIgnoresSevenEightNineAndLettersAndReturnsOnZero) {
  f.TypeNow("789aZ");
  f.session.platform.KeyAt(f.now(), Key::Left);
  f.TypeNow("0");
  EXPECT_EQ(f.Dispatch(Stage::ScoreHistoryMenu), Stage::PromptScreen);
  ExpectMenu();
  EXPECT_EQ(f.Text(2, 13, static_cast<int>(kFirstCredit.size())), kFirstCredit);
  EXPECT_EQ(f.Text(3, 9, static_cast<int>(kSecondCredit.size())), kSecondCredit);
}

TEST_F(ScoreHistory, ShowsTheHighestScoresOfTheChosenModesFile) {
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    Show(std::to_string(mode));
    EXPECT_EQ(f.Text(1, 9, 21), "> > V E X T R O N < <");
    EXPECT_EQ(f.Text(2, 13, 15), "HIGHEST  SCORES");
    EXPECT_EQ(f.Text(3, 1, 40), RowText({{3, "MODE : " + f.state().modeName[mode]}}));
    EXPECT_EQ(f.Text(5, 1, 40), RowText({{3, "LEVEL"}, {18, "NAME"}, {34, "SCORE"}}));
    const ScoreFile file = ModeFile(mode);
    for (int level = 1; level <= 6; ++level) {
      // All twenty characters of the name; the numbers in print form.
      EXPECT_EQ(f.Text(2 * level + 5, 1, 40),
                RowText({{5, PrintForm(level)},
                         {11, file.levelHighName[level]},
                         {34, PrintForm(file.levelHighScore[level])}}))
          << level;
    }
    EXPECT_EQ(f.Text(23, 3, 26), "PRESS ANY KEY TO CONTINUE ");
    EXPECT_EQ(f.screen().state().cursorRow, 23);
    EXPECT_EQ(f.screen().state().cursorColumn, 29);
  }
}

TEST_F(ScoreHistory, ShowsThePlayersBestsWithNamesCutToTwelve) {
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    Show(std::to_string(mode + 3));
    EXPECT_EQ(f.Text(2, 1, 40), RowText({{7, "Players' Best - " + f.state().modeName[mode]}}));
    EXPECT_EQ(f.Text(4, 1, 40),
              RowText({{7, "NAME"}, {19, "LVL 1"}, {26, "LVL 2"}, {33, "LVL 3"}}));
    EXPECT_EQ(f.Text(15, 1, 40),
              RowText({{7, "NAME"}, {19, "LVL 4"}, {26, "LVL 5"}, {33, "LVL 6"}}));
    const ScoreFile file = ModeFile(mode);
    for (int slot = 1; slot <= 9; ++slot) {
      const std::string label =
          std::to_string(slot) + "- " + Padded(file.slotName[slot], 20).substr(0, 12);
      const auto& best = file.slotBest[slot];
      for (const int first : {1, 4}) {
        EXPECT_EQ(f.Text(slot + (first == 1 ? 4 : 15), 1, 40),
                  RowText({{1, label},
                           {19, PrintForm(best[first])},
                           {26, PrintForm(best[first + 1])},
                           {33, PrintForm(best[first + 2])}}))
            << slot;
      }
    }
    EXPECT_EQ(f.Text(25, 8, 26), "PRESS ANY KEY TO CONTINUE ");
    EXPECT_EQ(f.screen().state().cursorRow, 25);
    EXPECT_EQ(f.screen().state().cursorColumn, 34);
  }
}

TEST_F(ScoreHistory, ReadsTheFileAgainForEveryDisplayAndRedrawsTheMenuAfterIt) {
  Show("1");
  EXPECT_EQ(f.Text(7, 11, 4), "HIGH");
  ScoreFile changed = ModeFile(1);
  changed.levelHighName[1] = "NEWCOMER";
  f.dir.WriteFile("SCORES1.VEX", changed.Bytes());
  // Any key ends a display; the menu comes back, and 1 shows the file as it is now.
  f.TypeNow("x1");
  f.RunStalled(Stage::ScoreHistoryMenu);
  EXPECT_EQ(f.Text(7, 11, 20), Padded("NEWCOMER", 20));
  f.TypeNow("q0");
  EXPECT_EQ(f.Dispatch(Stage::ScoreHistoryMenu), Stage::PromptScreen);
  ExpectMenu();
}

}  // namespace
}  // namespace vextron
