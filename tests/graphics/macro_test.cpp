// The drawing macro: strokes, numbers, prefixes, colours and malformed text.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "services/costs.h"
#include "services/errors.h"
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

// Runs macro strings and compares the lit pixels, final pen, colour, cost or error with expected
// values. Most tests first place the pen with PlotPoint, since a macro draws from wherever the pen
// was left and in the drawing colour of the last call. Expected pictures are built from filled
// rectangles or from offsets relative to the starting point. Malformed strings are expected to
// throw but to keep the strokes drawn before the fault.
Points Span(int x1, int y1, int x2, int y2) {
  Points points;
  for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) points.insert({x, y});
  }
  return points;
}

// Parts may overlap: a pixel shared by two strokes, such as a corner, counts once in the set.
Points Union(std::initializer_list<Points> parts) {
  Points all;
  for (const Points& p : parts) all.insert(p.begin(), p.end());
  return all;
}

TEST_F(GraphicsTest, MacroDrawsTheThermometerTube) {
  graphics.PlotPoint(298, 154, 3);
  // The pen goes from (298,154) up to y 24, right to 299, down to 149, right to 303, up to 24,
  // right to 304 and down to 154.
  graphics.RunDrawMacro("C2U130R1D125R4U125R1D130");
  EXPECT_EQ(Lit(),
            Union({Span(298, 154, 298, 24), Span(299, 24, 299, 149), Span(300, 149, 303, 149),
                   Span(303, 24, 303, 149), Span(304, 24, 304, 154)}));
  // The starting pixel was plotted in 3; it turns 2 because a stroke also sets the pixel it starts
  // from.
  EXPECT_EQ(screen.Pixel(298, 154), 2);
  EXPECT_EQ(screen.state().pen.x, 304);
  EXPECT_EQ(screen.state().pen.y, 154);
  EXPECT_EQ(screen.state().drawingColour, 2);
}

struct MacroCase {
  const char* text;
  Points pixels;  // offsets from the start at (100, 100)
  Point pen;      // offset of the final pen
};

// A stroke of count n sets n + 1 pixels, both ends included, so U0 still sets one. B blanks a
// single stroke: in BR1BD1R1 the pen moves unseen to (1,1) and R1 then draws. A negative count
// reverses the direction, so U-2 goes down.
const MacroCase kMacros[] = {
    {"R2", {{0, 0}, {1, 0}, {2, 0}}, {2, 0}},
    {"U0", {{0, 0}}, {0, 0}},
    {"RD", {{0, 0}, {1, 0}, {1, 1}}, {1, 1}},  // a count of 1 each
    {"R2D", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {2, 1}},
    {"BR5D2", {{5, 0}, {5, 1}, {5, 2}}, {5, 2}},
    {"B", {}, {0, 0}},
    {"BC1R2", {}, {2, 0}},  // a colour command does not use up the prefix
    {"BR1BD1R1", {{1, 1}, {2, 1}}, {2, 1}},
    {"U-2", {{0, 0}, {0, 1}, {0, 2}}, {0, 2}},
    {"R+2", {{0, 0}, {1, 0}, {2, 0}}, {2, 0}},
    {"L-0", {{0, 0}}, {0, 0}},
    {"E2", {{0, 0}, {1, -1}, {2, -2}}, {2, -2}},
    {"F1G1H1", {{0, 0}, {1, 1}, {0, 2}, {-1, 1}}, {-1, 1}},
    {" R2 ; D1;;L1 ", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}}, {1, 1}},
    {"R 2", {{0, 0}, {1, 0}, {2, 0}}, {2, 0}},
    {"R00002", {{0, 0}, {1, 0}, {2, 0}}, {2, 0}},
    {"", {}, {0, 0}},
};

TEST_F(GraphicsTest, MacroStrokesAndNumbers) {
  for (const MacroCase& c : kMacros) {
    screen.ClearScreen();
    // Plotting in 0 places the pen without lighting a pixel. It also makes 0 the drawing colour,
    // so the next line must set 1, or macros without a C command would draw strokes that Lit()
    // cannot see.
    graphics.PlotPoint(100, 100, 0);
    screen.mutableState().drawingColour = 1;
    graphics.RunDrawMacro(c.text);
    EXPECT_EQ(Offset(Lit(), -100, -100), c.pixels) << '"' << c.text << '"';
    EXPECT_EQ(screen.state().pen.x - 100, c.pen.first) << '"' << c.text << '"';
    EXPECT_EQ(screen.state().pen.y - 100, c.pen.second) << '"' << c.text << '"';
  }
}

TEST_F(GraphicsTest, MacroScaleTick) {
  graphics.PlotPoint(306, 29, 3);
  graphics.RunDrawMacro("C3R2");
  EXPECT_EQ(Lit(), Span(306, 29, 308, 29));
  EXPECT_EQ(screen.state().pen.x, 308);
  EXPECT_EQ(screen.state().pen.y, 29);
}

TEST_F(GraphicsTest, MacroWithoutAColourUsesTheLastDrawingColour) {
  graphics.PlotPoint(10, 10, 2);
  graphics.RunDrawMacro("R3");
  EXPECT_EQ(Grid(10, 10, 14, 10), "2222.\n");
  // The circle leaves its centre as the pen and 1 as the drawing colour, and the next macro relies
  // on both.
  graphics.DrawCircle(50, 50, 3, 1);
  graphics.RunDrawMacro("R3");  // from the circle's centre
  EXPECT_EQ(Grid(50, 50, 53, 50), "1111\n");
  graphics.RunDrawMacro("C0L1");  // erases the joint and one more
  EXPECT_EQ(Grid(50, 50, 53, 50), "11..\n");
  EXPECT_EQ(screen.state().drawingColour, 0);
}

TEST_F(GraphicsTest, MacroStrokesClampWhileThePenFollowsTheTarget) {
  graphics.PlotPoint(315, 50, 3);
  // R10 puts the pen at x 325 though the stroke stops at 319, and D2 is drawn in the edge column.
  // L10 counts from 325 and so ends at 315; a pen clamped to 319 would have ended at 309.
  graphics.RunDrawMacro("R10D2L10");
  EXPECT_EQ(Lit(), Union({Span(315, 50, 319, 50), Span(319, 51, 319, 52), Span(315, 52, 319, 52)}));
  EXPECT_EQ(screen.state().pen.x, 315);
  // A count-0 stroke off the screen sets the clamped pixel, as any stroke.
  screen.ClearScreen();
  graphics.PlotPoint(-4, 10, 3);
  graphics.RunDrawMacro("U0");
  EXPECT_EQ(Lit(), (Points{{0, 10}}));
}

// The side panel's lettering: each stays in its stated rows.
struct PanelWord {
  int x, y, colour;
  const char* text;
  int top, bottom;
};

// The top row need not be the starting row. In the third word E1 climbs from y 146 to 145, BL3
// returns unseen to (311,146), D5 reaches 151 and F1 reaches 152, giving rows 145 to 152.
const PanelWord kPanelWords[] = {
    {298, 186, 3, "C3U7R2F1D1G1L1D1F3BR2U5E2F2D1L4R4D4BR4U5H2F2E2", 179, 186},
    {296, 189, 3, "C3D7U4R3U3D7BR5L3U4R2L2U3R3BD7BR2U5E2F2D1L4R4D4BR4U7L2R4", 189, 196},
    {311, 146, 3, "C3E1R1F1BL3D5F1R1E1", 145, 152},
    {311, 112, 1, "C1U7F2D1U1E2D7", 105, 112},
    {311, 65, 2, "C2D7U4R3U3D7", 65, 72},
    {311, 32, 3, "C3U7R2F1D1G1L1D1R1F1D1G1L2", 25, 32},
};

TEST_F(GraphicsTest, SidePanelWordsDrawInTheirRowsInEitherCase) {
  for (const PanelWord& w : kPanelWords) {
    std::string lower = w.text;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    std::array<uint8_t, kScreenWidth * kScreenHeight> upperPicture{};
    // The upper-case text must come first: its picture is stored and the lower-case pass is
    // compared with it.
    for (const std::string& text : {std::string(w.text), lower}) {
      screen.ClearScreen();
      graphics.PlotPoint(w.x, w.y, w.colour);
      graphics.RunDrawMacro(text);
      // These starting values lie outside the screen, so a macro that draws nothing fails both row
      // checks.
      int top = kScreenHeight, bottom = -1;
      for (auto [x, y] : Lit()) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_EQ(screen.Pixel(x, y), w.colour) << text;
      }
      EXPECT_EQ(top, w.top) << text;
      EXPECT_EQ(bottom, w.bottom) << text;
      if (text == w.text) {
        upperPicture = screen.Pixels();
      } else {
        EXPECT_TRUE(screen.Pixels() == upperPicture) << text;
      }
    }
  }
}

TEST_F(GraphicsTest, MacroCostsPerCommandPlusItsStrokes) {
  graphics.PlotPoint(100, 100);
  // C and R are two commands, and R2 is one line of three pixels.
  EXPECT_EQ(CostOf([&] { graphics.RunDrawMacro("C3R2"); }),
            2 * costs::kDrawMacroPerCommand + costs::kDrawLineBase + 3 * costs::kDrawLinePerPixel);
  // B and R are charged separately, the blank move costs no line, and the spaces and semicolon are
  // free.
  EXPECT_EQ(CostOf([&] { graphics.RunDrawMacro("BR5 ; "); }), 2 * costs::kDrawMacroPerCommand);
}

struct BadMacro {
  const char* text;
  Points drawnBefore;  // offsets from (100, 100) of the strokes kept
};

// Text is not checked in advance: R2Q1 keeps the three pixels of R2 before Q stops it. R40000
// would take the pen to 100 + 40000 = 40100, past 32767, and is reported as an illegal call,
// whereas PlotPoint reports Overflow for such a coordinate.
const BadMacro kBadMacros[] = {
    {"Z", {}},
    {"R2Q1", {{0, 0}, {1, 0}, {2, 0}}},
    {"M10,10", {}},
    {"A1", {}},
    {"S4", {}},
    {"NR2", {}},
    {"TA90", {}},
    {"XA$", {}},
    {"P1,3", {}},
    {"5", {}},
    {"R1,", {{0, 0}, {1, 0}}},
    {"\tR1", {}},
    {"{R1", {}},  // folds to '['
    {"C", {}},
    {"CR1", {}},
    {"C4", {}},
    {"C-1", {}},
    {"c3r1c", {{0, 0}, {1, 0}}},
    {"R123456", {}},
    {"U-", {}},
    {"U+D", {}},
    {"R40000", {}},  // the pen would leave the 16-bit range
};

TEST_F(GraphicsTest, MalformedMacrosStopAtTheOffendingCommand) {
  for (const BadMacro& c : kBadMacros) {
    screen.ClearScreen();
    graphics.PlotPoint(100, 100, 0);
    // Set after the plot in 0, so that strokes kept from a failing macro are visible to Lit().
    screen.mutableState().drawingColour = 3;
    try {
      graphics.RunDrawMacro(c.text);
      ADD_FAILURE() << '"' << c.text << "\" accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall) << '"' << c.text << '"';
    }
    EXPECT_EQ(Offset(Lit(), -100, -100), c.drawnBefore) << '"' << c.text << '"';
  }
  // Five digits are accepted.
  graphics.PlotPoint(100, 100, 0);
  // The pen passes through x 10100, far off the screen but within 16 bits, and returns without
  // loss.
  graphics.RunDrawMacro("BR10000L10000");
  EXPECT_EQ(screen.state().pen.x, 100);
}

}  // namespace
}  // namespace vextron
