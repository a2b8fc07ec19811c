// The monitor and sound setup menu: its screen, the shift's bounds, the
// colour and sound switches, and what they do to later screens and the game.
#include <gtest/gtest.h>

#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

using testing::FrontEndSession;
using testing::SettingsFileBytes;
using testing::Stage;

// The menu after `keys` and then "0"; the screen still shows it afterwards.
void RunMenu(FrontEndSession& f, const std::string& keys) {
  // The setup question has to be answered N, as Y goes on to history. A failed ASSERT leaves this
  // helper but not the test that called it, so the caller's own checks still run.
  f.ToPrompt();
  f.TypeNow("n");
  ASSERT_EQ(f.Dispatch(Stage::PromptScreen), Stage::SetupMenu);
  f.TypeNow(keys + "0");
  ASSERT_EQ(f.Dispatch(Stage::SetupMenu), Stage::PromptScreen);
}

TEST(SetupMenu, ShowsItsChoicesAndThePresentModes) {
  FrontEndSession f;
  RunMenu(f, "");
  EXPECT_EQ(f.Text(1, 9, 21), "> > V E X T R O N < <");
  EXPECT_EQ(f.Text(2, 13, static_cast<int>(kFirstCredit.size())), kFirstCredit);
  EXPECT_EQ(f.Text(3, 9, static_cast<int>(kSecondCredit.size())), kSecondCredit);
  EXPECT_EQ(f.Text(5, 7, 25), "> MONITOR & SOUND SETUP <");
  EXPECT_EQ(f.Text(8, 1, 32), " - 1 - Set COLOR / Black & White");
  EXPECT_EQ(f.Text(10, 1, 25), " - 2 - Set SOUND ON / OFF");
  EXPECT_EQ(f.Text(12, 1, 31), " - 3 - Move SCREEN Left 1 Space");
  EXPECT_EQ(f.Text(14, 1, 32), " - 4 - Move SCREEN Right 1 Space");
  EXPECT_EQ(f.Text(16, 2, 38), "Your Choice - 1 thru 4 or 0 to Return?");
  EXPECT_EQ(f.Text(19, 1, 40), std::string(40, '*'));
  EXPECT_EQ(f.Text(25, 8, 27), "Control - JOYSTICK-Direct  ");
}

TEST(SetupMenu, MovesThePictureOneStepAPressWithinFortyToFortyFive) {
  struct Case {
    std::string keys;
    int shift;
  };
  // The shift starts at 44; 3 adds one and 4 takes one away. Each press is held to the bounds at
  // once: in "3444444443" it goes to 45, down to 40 after five presses, stays there for three
  // more, and the last 3 gives 41. Held only at the end, it would come out as 40.
  const Case cases[] = {{"3", 45},    {"33", 45},     {"333", 45},        {"4", 43}, {"44", 42},
                        {"4444", 40}, {"444444", 40}, {"3444444443", 41}, {"x9", 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FrontEndSession f;
    RunMenu(f, c.keys);
    EXPECT_EQ(f.state().horizontalShift, c.shift);
    EXPECT_EQ(f.screen().state().horizontalShift, c.shift) << "the menu is redrawn in place";
    // Kept for the next screens and handed to the game.
    f.TypeSpread("\r\r\r\r");
    f.RunUntilHandOver(Stage::PromptScreen);
    EXPECT_EQ(f.screen().state().horizontalShift, c.shift);
    EXPECT_EQ(f.Settings(), SettingsFileBytes(c.shift, 1, 3, 1, 0, 1, 0, ""));
  }
}

TEST(SetupMenu, SwitchesTheMonitorAndTheSoundBackAndForth) {
  struct Case {
    std::string keys;
    int monitorColor, soundOn;
    int foreground, background, border, colorSwitch;
    std::string monitorLine, soundLine;
  };
  // Pressing a key twice must restore the starting state, and "12" shows that the two switches do
  // not disturb each other.
  const Case cases[] = {
      {"1", 0, 1, 7, 0, 0, 0, "Monitor - BLACK & WHITE", "Sound   - ON "},
      {"11", 1, 1, 15, 5, 1, 1, "Monitor - COLOR        ", "Sound   - ON "},
      {"2", 1, 0, 15, 5, 1, 1, "Monitor - COLOR        ", "Sound   - OFF"},
      {"22", 1, 1, 15, 5, 1, 1, "Monitor - COLOR        ", "Sound   - ON "},
      {"12", 0, 0, 7, 0, 0, 0, "Monitor - BLACK & WHITE", "Sound   - OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FrontEndSession f;
    RunMenu(f, c.keys);
    EXPECT_EQ(f.state().monitorColor, c.monitorColor);
    EXPECT_EQ(f.state().soundOn, c.soundOn);
    const ScreenState& screen = f.screen().state();
    EXPECT_EQ(screen.textForeground, c.foreground);
    EXPECT_EQ(screen.textBackground, c.background);
    EXPECT_EQ(screen.border, c.border);
    EXPECT_EQ(screen.colorSwitch, c.colorSwitch);
    // Checks a character already drawn, the first of the menu's heading, and not just the current
    // colours. The background sits in the high four bits: 5 << 4 | 15 is 95 in colour, and 0 << 4
    // | 7 is 7 in black and white.
    EXPECT_EQ(f.screen().Cell(5, 7).attribute, c.background << 4 | c.foreground);
    EXPECT_EQ(f.Text(23, 8, 23), c.monitorLine);
    EXPECT_EQ(f.Text(24, 8, 13), c.soundLine);
    // The game is handed both switches as they were left.
    f.TypeSpread("\r\r\r\r");
    f.RunUntilHandOver(Stage::PromptScreen);
    EXPECT_EQ(f.Settings(), SettingsFileBytes(44, c.monitorColor, 3, c.soundOn, 0, 1, 0, ""));
  }
}

TEST(SetupMenu, ABlackAndWhiteMonitorSwitchesColourOffOnTheTitleAndInTheGame) {
  FrontEndSession f;
  RunMenu(f, "1");
  f.TypeSpread("\r\r\r\r");
  f.RunUntilHandOver(Stage::PromptScreen);
  EXPECT_EQ(f.Settings(), SettingsFileBytes(44, 0, 3, 1, 0, 1, 0, ""));

  // A time-out back at the title: its graphics screen has colour off.
  FrontEndSession g;
  RunMenu(g, "1");
  // No key follows the menu, so the history question times out and leads to the title.
  EXPECT_EQ(g.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  EXPECT_EQ(g.Dispatch(Stage::TitleEntry), Stage::TitleAnimation);
  EXPECT_TRUE(g.screen().InGraphics());
  // The switch works the other way round in graphics: 1 turns colour off here, while on the text
  // screens 1 goes with colour and 0 with black and white.
  EXPECT_EQ(g.screen().state().colorSwitch, 1);
}

}  // namespace
}  // namespace vextron
