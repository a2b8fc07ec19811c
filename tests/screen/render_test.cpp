/*
 * Checks the colours, size, border and shift of the frame that RenderFrame produces from the
 * screen. Colour tables are tested first; the RenderTest cases then change the screen, render and
 * read single pixels of the frame as 0xRRGGBB. The fixture's frame is passed to one render after
 * another, because RenderFrame may update only the rows that changed and must still match a full
 * render. A render also clears the screen's dirty flag, which later drawing sets again.
 */
#include "services/platform.h"
#include "tests/screen/screen_fixture.h"

namespace vextron::testing {
namespace {

constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000AA, kGreen = 0x00AA00, kCyan = 0x00AAAA,
                   kRed = 0xAA0000, kMagenta = 0xAA00AA, kBrown = 0xAA5500, kLightGrey = 0xAAAAAA,
                   kDarkGrey = 0x555555, kLightBlue = 0x5555FF, kLightGreen = 0x55FF55,
                   kLightCyan = 0x55FFFF, kLightRed = 0xFF5555, kLightMagenta = 0xFF55FF,
                   kYellow = 0xFFFF55, kWhite = 0xFFFFFF;

TEST(AdapterColours, AreTheSixteenOfTheColourAdapter) {
  // The index works as bits: 1 is blue, 2 green, 4 red and 8 intensity. Colour 6 is the exception,
  // with its green halved to give brown instead of dark yellow.
  const uint32_t want[16] = {
      kBlack,    kBlue,      kGreen,      kCyan,      kRed,      kMagenta,      kBrown,  kLightGrey,
      kDarkGrey, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite};
  for (int n = 0; n < 16; ++n) EXPECT_EQ(AdapterColour(n), want[n]) << n;
}

TEST(AdapterColours, GreysFollowBrightnessFromBlackToWhite) {
  for (int n = 0; n < 16; ++n) {
    const uint32_t grey = AdapterGrey(n);
    const uint32_t level = grey & 0xFF;
    // A grey has the same level in all three channels, so the lowest byte is enough to rebuild the
    // whole value.
    EXPECT_EQ(grey, level << 16 | level << 8 | level) << n;
    if (n != 0) {
      EXPECT_GT(level, 0u) << n;
    }
    if (n != 15) {
      EXPECT_LT(level, AdapterGrey(15) & 0xFF) << n;
    }
  }
  EXPECT_EQ(AdapterGrey(0), 0u);
  // Intense colours are brighter than their normal ones.
  for (int n = 1; n < 8; ++n) EXPECT_GT(AdapterGrey(n + 8), AdapterGrey(n)) << n;
}

class RenderTest : public ScreenTest {
 protected:
  // Pixels lie row after row, with the width of the last render as the row length. Call it only
  // after RenderFrame and with coordinates inside that frame.
  uint32_t At(int x, int y) const { return frame.pixels[static_cast<size_t>(y * frame.width + x)]; }
  Frame frame;
};

TEST_F(RenderTest, GraphicsValuesShowThePaletteAndTheBackground) {
  struct Case {
    int background, palette;
    uint32_t value0, value1, value2, value3;
  };
  // Value 0 shows the background, and so does the border. Values 1 to 3 show colours 2, 4, 6 in
  // palette 0 and 3, 5, 7 in palette 1, plus 8 when the background has bit 3 set. For {8, 0} that
  // gives 10, 12 and 14.
  const Case cases[] = {
      {0, 0, kBlack, kGreen, kRed, kBrown},
      {8, 0, kDarkGrey, kLightGreen, kLightRed, kYellow},
      {1, 1, kBlue, kCyan, kMagenta, kLightGrey},
      {14, 1, kYellow, kLightCyan, kLightMagenta, kWhite},
      {6, 0, kBrown, kGreen, kRed, kBrown},
  };
  Graphics();
  // Puts value v at x = v; x = 0 keeps value 0. The pixels are written once, so later differences
  // come from the colours alone.
  for (uint8_t v = 1; v <= 3; ++v) screen.SetPixel(v, 0, v);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.background << "," << c.palette);
    screen.SetColors(c.background, c.palette);
    screen.RenderFrame(frame);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    EXPECT_EQ(At(0, 0), c.value0);
    EXPECT_EQ(At(1, 0), c.value1);
    EXPECT_EQ(At(2, 0), c.value2);
    EXPECT_EQ(At(3, 0), c.value3);
    EXPECT_EQ(At(319, 199), c.value0);
    EXPECT_EQ(frame.border, c.value0);
  }
}

// Rendering again into the same frame rewrites only changed rows, yet the
// frame always equals a fresh render: after pixels change, after the palette
// changes, and after a text screen was rendered into it.
TEST_F(RenderTest, RenderingAgainIntoTheSameFrameEqualsAFreshRender) {
  Graphics();
  auto expectFresh = [&](const char* what) {
    SCOPED_TRACE(what);
    screen.RenderFrame(frame);
    // A copy renders the fresh one, so the screen still knows what `frame` holds.
    Screen copy = screen;
    Frame fresh;
    copy.RenderFrame(fresh);
    EXPECT_EQ(frame.pixels, fresh.pixels);
    EXPECT_EQ(frame.width, fresh.width);
    EXPECT_EQ(frame.border, fresh.border);
  };
  screen.SetPixel(10, 20, 1);
  expectFresh("first");
  screen.SetPixel(10, 20, 2);
  screen.SetPixel(319, 199, 3);
  screen.SetPixel(5, 7, 0);  // written, but as it was
  expectFresh("two rows changed");
  std::vector<uint8_t> changed(200, 0);
  // Row 7 is left out although it was written, since its pixel kept the value 0.
  changed[20] = changed[199] = 1;
  EXPECT_EQ(frame.changedRows, changed) << "the rows that changed, and only those";
  // Every other way of writing pixels is seen too.
  screen.PixelRow(50)[3] = 2;
  expectFresh("a row written in place");
  screen.LocateText(3, 2);
  screen.PrintText({"HI"}, PrintEnd::Stay);
  expectFresh("characters drawn");
  // Printing starts on row 3, so 22 new lines reach row 25 and the remaining 8 scroll.
  for (int i = 0; i < 30; ++i) screen.PrintText({"LINE"});
  expectFresh("scrolled");
  screen.ClearScreen();
  expectFresh("cleared");
  screen.SetColors(1, 1);
  expectFresh("another palette");
  // An empty list stands for a full redraw, not for no change, so a reader of changedRows must
  // treat it that way.
  EXPECT_TRUE(frame.changedRows.empty()) << "every row";
  Text40();
  screen.PrintText({"AB"}, PrintEnd::Stay);
  // Leaves a text picture in the frame. At 40 columns it is 320 pixels wide, like graphics, so the
  // width alone cannot tell the next render that the old rows are useless.
  screen.RenderFrame(frame);
  Graphics();
  screen.SetPixel(0, 0, 3);
  expectFresh("graphics after text");
}

TEST_F(RenderTest, TextCellsShowForegroundOnBackgroundAndBlinkSteadily) {
  for (int width : {40, 80}) {
    SCOPED_TRACE(width);
    Text40();
    screen.SetTextWidth(width);
    screen.SetColors(14, 1, 5);
    screen.LocateText(2, 3);
    screen.PrintText({"\xDB"}, PrintEnd::Stay);
    // 30 is 16 + 14. The blink bit must not alter the picture: the block still shows yellow. The
    // border is not given, so it stays 5.
    screen.SetColors(30, 4);  // blinking yellow on red
    screen.PrintText({"\xDB "}, PrintEnd::Stay);
    screen.RenderFrame(frame);
    ASSERT_EQ(frame.width, width * 8);
    // Row 2, column 3 starts at x 16, y 8. The blinking block follows at x 24 and its blank,
    // showing only background, at x 32.
    EXPECT_EQ(At(16, 8), kYellow);
    EXPECT_EQ(At(24 + 7, 8 + 7), kYellow);
    EXPECT_EQ(At(32, 8), kRed);
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(frame.border, kMagenta);
  }
}

TEST_F(RenderTest, WithoutTheColourSignalEveryColourIsItsGrey) {
  // Text mode: switch 0 is grey. Graphics: any switch but 0 is grey.
  screen.SetScreenMode(0, 0);
  screen.SetColors(2, 1, 4);
  screen.PrintText({"\xDB "}, PrintEnd::Stay);
  screen.RenderFrame(frame);
  EXPECT_EQ(At(0, 0), AdapterGrey(2));
  EXPECT_EQ(At(8, 0), AdapterGrey(1));
  EXPECT_EQ(frame.border, AdapterGrey(4));

  screen.SetScreenMode(1, 1);
  screen.SetColors(9, 0);
  screen.SetPixel(5, 5, 3);
  screen.RenderFrame(frame);
  // Background 9 makes the palette bright, so value 3 of palette 0 is colour 6 + 8 = 14.
  EXPECT_EQ(At(5, 5), AdapterGrey(14));
  EXPECT_EQ(At(0, 0), AdapterGrey(9));
  EXPECT_EQ(frame.border, AdapterGrey(9));
}

TEST_F(RenderTest, TheShiftMovesThePictureByWholeCellsFromTheStandardPosition) {
  struct Case {
    const char* name;
    int mode, width, shift, pixels;
  };
  // The offset is (standard - shift) * 8 pixels, with 45 as the standard for 40 columns and 90 for
  // 80. Shift 44 gives 8, to the right, and 47 gives -16.
  const Case cases[] = {
      {"graphics standard", 1, 40, 45, 0},      {"graphics default 44", 1, 40, 44, 8},
      {"graphics 40", 1, 40, 40, 40},           {"graphics 47", 1, 40, 47, -16},
      {"text 40 at 46", 0, 40, 46, -8},         {"text 80 standard", 0, 80, 90, 0},
      {"text 80 one cell right", 0, 80, 89, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineClock ownClock;
    Screen s(ownClock);
    s.SetScreenMode(1, 0);
    if (c.mode == 0) {
      s.SetScreenMode(0, 1);
      s.SetTextWidth(c.width);
    }
    // Has to follow the mode and width calls, which put the shift back to its standard value.
    s.SetHorizontalShift(c.shift);
    s.RenderFrame(frame);
    EXPECT_EQ(frame.shiftPixels, c.pixels);
    EXPECT_EQ(frame.width, c.width * 8);
  }
}

TEST_F(RenderTest, RenderingReusesTheBufferAndClearsDirty) {
  Graphics();
  screen.RenderFrame(frame);
  EXPECT_FALSE(screen.Dirty());
  const uint32_t* buffer = frame.pixels.data();
  screen.PrintText({"A"}, PrintEnd::Stay);
  EXPECT_TRUE(screen.Dirty());
  screen.RenderFrame(frame);
  // An unchanged address shows that a second render of the same size did not reallocate the
  // pixels.
  EXPECT_EQ(frame.pixels.data(), buffer);
  EXPECT_FALSE(screen.Dirty());
  screen.SetPixel(0, 0, 1);
  EXPECT_TRUE(screen.Dirty());
}

}  // namespace
}  // namespace vextron::testing
