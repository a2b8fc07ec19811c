/*
 * Checks how PrintText lays out strings, integers and zones, when it starts a new row, and when it
 * scrolls. Layout cases are data: each PrintCase carries its own print calls, and the one
 * parameterised test prepares the width, runs them and compares rows and cursor. The plain tests
 * after the tables cover scrolling with and without the key line, overwriting of graphics cells,
 * and text attributes. Rows and columns count from 1, while pixels count from 0, so text row r
 * starts at pixel line (r - 1) * 8.
 */
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/screen/screen_fixture.h"

namespace vextron::testing {
namespace {

struct PrintCase {
  const char* name;
  int width;  // 40 graphics, 80 text
  std::function<void(Screen&)> print;
  // Only the listed rows are compared, and only as far as their text reaches. Trailing blanks must
  // be written out to be checked, and an empty list leaves just the cursor to be tested.
  std::vector<std::pair<int, std::string>> rows;  // row -> text from column 1
  int cursorRow, cursorColumn;
};

// Joins the screen fixture with a parameter, so each case starts on a new screen with the key line
// hidden.
class PrintTest : public ScreenTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintTest, PrintsWhereTheCursorSays) {
  const PrintCase& c = GetParam();
  Graphics();
  // The 80-column cases need text mode, because graphics has 40 columns. Leaving graphics keeps
  // 40, so the width has to be set after the mode.
  if (c.width == 80) {
    screen.SetScreenMode(0, 1);
    screen.SetTextWidth(80);
  }
  c.print(screen);
  for (const auto& [row, text] : c.rows) {
    EXPECT_EQ(screen.TextAt(row, 1, static_cast<int>(text.size())), text) << "row " << row;
  }
  EXPECT_EQ(screen.state().cursorRow, c.cursorRow);
  EXPECT_EQ(screen.state().cursorColumn, c.cursorColumn);
}

// A full blank row of 40 columns, used to show that an item which moved down left nothing behind
// on the row it started from.
const std::string k40(40, ' ');

// Builds the test name that GoogleTest shows, which may hold only letters, digits and underscores
// and must be unique in the suite. Other characters become underscores, so two case names that
// differ only in punctuation would collide.
std::string CaseName(const ::testing::TestParamInfo<PrintCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold.
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Items, PrintTest,
    ::testing::Values(
        PrintCase{"zero fills three cells",
                  40,
                  [](Screen& s) {
                    // A number that is not negative prints as blank, digits, blank. The bracket
                    // takes column 1, the zero columns 2 to 4 and the closing bracket 5, so the
                    // cursor ends at 6.
                    s.PrintText({"[", 0, "]"}, PrintEnd::Stay);
                  },
                  {{1, "[ 0 ]"}},
                  1,
                  6},
        PrintCase{"negative and positive print forms",
                  40,
                  [](Screen& s) {
                    // A minus sign takes the place of the leading blank. The items need 4, 3 and 7
                    // cells, 14 in all, which puts the cursor at 15.
                    s.PrintText({-12, 7, 32767}, PrintEnd::Stay);
                  },
                  {{1, "-12  7  32767 "}},
                  1,
                  15},
        PrintCase{"adjacent strings and a new line",
                  40,
                  [](Screen& s) {
                    s.PrintText({"AB", "CD"});
                  },
                  {{1, "ABCD"}},
                  2,
                  1},
        PrintCase{"next zone goes to column 15",
                  40,
                  [](Screen& s) {
                    // Zones are 14 columns wide and start at 1, 15, 29 and so on. B therefore
                    // lands in column 15.
                    s.PrintText({"A", NextZone{}, "B"}, PrintEnd::Stay);
                  },
                  {{1, "A             B"}},
                  1,
                  16},
        PrintCase{"next zone as the ending",
                  40,
                  [](Screen& s) { s.PrintText({"A"}, PrintEnd::NextZone); },
                  {},
                  1,
                  15},
        PrintCase{"the third zone of 40 columns has no room: new row",
                  40,
                  [](Screen& s) {
                    // A zone is used only if all of it fits. The third would cover columns 29 to
                    // 42, past the edge at 40, so C goes to column 1 of the next row.
                    s.PrintText({"A", NextZone{}, "B", NextZone{}, "C"}, PrintEnd::Stay);
                  },
                  {{1, "A             B" + std::string(25, ' ')}, {2, "C"}},
                  2,
                  2},
        PrintCase{"eighty columns have five whole zones",
                  80,
                  [](Screen& s) {
                    // The fifth zone covers columns 57 to 70. A sixth would run from 71 to 84, so
                    // the 6 moves to row 2.
                    s.PrintText({"1", NextZone{}, "2", NextZone{}, "3", NextZone{}, "4", NextZone{},
                                 "5", NextZone{}, "6"},
                                PrintEnd::Stay);
                  },
                  {{1, "1             2             3             4             5"}, {2, "6"}},
                  2,
                  2},
        PrintCase{"zone from mid-zone counts the blanks",
                  40,
                  [](Screen& s) {
                    // X fills column 10 and leaves the cursor at 11, so four blanks lead to column
                    // 15. Zones are counted from the row's start, not from where printing began.
                    s.LocateText(1, 10);
                    s.PrintText({"X"}, PrintEnd::NextZone);
                  },
                  {},
                  1,
                  15}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Wrapping, PrintTest,
                         ::testing::Values(PrintCase{"a string that does not fit starts a new row",
                                                     40,
                                                     [](Screen& s) {
                                                       // Columns 38 to 40 offer three cells for four
                                                       // characters. The item is not split but moves to the
                                                       // next row whole.
                                                       s.LocateText(1, 38);
                                                       s.PrintText({"ABCD"}, PrintEnd::Stay);
                                                     },
                                                     {{1, k40}, {2, "ABCD"}},
                                                     2,
                                                     5},
                                           PrintCase{"an integer counts its trailing blank",
                                                     40,
                                                     [](Screen& s) {
                                                       // The number 12 needs four cells with its blanks.
                                                       // Counting only the blank and digits would wrongly
                                                       // let it stay in the three that are left.
                                                       s.LocateText(1, 38);
                                                       s.PrintText({12}, PrintEnd::Stay);
                                                     },
                                                     {{1, k40}, {2, " 12 "}},
                                                     2,
                                                     5},
                                           PrintCase{"an integer that just fits ends the row",
                                                     40,
                                                     [](Screen& s) {
                                                       // Columns 37 to 40 are just enough for four cells.
                                                       // Filling the last one moves the cursor to row 2 at
                                                       // once, even though the ending is Stay.
                                                       s.LocateText(1, 37);
                                                       s.PrintText({12}, PrintEnd::Stay);
                                                     },
                                                     {{1, std::string(36, ' ') + " 12 "}},
                                                     2,
                                                     1},
                                           PrintCase{"from column 1 a long item runs on",
                                                     40,
                                                     [](Screen& s) {
                                                       // No row could hold 43 characters, and the cursor is
                                                       // already at column 1, so moving down first would
                                                       // gain nothing. Forty go on row 1 and three on row
                                                       // 2.
                                                       s.PrintText({std::string(43, 'Q')},
                                                                   PrintEnd::Stay);
                                                     },
                                                     {{1, std::string(40, 'Q')}, {2, "QQQ "}},
                                                     2,
                                                     4},
                                           PrintCase{"the last column moves to the next row",
                                                     40,
                                                     [](Screen& s) {
                                                       s.LocateText(3, 40);
                                                       s.PrintText({"Z"}, PrintEnd::Stay);
                                                     },
                                                     {{3, std::string(39, ' ') + "Z"}},
                                                     4,
                                                     1},
                                           PrintCase{"eighty columns wrap at 80",
                                                     80,
                                                     [](Screen& s) {
                                                       s.LocateText(5, 78);
                                                       s.PrintText({"ABCD"}, PrintEnd::Stay);
                                                     },
                                                     {{5, std::string(80, ' ')}, {6, "ABCD"}},
                                                     6,
                                                     5},
                                           PrintCase{"Level at row 25 and a number does not scroll",
                                                     40,
                                                     [](Screen& s) {
                                                       s.LocateText(1, 1);
                                                       s.PrintText({"TOP"}, PrintEnd::Stay);
                                                       // Level fills columns 2 to 6 and the number 7 to 9,
                                                       // so the last column is never reached. TOP still
                                                       // being in row 1 shows that nothing scrolled.
                                                       s.LocateText(25, 2);
                                                       s.PrintText({"Level"}, PrintEnd::Stay);
                                                       s.PrintText({3}, PrintEnd::Stay);
                                                     },
                                                     {{1, "TOP"}, {25, " Level 3 "}},
                                                     25,
                                                     10}),
                         CaseName);

// Scrolling moves the picture up one text row; the key line's row stays put.
TEST_F(ScreenTest, PrintingBelowTheLastRowScrollsTextAndGraphics) {
  for (int mode : {0, 1}) {
    for (bool keyLine : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << (mode ? "graphics" : "text") << (keyLine ? ", key line" : ""));
      MachineClock ownClock;
      Screen s(ownClock);
      s.SetKeyLineShown(false);
      // For text this repeats the starting mode, so that half of the test runs in 80 columns and
      // the graphics half in 40.
      s.SetScreenMode(mode, mode ? 0 : 1);
      s.LocateText(2, 1);
      s.PrintText({"SECOND"});
      s.LocateText(25, 1);
      // Stay is needed here: a new line from row 25 would scroll before the scroll under test.
      s.PrintText({"ROW25"}, PrintEnd::Stay);
      if (mode == 1) {
        s.SetPixel(300, 8 * 10 + 2, 1);  // a drawn pixel in text row 11
      }
      s.SetKeyLineShown(keyLine);
      const int last = keyLine ? 24 : 25;
      s.LocateText(last, 1);
      // The new line after BOTTOM forces exactly one scroll, which lifts BOTTOM to the row above
      // and leaves the last usable row blank.
      s.PrintText({"BOTTOM"});
      EXPECT_EQ(s.TextAt(1, 1, 6), "SECOND");
      EXPECT_EQ(s.TextAt(last - 1, 1, 6), "BOTTOM");
      EXPECT_EQ(s.TextAt(last, 1, 6), "      ");
      EXPECT_EQ(s.TextAt(25, 1, 5), keyLine ? "ROW25" : "     ");
      EXPECT_EQ(s.state().cursorRow, last);
      EXPECT_EQ(s.state().cursorColumn, 1);
      if (mode == 1) {
        EXPECT_EQ(s.Pixel(300, 8 * 9 + 2), 1);
        EXPECT_EQ(s.Pixel(300, 8 * 10 + 2), 0);
        for (int y = (last - 1) * 8; y < last * 8; ++y) {
          for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(s.Pixel(x, y), 0) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ScreenTest, AGraphicsCharacterOverwritesItsWholeCell) {
  Graphics();
  // Both cells start with value 2, which neither the character's foreground (3) nor its background
  // (0) uses, so a pixel left unwritten is noticed.
  FillCell(4, 6, 2);
  FillCell(4, 7, 2);
  screen.LocateText(4, 6);
  screen.PrintText({"\xDB"}, PrintEnd::Stay);
  screen.PrintText({" "}, PrintEnd::Stay);
  for (int y = 24; y < 32; ++y) {
    for (int x = 40; x < 48; ++x) EXPECT_EQ(screen.Pixel(x, y), 3);
    for (int x = 48; x < 56; ++x) EXPECT_EQ(screen.Pixel(x, y), 0);
  }
  EXPECT_EQ(screen.Pixel(39, 24), 0);
  EXPECT_EQ(screen.Pixel(56, 24), 0);
}

TEST_F(ScreenTest, TextPrintsInTheCurrentAttributeAndScrollsInIt) {
  Text40();
  screen.SetColors(15, 1);
  screen.LocateText(25, 1);
  screen.PrintText({"X"});
  EXPECT_EQ(screen.Cell(24, 1), (TextCell{'X', 0x1F}));
  // The row that scrolls in takes the current attribute, 15 on 1 or 0x1F, rather than the default
  // 0x07.
  EXPECT_EQ(screen.Cell(25, 1), (TextCell{' ', 0x1F}));
}

}  // namespace
}  // namespace vextron::testing
