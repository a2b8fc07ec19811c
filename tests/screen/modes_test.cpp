/*
 * Checks what the mode, width, colour, cursor and shift services leave in the screen and how much
 * clock time they spend. Apart from the table of refused calls, which builds a screen and clock
 * for each case, the tests drive the fixture's screen and then compare its state, contents or
 * clock. Calls within a test build on each other: a real mode or width change clears the picture
 * and resets settings, while repeating the current mode or width must leave them alone.
 */
#include <functional>

#include "services/costs.h"
#include "tests/screen/screen_fixture.h"

namespace vextron::testing {
namespace {

TEST_F(ScreenTest, StartsAsTheEightyColumnColourTextScreenTheSystemLeaves) {
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.mode, ScreenMode::Text);
  EXPECT_EQ(s.textWidth, 80);
  EXPECT_EQ(s.colorSwitch, 1);
  // The same mode again changes nothing.
  screen.PrintText({"KEEP"}, PrintEnd::Stay);
  // Mode 0 with switch 1 is what the screen already has, so the clear and cursor reset of a real
  // change must not happen. KEEP fills columns 1 to 4, which leaves the cursor at 5.
  screen.SetScreenMode(0, 1);
  EXPECT_EQ(screen.TextAt(1, 1, 4), "KEEP");
  EXPECT_EQ(screen.state().cursorColumn, 5);
}

TEST_F(ScreenTest, TheSameGraphicsModeTwiceClearsOnlyTheFirstTime) {
  screen.PrintText({"OLD"}, PrintEnd::Stay);
  Graphics();
  EXPECT_EQ(screen.state().textWidth, 40);
  screen.LocateText(5, 7);
  screen.SetPixel(10, 10, 2);
  screen.SetColors(6, 0);
  // Mode and switch both match the current ones here, so the pixel, cursor and background set
  // since the first call have to survive.
  Graphics();
  EXPECT_EQ(screen.Pixel(10, 10), 2);
  EXPECT_EQ(screen.state().cursorRow, 5);
  EXPECT_EQ(screen.state().cursorColumn, 7);
  EXPECT_EQ(screen.state().background, 6);
}

TEST_F(ScreenTest, AModeChangeResetsEverythingItShould) {
  struct Case {
    const char* name;
    int mode, colorSwitch;
    ScreenMode wantMode;
    int wantWidth, wantShift;
  };
  const Case cases[] = {
      {"graphics colour to graphics grey", 1, 1, ScreenMode::Graphics, 40, 45},
      {"graphics to text keeps the 40 columns", 0, 1, ScreenMode::Text, 40, 45},
      {"graphics to text without colour", 0, 0, ScreenMode::Text, 40, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Returning to colour graphics first makes each case a change from the same mode and switch,
    // whatever the previous case left behind.
    Graphics();
    screen.ClearScreen();
    // Pixel, colours, cursor, shift and pen are moved off their reset values, so that a reset
    // which skips one of them shows up below.
    screen.SetPixel(0, 0, 3);
    screen.SetColors(9, 0);
    screen.LocateText(10, 10);
    screen.SetHorizontalShift(40);
    screen.mutableState().pen = {5, 6};
    screen.SetScreenMode(c.mode, c.colorSwitch);
    const ScreenState& s = screen.state();
    EXPECT_EQ(s.mode, c.wantMode);
    // Text mode entered from graphics inherits 40 columns. Only SetTextWidth brings 80 back, and
    // the standard shift goes with the width: 45 for 40 columns, 90 for 80.
    EXPECT_EQ(s.textWidth, c.wantWidth);
    EXPECT_EQ(s.colorSwitch, c.colorSwitch != 0 ? 1 : 0);
    EXPECT_EQ(s.background, 0);
    EXPECT_EQ(s.palette, 1);
    EXPECT_TRUE(s.bright);
    EXPECT_EQ(s.cursorRow, 1);
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(s.pen, Pen{});
    EXPECT_EQ(s.textForeground, 7);
    EXPECT_EQ(s.textBackground, 0);
    EXPECT_EQ(s.horizontalShift, c.wantShift);
    EXPECT_EQ(screen.Pixel(0, 0), 0);
  }
}

TEST_F(ScreenTest, TextModeColourChangesOnlyLaterCellsAndTheResetBlanksInSevenOnZero) {
  Text40();
  screen.SetColors(14, 1, 4);
  screen.PrintText({"A"}, PrintEnd::Stay);
  screen.SetColors(20, 2);  // blinking red on green; the border stays
  screen.PrintText({"B"}, PrintEnd::Stay);
  // A cell's attribute holds the foreground in bits 0 to 3, the background in bits 4 to 6 and
  // blinking in bit 7. Thus 14 on 1 is 0x1E, and 20 on 2 is 16 + 4 on 2, or 0x80 + 0x20 + 0x04 =
  // 0xA4.
  EXPECT_EQ(screen.Cell(1, 1), (TextCell{'A', 0x1E}));
  EXPECT_EQ(screen.Cell(1, 2), (TextCell{'B', 0xA4}));
  EXPECT_EQ(screen.state().border, 4);
  screen.SetColors(7, 12);  // backgrounds 8..15 reach the cells as 0..7
  // Clearing fills with the current attribute, not with 7 on 0. Background 12 loses its top bit
  // and becomes 4, hence 0x47.
  screen.ClearScreen();
  EXPECT_EQ(screen.Cell(13, 40), (TextCell{' ', 0x47}));
  // A real width change also drops the current colours: the new cells are blank in 0x07 although
  // 0x47 was in force a moment ago.
  screen.SetTextWidth(80);
  EXPECT_EQ(screen.state().textWidth, 80);
  EXPECT_EQ(screen.state().horizontalShift, 90);
  EXPECT_EQ(screen.Cell(25, 80), (TextCell{' ', 0x07}));
}

TEST_F(ScreenTest, SetTextWidthToTheCurrentWidthChangesNothing) {
  screen.PrintText({"STAY"}, PrintEnd::Stay);
  screen.SetTextWidth(80);
  EXPECT_EQ(screen.TextAt(1, 1, 4), "STAY");
  screen.SetTextWidth(40);
  EXPECT_EQ(screen.state().textWidth, 40);
  EXPECT_EQ(screen.TextAt(1, 1, 4), "    ");
}

TEST_F(ScreenTest, GraphicsColoursTakeTheLowNibbleAndThePaletteBitAndKeepThePixels) {
  struct Case {
    int background, palette;
    int wantBackground, wantPalette;
    bool wantBright;
  };
  // The background keeps its low four bits, the palette only its lowest bit, and bright follows
  // bit 3 of the background. For {22, 2}, 22 is 16 + 6, so the background is 6 and not bright, and
  // palette 2 becomes 0.
  const Case cases[] = {
      {6, 0, 6, 0, false},  {8, 1, 8, 1, true},   {1, 0, 1, 0, false},
      {15, 3, 15, 1, true}, {22, 2, 6, 0, false}, {7, 1, 7, 1, false},
  };
  Graphics();
  screen.SetPixel(100, 100, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.background << "," << c.palette);
    screen.SetColors(c.background, c.palette);
    EXPECT_EQ(screen.state().background, c.wantBackground);
    EXPECT_EQ(screen.state().palette, c.wantPalette);
    EXPECT_EQ(screen.state().bright, c.wantBright);
    // Pixels store values 0 to 3 rather than colours, so new colours must not touch them.
    EXPECT_EQ(screen.Pixel(100, 100), 1);
    EXPECT_TRUE(screen.Dirty());
  }
}

TEST_F(ScreenTest, ClearScreenBlanksAndSendsTheCursorAndPenHome) {
  Graphics();
  // The default ending starts a new line, so the cursor stands on row 2 and the clear has a move
  // to undo.
  screen.PrintText({"XYZ"});
  screen.mutableState().pen = {1, 2};
  screen.ClearScreen();
  EXPECT_EQ(screen.TextAt(1, 1, 3), "   ");
  EXPECT_EQ(screen.state().cursorRow, 1);
  EXPECT_EQ(screen.state().cursorColumn, 1);
  EXPECT_EQ(screen.state().pen, Pen{});
}

TEST_F(ScreenTest, RowTwentyFiveIsRefusedOnlyWhileTheKeyLineIsShown) {
  Graphics();
  screen.LocateText(25, 40);
  EXPECT_EQ(screen.state().cursorRow, 25);
  // Showing the key line takes row 25 away from the cursor, which has to be moved at once, since
  // printing from there would write into the key line's row.
  screen.SetKeyLineShown(true);
  EXPECT_EQ(screen.state().cursorRow, 24);  // the cursor leaves the key line's row
  EXPECT_THROW(screen.LocateText(25, 1), RuntimeError);
  screen.LocateText(24, 1);
  EXPECT_EQ(screen.state().cursorRow, 24);
}

// Every refused call: the error is "Illegal function call", and neither the
// state nor the picture nor the clock moves.
TEST_F(ScreenTest, ArgumentsOutOfRangeAreIllegalFunctionCallsThatChangeNothing) {
  struct Case {
    const char* name;
    int mode;  // 0 text 40, 1 graphics, 8 text 80
    bool keyLine;
    std::function<void(Screen&)> call;
  };
  // Values such as 32, 26, 41, 81 and 256 lie one past a limit. The column limit follows the
  // width, so 41 fails in 40 columns and 81 in 80. Graphics colours need 40000 to fail, because a
  // smaller excess such as 22 is masked instead of refused.
  const Case cases[] = {
      {"mode 2", 1, false, [](Screen& s) { s.SetScreenMode(2, 0); }},
      {"mode -1", 0, false, [](Screen& s) { s.SetScreenMode(-1, 1); }},
      {"colour switch beyond 16 bits", 1, false, [](Screen& s) { s.SetScreenMode(0, 40000); }},
      {"width 60", 0, false, [](Screen& s) { s.SetTextWidth(60); }},
      {"text foreground 32", 0, false, [](Screen& s) { s.SetColors(32, 0); }},
      {"text foreground -1", 0, false, [](Screen& s) { s.SetColors(-1, 0); }},
      {"text background 16", 0, false, [](Screen& s) { s.SetColors(7, 16); }},
      {"text border 16", 0, false, [](Screen& s) { s.SetColors(7, 0, 16); }},
      {"text border -2", 8, false, [](Screen& s) { s.SetColors(7, 0, -2); }},
      {"graphics background beyond 16 bits", 1, false, [](Screen& s) { s.SetColors(40000, 0); }},
      {"row 0", 1, false, [](Screen& s) { s.LocateText(0, 1); }},
      {"row 26", 1, false, [](Screen& s) { s.LocateText(26, 1); }},
      {"row 25 under the key line", 1, true, [](Screen& s) { s.LocateText(25, 1); }},
      {"column 0", 0, false, [](Screen& s) { s.LocateText(1, 0); }},
      {"column 41 of 40", 1, false, [](Screen& s) { s.LocateText(1, 41); }},
      {"column 81 of 80", 8, false, [](Screen& s) { s.LocateText(1, 81); }},
      {"shift -1", 1, false, [](Screen& s) { s.SetHorizontalShift(-1); }},
      {"shift 256", 0, false, [](Screen& s) { s.SetHorizontalShift(256); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineClock ownClock;
    Screen s(ownClock);
    s.SetKeyLineShown(false);
    // A new screen is in 80-column text. Passing through graphics is what brings 40 columns, so
    // mode 0 takes both steps and mode 8 takes neither.
    if (c.mode != 8) s.SetScreenMode(1, 0);
    if (c.mode == 0) s.SetScreenMode(0, 1);
    s.SetKeyLineShown(c.keyLine);
    // A cursor away from home and some text on the screen make an unwanted reset or clear visible
    // in the comparisons.
    s.LocateText(3, 4);
    s.PrintText({"SOME TEXT"}, PrintEnd::Stay);
    const ScreenState before = s.state();
    const auto pixels = s.Pixels();
    const auto cells = s.Cells();
    const int64_t now = ownClock.Now();
    // Catching by hand lets the error code be checked as well as the type.
    try {
      c.call(s);
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
    }
    EXPECT_EQ(s.state(), before);
    EXPECT_EQ(s.Pixels(), pixels);
    EXPECT_EQ(s.Cells(), cells);
    EXPECT_EQ(ownClock.Now(), now);
  }
}

TEST_F(ScreenTest, EachServiceSpendsItsCost) {
  struct Case {
    const char* name;
    std::function<void(Screen&)> call;
    int64_t cost;
  };
  // Order matters, since the cases share one screen. Locate leaves the cursor at row 25, column 39
  // for the double scroll, which in turn leaves it on row 25 so that the empty new line scrolls
  // once. The integer -5 costs three characters because its trailing blank counts.
  const Case cases[] = {
      {"mode", [](Screen& s) { s.SetScreenMode(1, 0); }, costs::kSetScreenMode},
      {"clear", [](Screen& s) { s.ClearScreen(); }, costs::kClearScreen},
      {"colours", [](Screen& s) { s.SetColors(1, 0); }, costs::kSetColors},
      {"shift", [](Screen& s) { s.SetHorizontalShift(44); }, costs::kSetHorizontalShift},
      {"print two", [](Screen& s) { s.PrintText({"AB"}, PrintEnd::Stay); },
       costs::kPrintTextBase + 2 * costs::kPrintTextPerChar},
      {"print an integer", [](Screen& s) { s.PrintText({-5}, PrintEnd::Stay); },
       costs::kPrintTextBase + 3 * costs::kPrintTextPerChar},
      {"locate", [](Screen& s) { s.LocateText(25, 39); }, costs::kLocateText},
      // From column 39 of the bottom row: the last cell scrolls, the new line scrolls again.
      {"print and scroll twice", [](Screen& s) { s.PrintText({"AB"}); },
       costs::kPrintTextBase + 2 * costs::kPrintTextPerChar + 2 * costs::kScroll},
      {"an empty new line", [](Screen& s) { s.PrintText({}); },
       costs::kPrintTextBase + costs::kScroll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t before = clock.Now();
    c.call(screen);
    EXPECT_EQ(clock.Now() - before, c.cost);
  }
}

}  // namespace
}  // namespace vextron::testing
