/*
 * Checks the 8 by 8 glyph bitmaps from two sides. The fixture tests print or paint cells on the
 * graphics screen and read them back as text, so a glyph has to be recognised from its pixels. The
 * plain tests look straight into the bitmap table through two small bit helpers and need no
 * screen.
 */
#include <set>
#include <string>

#include "tests/screen/screen_fixture.h"

namespace vextron::testing {
namespace {

// Each row is one byte with its top bit leftmost, so x = 3 tests 0x10. Nothing is range-checked: x
// and y must stay within 0 to 7.
bool Lit(int code, int x, int y) { return (kGlyphs[code][y] & (0x80 >> x)) != 0; }

int LitCount(int code) {
  int count = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) count += Lit(code, x, y);
  }
  return count;
}

TEST_F(ScreenTest, EveryPrintableCharacterReadsBackFromTheGraphicsScreen) {
  Graphics();
  std::string all;
  for (int code = 32; code < 127; ++code) all += static_cast<char>(code);
  all += "\xDB\xB0\xC9\xCD\xBB";
  screen.PrintText({all}, PrintEnd::Stay);
  // The 95 printable codes and the five extra ones make 100 characters, which fill two rows of 40
  // and 20 cells of a third.
  EXPECT_EQ(screen.TextAt(1, 1, 40) + screen.TextAt(2, 1, 40) + screen.TextAt(3, 1, 20), all);
}

TEST_F(ScreenTest, CellsThatAreNoCharacterReadAsQuestionMarks) {
  Graphics();
  FillCell(1, 1, 3);                 // the full block
  FillCell(1, 2, 1);                 // a solid cell of another colour
  // x = 19 is two whole cells plus 3, so the pixel falls in text column 3.
  screen.SetPixel(8 * 2 + 3, 4, 3);  // a lone pixel
  EXPECT_EQ(screen.TextAt(1, 1, 3), "\xDB??");
  EXPECT_EQ(screen.TextAt(1, 4, 1), " ");
  // Reading stops at the edge of the grid.
  EXPECT_EQ(screen.TextAt(1, 39, 5), "  ");
}

TEST(Glyphs, PrintableCharactersAreDistinctAndOnlyTheBlankIsEmpty) {
  std::set<std::array<uint8_t, 8>> shapes;
  for (int code = 32; code < 127; ++code) {
    EXPECT_EQ(LitCount(code) == 0, code == ' ') << code;
    // insert reports false when the shape is already in the set; two codes sharing a shape could
    // not be told apart by their pixels.
    EXPECT_TRUE(shapes.insert(kGlyphs[code]).second) << "duplicate shape for " << code;
  }
  // These blanks stay out of the set above, where they would clash with the space.
  for (int code : {0, 255}) EXPECT_EQ(LitCount(code), 0) << code;
}

// Box-drawing characters meet their neighbours: each arm leaves the cell on
// the single track (3) or the double tracks (2 and 4), and no other edge
// pixel is lit.
TEST(Glyphs, BoxDrawingLinesJoinAtTheCellEdges) {
  // Each arm holds its weight: 0 for none, 1 for single, 2 for double.
  struct Arms {
    int code, up, down, left, right;
  };
  const Arms boxes[] = {
      {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
      {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
      {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
      {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
      {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
      {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
      {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
      {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
  };
  auto onTrack = [](int weight, int i) {
    return weight == 1 ? i == 3 : weight == 2 ? (i == 2 || i == 4) : false;
  };
  for (const Arms& b : boxes) {
    SCOPED_TRACE(b.code);
    for (int i = 0; i < 8; ++i) {
      // All eight edge pixels are compared, so stray ones fail too. Code 218 has weights 0, 1, 0,
      // 1: its top and left edges must be dark, its bottom lit only at x = 3 and its right only at
      // y = 3.
      EXPECT_EQ(Lit(b.code, i, 0), onTrack(b.up, i)) << "top edge at " << i;
      EXPECT_EQ(Lit(b.code, i, 7), onTrack(b.down, i)) << "bottom edge at " << i;
      EXPECT_EQ(Lit(b.code, 0, i), onTrack(b.left, i)) << "left edge at " << i;
      EXPECT_EQ(Lit(b.code, 7, i), onTrack(b.right, i)) << "right edge at " << i;
    }
  }
}

TEST(Glyphs, ShadesDarkenInStepsAndBlocksCoverTheirPart) {
  // Out of 64 pixels these are a quarter, a half and three quarters.
  EXPECT_EQ(LitCount(176), 16);
  EXPECT_EQ(LitCount(177), 32);
  EXPECT_EQ(LitCount(178), 48);
  struct Block {
    int code;
    // A plain function pointer suffices because the lambdas below capture nothing.
    bool (*covers)(int x, int y);
  };
  const Block blocks[] = {
      {219, [](int, int) { return true; }},    {220, [](int, int y) { return y >= 4; }},
      {221, [](int x, int) { return x < 4; }}, {222, [](int x, int) { return x >= 4; }},
      {223, [](int, int y) { return y < 4; }},
  };
  for (const Block& b : blocks) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(Lit(b.code, x, y), b.covers(x, y)) << b.code;
    }
  }
}

}  // namespace
}  // namespace vextron::testing
