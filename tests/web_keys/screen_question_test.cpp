// The answers the touch screen offers follow the question on the screen.
#include "platform/web/screen_question.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

TEST(ScreenQuestion, EachQuestionsAnswers) {
  // A choice of letters gives those letters, a range its digits with an added 0 put first, a
  // starting score all ten digits; a name or a wait for a key offers nothing.
  const struct {
    const char* row;
    const char* answers;
  } cases[] = {
      {"  Monitor & Sound Setup OK - Y or N? \xDB", "YN"},
      {"  Keyboard or Joystick     - K or J? \xDB", "KJ"},
      {"  Momentum or Direct Mode  - M or D? \xDB", "MD"},
      {"  Level - 1 thru 6? \xDB", "123456"},
      {" Your Choice - 1 thru 4 or 0 to Return?", "01234"},
      {"Your Choice - 1 thru 6 or 0 to Quit?", "0123456"},
      {" DO YOU WISH TO PLAY AGAIN - Y or N ?", "YN"},
      {"CONTINUE AT NEXT LEVEL, Y or N?", "YN"},
      {"STARTING SCORE ? 12", "0123456789"},
      {"  Your Name: ? BOB", ""},
      {"Hit C/R to Continue.? ", ""},
      {"Press Any Key to Start ", ""},
      {"HIGH SCORE OR NOT", ""},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of what is expected, so the function has to set it itself; the call
    // after the loop starts from false for the same reason.
    bool continued = true;
    EXPECT_EQ(AnswersInRow(c.row, continued), c.answers) << c.row;
    EXPECT_FALSE(continued) << c.row;
  }
  bool continued = false;
  EXPECT_EQ(AnswersInRow("      or Enter 0 to Return  \xDB", continued), "0");
  EXPECT_TRUE(continued);
}

// The cursor's row, or the written row just above it; a row that only adds
// to a question reads the question above it too, and nothing older.
TEST(ScreenQuestion, TheQuestionIsAtTheCursor) {
  struct Line {
    int row;
    const char* text;
  };
  // In the first case the M or D of row 11 is older than the cursor's question and does not count.
  // In the third, row 17 adds its 0 to the 1 thru 9 of row 15, past the blank row between. Row 10
  // still serves a cursor on row 11, but row 5 is too far from row 9.
  const struct {
    std::vector<Line> lines;
    int cursorRow;
    const char* answers;
  } cases[] = {
      {{{11, "Momentum or Direct Mode  - M or D? "}, {13, "Your Name: ? "}}, 13, ""},
      {{{15, "Personal Scores Recorded - Y or N? "}, {17, "Level - 1 thru 6? "}}, 17, "123456"},
      {{{15, "Enter # to be Recorded Under - 1 thru 9"}, {17, "      or Enter 0 to Return"}},
       17,
       "0123456789"},
      {{{10, " DO YOU WISH TO PLAY AGAIN - Y or N ?"}}, 11, "YN"},
      {{{5, "Monitor & Sound Setup OK - Y or N? "}}, 9, ""},
  };
  for (const auto& c : cases) {
    // A new session for each case, so no row of an earlier one is left on the screen.
    testing::HeadlessSession session;
    Screen& screen = session.runtime->screen();
    screen.SetScreenMode(1, 0);
    for (const Line& line : c.lines) {
      screen.LocateText(line.row, 1);
      screen.PrintText({std::string_view(line.text)}, PrintEnd::Stay);
    }
    screen.LocateText(c.cursorRow, 1);
    EXPECT_EQ(AnswersOnScreen(screen), c.answers) << c.lines.back().text;
  }
}

}  // namespace
}  // namespace vextron
