// Start-up, the notice and loading, the title picture and its demonstration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/title_letters.h"
#include "services/costs.h"
#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

using testing::FrontEndSession;
using testing::Stage;

// True when the screen shows exactly the sprite's pixels in its rectangle
// (in its first `rows` rows, if given).
bool ShowsSprite(const Screen& screen, const SpriteArray& sprite, int x, int y, int rows = 0) {
  // The first entry holds the row width in bits at two bits per pixel, so half of it is the width
  // in pixels; the second is the row count. An entry of 32 means 16 pixels.
  const int width = sprite[0] / 2, height = rows > 0 ? rows : sprite[1];
  // Rows are padded to whole bytes: 10 pixels are 20 bits and take 3 bytes.
  const int rowBytes = (sprite[0] + 7) / 8;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // Rows follow each other without padding to words, so with an odd rowBytes a row can start
      // in the high byte of an entry. The two header entries are skipped with the 2 +.
      const int byteIndex = r * rowBytes + c / 4;
      const auto word = static_cast<uint16_t>(sprite[2 + byteIndex / 2]);
      // The low byte of an entry comes first on the screen. Within a byte the leftmost pixel has
      // the highest bits: in row 0, c = 5 gives byteIndex 1, the high byte of sprite[2], shifted
      // right by 4.
      const int byte = byteIndex % 2 == 0 ? word & 0xFF : word >> 8;
      const int value = (byte >> (6 - 2 * (c % 4))) & 3;
      if (screen.Pixel(x + c, y + r) != value) return false;
    }
  }
  return true;
}

// Both corners belong to the area, so x0 = x1 checks one column. Blank means colour 0, whatever
// palette is set.
bool AreaIsBlank(const Screen& screen, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (screen.Pixel(x, y) != 0) return false;
    }
  }
  return true;
}

TEST(StartUp, SetsCapsLockOnNumLockOffAndTheColourStartModeWhateverWasThere) {
  struct Case {
    bool caps, num;
    uint8_t equipment, equipmentAfter;
  };
  // In the four cases the byte afterwards is the old one with bit 0x20 cleared and the rest kept,
  // as 0x3C becomes 0x1C. The lock states cover the four combinations, so a StartUp that merely
  // toggled them would fail.
  for (const Case& c : {Case{false, true, 0x30, 0x10}, Case{true, false, 0x20, 0x00},
                        Case{false, false, 0x10, 0x10}, Case{true, true, 0x3C, 0x1C}}) {
    SCOPED_TRACE(c.equipment);
    FrontEndSession f;
    Runtime& rt = f.runtime();
    rt.keyboard().SetLocks(c.caps, c.num);
    rt.PokeByte(0, 0x410, c.equipment);
    f.TypeNow("abc");  // type-ahead is thrown away
    EXPECT_EQ(f.frontEnd.StartUp(), Stage::TitleEntry);
    EXPECT_TRUE(rt.keyboard().CapsLock());
    EXPECT_FALSE(rt.keyboard().NumLock());
    EXPECT_EQ(rt.PeekByte(0, 0x410), c.equipmentAfter);
    EXPECT_EQ(rt.keyboard().ReadKey(), "");
    EXPECT_FALSE(f.screen().state().keyLineShown);
  }
}

TEST(StartUp, SetsTheDefaultsAndTheModeTables) {
  FrontEndSession f;
  f.frontEnd.StartUp();
  const FrontEndState& s = f.state();
  EXPECT_EQ(s.dataLoaded, 0);
  EXPECT_EQ(s.soundOn, 1);
  EXPECT_EQ(s.horizontalShift, 44);
  EXPECT_EQ(s.monitorColor, 1);
  EXPECT_EQ(s.controlMode, 3);
  // Equal lengths within each table's use: a shorter line overwrites a longer one.
  EXPECT_EQ(s.controlLine[1], "Control - KEYBOARD          ");
  EXPECT_EQ(s.controlLine[2], "Control - JOYSTICK-Momentum");
  EXPECT_EQ(s.controlLine[3], "Control - JOYSTICK-Direct  ");
  EXPECT_EQ(s.modeName[1], "KEYBOARD");
  EXPECT_EQ(s.modeName[2], "JOYSTICK-Momentum");
  EXPECT_EQ(s.modeName[3], "JOYSTICK-Direct");
}

TEST(Notice, ShowsItsLinesAndWaitsForEnterOnTheGraphicsScreen) {
  FrontEndSession f;
  f.frontEnd.StartUp();
  f.RunStalled(Stage::TitleEntry);  // no Enter: still on the notice
  ASSERT_TRUE(f.screen().InGraphics());
  EXPECT_EQ(f.Text(1, 9, 21), "> > V E X T R O N < <");
  EXPECT_EQ(f.Text(3, 13, static_cast<int>(kFirstCredit.size())), kFirstCredit);
  EXPECT_EQ(f.Text(5, 9, static_cast<int>(kSecondCredit.size())), kSecondCredit);
  const std::string blankRow(40, ' ');
  // These rows must be blank over the full 40 columns, so a line that grows or moves by a row is
  // caught here.
  for (int row : {2, 4, 6, 9, 16, 18}) EXPECT_EQ(f.Text(row, 1, 40), blankRow) << row;
  for (int row : {7, 8, 10, 11, 12, 13, 14, 15}) {
    const std::string text = f.Text(row, 1, 40);
    EXPECT_NE(text, blankRow) << row;
    EXPECT_EQ(text.back(), ' ') << row << ": a full row would wrap";
  }
  EXPECT_EQ(f.Text(17, 1, 22), "Hit C/R to Continue.? ");
  // The flag is still 0 while the notice waits: loading must not begin before Enter.
  EXPECT_EQ(f.state().dataLoaded, 0);
}

TEST(Notice, ShowsTheLoadingLineOverTheNoticeWhileTheSpritesAreRead) {
  FrontEndSession f;
  f.frontEnd.StartUp();
  // Enter after one second; the window closes 0.2 s later, inside the loading.
  f.session.platform.TypeAt(f.now() + 1'000'000, "\r");
  f.RunStalled(Stage::TitleEntry, 1'200'000);
  EXPECT_EQ(f.Text(11, 8, 23), "LOADING, PLEASE STANDBY");
  EXPECT_NE(f.Text(7, 1, 40), std::string(40, ' ')) << "the notice stays under it";
  // The flag is already 1 while the loading line is still on the screen, so it does not mean that
  // the title has been drawn.
  EXPECT_EQ(f.state().dataLoaded, 1);
}

TEST(TitleEntry, DrawsTheWordTheCreditsTheFramesAndThePrompt) {
  FrontEndSession f;
  f.ToTitle();
  const Screen& screen = f.screen();
  EXPECT_EQ(screen.state().background, 0);
  EXPECT_EQ(screen.state().palette, 1);
  EXPECT_EQ(screen.state().colorSwitch, 0);
  EXPECT_EQ(screen.state().horizontalShift, 44);

  // Seven outline letters in colour 2, each in its 32 x 32 box from y = 9.
  constexpr int kLetterX[] = {40, 75, 110, 145, 180, 215, 250};
  int perLetter[7] = {};
  // The scan covers the 48 pixel rows above text row 7, where the credits begin. A stray pixel
  // here fails the test, even one in the right colour.
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int value = screen.Pixel(x, y);
      if (value == 0) continue;
      ASSERT_EQ(value, 2) << x << "," << y;
      // The boxes start 35 apart and are 32 wide, which leaves gaps of three columns: x = 73 lies
      // between 40..71 and 75..106 and finds no box.
      const int* box = std::find_if(std::begin(kLetterX), std::end(kLetterX),
                                    [&](int left) { return x >= left && x < left + 32; });
      // This has to stop the test before the count below, because the end pointer would index
      // perLetter[7], one past the array.
      ASSERT_NE(box, std::end(kLetterX)) << x << "," << y;
      ASSERT_GE(y, 9);
      ASSERT_LE(y, 40);
      ++perLetter[box - kLetterX];
    }
  }
  for (int letter = 0; letter < 7; ++letter) {
    // The bound is a minimum that shows each letter is there in substance; its exact shape is left
    // to the outline test on kTitleLetters.
    EXPECT_GE(perLetter[letter], 80) << letter;
    EXPECT_EQ(screen.Pixel(kLetterX[letter], 10), 2) << "the pen's first point is on the outline";
  }

  EXPECT_EQ(f.Text(7, 12, static_cast<int>(kFirstCredit.size())), kFirstCredit);
  EXPECT_EQ(f.Text(9, 2, static_cast<int>(kSecondCredit.size())), kSecondCredit);
  EXPECT_EQ(f.Text(11, 9, 23), "Press Any Key to Start ");

  struct Point {
    int x, y, value;
  };
  // The outer frame has colour 3 at the edges 0, 319, 100 and 199. The inner one has colour 2 and
  // lies three pixels further in, at 3, 316, 103 and 196. The last two points lie in the gap
  // between them, which must stay blank.
  for (const Point& p :
       {Point{0, 100, 3}, Point{160, 100, 3}, Point{319, 100, 3}, Point{319, 150, 3},
        Point{319, 199, 3}, Point{160, 199, 3}, Point{0, 150, 3}, Point{3, 103, 2},
        Point{160, 103, 2}, Point{316, 150, 2}, Point{316, 196, 2}, Point{100, 196, 2},
        Point{3, 150, 2}, Point{1, 101, 0}, Point{2, 150, 0}}) {
    EXPECT_EQ(screen.Pixel(p.x, p.y), p.value) << p.x << "," << p.y;
  }
  // The first mover was shown and taken away again.
  EXPECT_TRUE(AreaIsBlank(screen, 4, 149, 30, 170));
  EXPECT_EQ(f.state().dataLoaded, 1);
  EXPECT_EQ(f.state().sprites[kBonusSpriteB].size(), 101u);
}

TEST(TitleEntry, ThrowsAwayOneKeyTypedWhileTheTitleIsDrawn) {
  FrontEndSession f;
  f.frontEnd.StartUp();
  // This Enter answers the notice; without it the stage would not get as far as the title.
  f.TypeNow("\r");
  // The time must fall after the loading and before the end of the drawing, so it has to be
  // adjusted if either changes its length.
  f.session.platform.TypeAt(f.now() + 1'600'000, "x");  // after the loading
  EXPECT_EQ(f.Dispatch(Stage::TitleEntry), Stage::TitleAnimation);
  EXPECT_EQ(f.runtime().keyboard().ReadKey(), "");
}

// Runs the demonstration with a key typed `keyAfter` micros after it
// starts; the emulated time it took until it left for the prompts.
int64_t DemonstrationLength(FrontEndSession& f, int64_t keyAfter) {
  const int64_t start = f.now();
  // The key is scheduled before the dispatch, because the dispatch returns only once the
  // demonstration has found it. The session must already be at the title.
  f.session.platform.TypeAt(start + keyAfter, " ");
  EXPECT_EQ(f.Dispatch(Stage::TitleAnimation), Stage::PromptScreen);
  return f.now() - start;
}

TEST(TitleAnimation, LooksAtTheKeyboardOnlyAtTheEndOfAPass) {
  FrontEndSession first;
  first.ToTitle();
  // A key that is there from the start still lets one whole pass run, so this measures the length
  // of a pass.
  const int64_t pass = DemonstrationLength(first, 0);
  RecordProperty("pass_millis", static_cast<int>(pass / 1000));
  // Leaving after the first pass keeps the flag at 0; the session below that goes on to another
  // pass ends with 1.
  EXPECT_EQ(first.state().titleSpritesShown, 0);

  FrontEndSession midPass;
  midPass.ToTitle();
  // Exact equality is meant: a look at the keyboard in mid-pass would end the demonstration
  // sooner.
  EXPECT_EQ(DemonstrationLength(midPass, pass / 2), pass);

  FrontEndSession nextPass;
  nextPass.ToTitle();
  // One microsecond too late for the first look, the key has to wait for a later one. The bound is
  // one and a half passes, not two, since a repeated pass need not take as long as the first.
  EXPECT_GT(DemonstrationLength(nextPass, pass + 1), pass + pass / 2);
  EXPECT_EQ(nextPass.state().titleSpritesShown, 1);
}

TEST(TitleAnimation, DrawsTheStillSpritesOnceAndTheMoversAndLabelsEveryPass) {
  FrontEndSession once;
  once.ToTitle();
  const int64_t firstPass = DemonstrationLength(once, 0);
  // The same picture is expected after each number of passes: still sprites must survive the later
  // passes, and movers must leave no traces. For 3 passes the key comes after 2.5 first-pass
  // lengths, and the run must last longer than 2.
  for (const int64_t passes : {1, 2, 3}) {
    SCOPED_TRACE(passes);
    FrontEndSession f;
    f.ToTitle();
    // The key comes half-way through the last pass.
    EXPECT_GT(DemonstrationLength(f, (passes - 1) * firstPass + firstPass / 2),
              (passes - 1) * firstPass);
    const Screen& screen = f.screen();
    const SpriteSet& sprites = f.state().sprites;
    // ShowsSprite compares pixels of colour 0 too, so remains of a label or shot inside the
    // rectangle also fail.
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind4Sprite], 6, 105));
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind3Sprite], 291, 105));
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind5Sprite], 4, 171));
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind7Sprite], 291, 175));
    // The movers end each pass firing where they stopped, above the erased shots.
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind1FireSprite], 94, 150, 10));
    // Just the first 15 rows, y 150 to 164, are compared here.
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind2FireSprite], 202, 150, 15));
    EXPECT_TRUE(ShowsSprite(screen, sprites[kKind6Sprite], 145, 151, 9));
    // Their shots are gone again.
    EXPECT_TRUE(AreaIsBlank(screen, 101, 170, 102, 194));
    EXPECT_TRUE(AreaIsBlank(screen, 211, 170, 212, 194));
    EXPECT_TRUE(AreaIsBlank(screen, 154, 170, 156, 195));
    struct Label {
      int row, column;
      std::string_view text;
    };
    for (const Label& l :
         {Label{20, 9, "20"}, Label{15, 5, "100"}, Label{20, 30, "30"}, Label{15, 34, "60"},
          Label{18, 19, "50"}, Label{23, 5, "50"}, Label{23, 34, "50"}}) {
      EXPECT_EQ(f.Text(l.row, l.column, static_cast<int>(l.text.size())), l.text) << l.row;
    }
  }
}

TEST(TitleAnimation, PlaysItsShotsOnlyWithTheSoundOnAndPausesInstead) {
  int64_t length[2] = {};
  for (const int soundOn : {0, 1}) {
    SCOPED_TRACE(soundOn);
    FrontEndSession f;
    f.ToTitle();
    f.state().soundOn = soundOn;
    // Sounds captured on the way to the title must not count as the demonstration's.
    f.session.platform.ClearSamples();
    length[soundOn] = DemonstrationLength(f, 0);
    const std::vector<float>& samples = f.session.platform.samples();
    const bool heard =
        std::any_of(samples.begin(), samples.end(), [](float v) { return std::fabs(v) > 0.01f; });
    EXPECT_EQ(heard, soundOn == 1);
  }
  // Twice a short pause stands for a one-tick tone and the wait of 1000 after it.
  EXPECT_EQ(length[0] - length[1], 2 * (2000 - 1000) * costs::kWaitCount - 5 * costs::kPlayTone);
}

// Each letter is a string of DRAW commands, replayed here by moving a pen from (0, 0). BR5D3R2U3L2
// starts its outline at (5, 0), goes through (5, 3), (7, 3) and (7, 0), and ends at (5, 0), so it
// is closed.
TEST(TitleLetters, AreClosedOutlinesInsideTheLettersSquare) {
  for (std::string_view letter : kTitleLetters) {
    SCOPED_TRACE(letter);
    int x = 0, y = 0, startX = 0, startY = 0;
    bool blank = false, drawn = false;
    for (size_t i = 0; i < letter.size();) {
      const char command = letter[i++];
      if (command == 'B') {
        // A blank move starts the next outline: the last one must be closed.
        if (drawn) {
          EXPECT_TRUE(x == startX && y == startY) << "open at " << x << "," << y;
        }
        blank = true;
        drawn = false;
        // B takes no number; it changes the move that follows it.
        continue;
      }
      size_t end = i;
      while (end < letter.size() && letter[end] >= '0' && letter[end] <= '9') ++end;
      // A command without digits makes stoi throw, which fails the test.
      const int n = std::stoi(std::string(letter.substr(i, end - i)));
      i = end;
      const auto has = [command](std::string_view set) {
        return set.find(command) != std::string_view::npos;
      };
      // E, F, G and H are diagonals and change both coordinates by n: F5 adds 5 to x and y, H3
      // takes 3 from both.
      const int dx = has("RFE") ? n : has("LGH") ? -n : 0;
      const int dy = has("DFG") ? n : has("UEH") ? -n : 0;
      // An unknown letter leaves both steps at 0, as does a length of 0, so either stops the test
      // here.
      ASSERT_TRUE(dx != 0 || dy != 0) << command;
      x += dx;
      y += dy;
      // Checking the end points is enough: a straight move between two points of the square stays
      // inside it.
      ASSERT_TRUE(x >= 0 && x <= 30 && y >= 0 && y <= 30) << x << "," << y;
      if (blank) {
        startX = x;
        startY = y;
      } else {
        drawn = true;
      }
      // A blank applies to one move, so the pen is down again for the next.
      blank = false;
    }
    // No blank move follows the last outline, so the check in the loop misses it.
    EXPECT_TRUE(x == startX && y == startY) << "open at " << x << "," << y;
  }
}

// The platform names its system in the first credit line's first five
// characters; the line keeps its width and place.
TEST(Credits, NameThePlatformsSystemInTheLinesOwnWidth) {
  // The name is padded or cut to five characters: Web gets two blanks, Windows loses its last two
  // letters. The line thus stays 17 characters long.
  const struct {
    std::string_view system, line;
  } cases[] = {
      {"Linux", "Linux Version 1.0"},
      {"HTML5", "HTML5 Version 1.0"},
      {"Web", "Web   Version 1.0"},
      {"Windows", "Windo Version 1.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstCredit(c.system), c.line) << c.system;

  FrontEndSession f;
  f.session.platform.SetSystemName("HTML5");
  f.frontEnd.StartUp();
  f.RunStalled(Stage::TitleEntry);
  // 12 blanks, 17 characters and 11 blanks fill the 40 columns, so the line starts in column 13
  // whatever the system's name.
  EXPECT_EQ(f.Text(3, 1, 40), std::string(12, ' ') + "HTML5 Version 1.0" + std::string(11, ' '));
}

}  // namespace
}  // namespace vextron
