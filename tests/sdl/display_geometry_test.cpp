// The picture's place in the window and the canvas around it.
#include "platform/sdl/display_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vextron {
namespace {

TEST(DisplayGeometry, CanvasAddsTheBorderStripInThePicturesOwnPixels) {
  EXPECT_EQ(CanvasFor(320, 200).width, 336);
  EXPECT_EQ(CanvasFor(320, 200).height, 216);
  // The 80-column screen's pixels are half as wide: the strip is as wide.
  EXPECT_EQ(CanvasFor(640, 200).width, 672);
  EXPECT_EQ(CanvasFor(640, 200).height, 216);
}

TEST(DisplayGeometry, FitsAtTheMonitorsAspectCentredWithIntegerPrescale) {
  struct Case {
    int outputW, outputH, frameWidth;
  };
  const std::vector<Case> cases = {
      {336, 259, 320},   {672, 518, 320},  {1024, 768, 320}, {1920, 1080, 320}, {800, 1200, 320},
      {3840, 2160, 320}, {1024, 768, 640}, {400, 250, 640},  {337, 1000, 320},  {5000, 300, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.outputW << "x" << c.outputH << " frame " << c.frameWidth);
    const CanvasSize canvas = CanvasFor(c.frameWidth, 200);
    const DisplayLayout layout = FitCanvas(c.outputW, c.outputH, canvas, c.frameWidth);
    const DisplayRect& d = layout.dest;
    // As large as fits: one side fills the output, the other is letterboxed
    // evenly.
    EXPECT_TRUE(d.w == c.outputW || d.h == c.outputH);
    EXPECT_LE(d.w, c.outputW);
    EXPECT_LE(d.h, c.outputH);
    EXPECT_EQ(d.x, (c.outputW - d.w) / 2);
    EXPECT_EQ(d.y, (c.outputH - d.h) / 2);
    // 336 x 216 pixels, each 1.2 times as tall as wide: the 320 x 200 part
    // is 4:3. Rounding to whole pixels may cost one.
    const double expectedW = d.h * 336.0 / (216.0 * 1.2);
    const double expectedH = d.w * (216.0 * 1.2) / 336.0;
    EXPECT_TRUE(std::fabs(d.w - expectedW) <= 1.0 || std::fabs(d.h - expectedH) <= 1.0);
    // The smallest whole prescale that covers the destination.
    EXPECT_GE(canvas.width * layout.prescaleX, d.w);
    EXPECT_GE(canvas.height * layout.prescaleY, d.h);
    if (layout.prescaleX > 1) {
      EXPECT_LT(canvas.width * (layout.prescaleX - 1), d.w);
    }
    if (layout.prescaleY > 1) {
      EXPECT_LT(canvas.height * (layout.prescaleY - 1), d.h);
    }
  }
}

TEST(DisplayGeometry, KnownWindowSizes) {
  struct Case {
    int outputW, outputH;
    DisplayRect dest;
    int prescaleX, prescaleY;
  };
  const std::vector<Case> cases = {
      // The XGA screen: height-bound, 14-pixel bars left and right.
      {1024, 768, {14, 0, 996, 768}, 3, 4},
      // Exactly twice the canvas across: no linear stretch horizontally.
      {672, 600, {0, 41, 672, 518}, 2, 3},
      // Full HD: bars at the sides.
      {1920, 1080, {260, 0, 1400, 1080}, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.outputW << "x" << c.outputH);
    const DisplayLayout layout = FitCanvas(c.outputW, c.outputH, CanvasFor(320, 200), 320);
    EXPECT_EQ(layout.dest.x, c.dest.x);
    EXPECT_EQ(layout.dest.y, c.dest.y);
    EXPECT_EQ(layout.dest.w, c.dest.w);
    EXPECT_EQ(layout.dest.h, c.dest.h);
    EXPECT_EQ(layout.prescaleX, c.prescaleX);
    EXPECT_EQ(layout.prescaleY, c.prescaleY);
  }
}

TEST(DisplayGeometry, PrescaleStaysWithinTheLargestTexture) {
  const CanvasSize canvas = CanvasFor(320, 200);
  const DisplayLayout layout = FitCanvas(16000, 12000, canvas, 320, 4096);
  EXPECT_LE(canvas.width * layout.prescaleX, 4096);
  EXPECT_LE(canvas.height * layout.prescaleY, 4096);
  EXPECT_GE(layout.prescaleX, 1);
}

TEST(DisplayGeometry, EmptyOutputGivesAnEmptyDestination) {
  const DisplayLayout layout = FitCanvas(0, 480, CanvasFor(320, 200), 320);
  EXPECT_EQ(layout.dest.w, 0);
  EXPECT_EQ(layout.dest.h, 0);
}

// A frame whose every pixel tells where it came from.
Frame NumberedFrame(int width, int shift) {
  Frame frame;
  frame.width = width;
  frame.height = 200;
  frame.border = 0x0000AA;
  frame.shiftPixels = shift;
  frame.pixels.resize(static_cast<size_t>(width) * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < width; ++x) frame.pixels[y * width + x] = 0x100000 + y * 1024 + x;
  }
  return frame;
}

// The canvas of a frame composed: every pixel is the picture's pixel moved
// pictureX right and 8 down, or the border colour.
void ExpectComposed(const Frame& frame, CanvasSize canvas, int pictureX) {
  const int pitch = canvas.width + 5;  // rows padded, as a texture's may be
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * canvas.height, 0xDEAD);
  ComposeCanvas(frame, canvas, out.data(), pitch);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const int fx = x - pictureX;
      const int fy = y - 8;
      const bool inPicture = fx >= 0 && fx < frame.width && fy >= 0 && fy < 200;
      const uint32_t expected = inPicture ? frame.pixels[fy * frame.width + fx] : frame.border;
      ASSERT_EQ(out[y * pitch + x], expected) << "at " << x << "," << y;
    }
    ASSERT_EQ(out[y * pitch + canvas.width], 0xDEADu) << "padding written in row " << y;
  }
}

TEST(DisplayGeometry, EveryShiftOfTheSetupMenuShowsTheWholePicture) {
  struct Case {
    int shiftRegister;
    int canvasWidth;  // the overscan, widened on the right only as far as needed
  };
  const std::vector<Case> cases = {
      {45, 336}, {44, 336}, {43, 344}, {42, 352}, {41, 360}, {40, 368},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "register " << c.shiftRegister);
    // Each unit below the standard 45 moves the picture a cell right.
    const Frame frame = NumberedFrame(320, (45 - c.shiftRegister) * 8);
    const CanvasSize canvas = CanvasFor(frame);
    EXPECT_EQ(canvas.width, c.canvasWidth);
    EXPECT_EQ(canvas.height, 216);
    // All 320 columns inside, the strip uncovered on the left in the border
    // colour, the picture's last column at most at the canvas's right edge.
    const int pictureX = 8 + frame.shiftPixels;
    EXPECT_LE(pictureX + 320, canvas.width);
    ExpectComposed(frame, canvas, pictureX);
  }
}

TEST(DisplayGeometry, ShiftsBeyondTheMenusRangeAreCutAtTheCanvasEdge) {
  struct Case {
    int width, shift, canvasWidth;
  };
  const std::vector<Case> cases = {
      {320, -8, 336}, {320, -40, 336}, {640, -16, 672}, {640, 16, 672},
      {640, 96, 736}, {320, 48, 368},  {320, 400, 368},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "width " << c.width << " shift " << c.shift);
    const Frame frame = NumberedFrame(c.width, c.shift);
    const CanvasSize canvas = CanvasFor(frame);
    EXPECT_EQ(canvas.width, c.canvasWidth);
    ExpectComposed(frame, canvas, 8 * (c.width / 320) + c.shift);
  }
}

// Updating a canvas composed for one frame to the next writes exactly what
// differs and says which columns of each row those were; from a canvas of
// anything (a new size) it still ends as the frame's. Told the frame's
// changed rows (the border as before), it looks only at those.
TEST(DisplayGeometry, AnUpdatedCanvasIsTheComposedOneAndTellsWhatChanged) {
  struct Case {
    const char* what;
    void (*change)(Frame&);
    bool fromAnything;
    bool rowsTold = false;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Frame&) {}, false},
      {"two pixels on a row and one far below",
       [](Frame& f) {
         f.pixels[10 * 320 + 5] ^= 0xFF;
         f.pixels[10 * 320 + 200] ^= 0xFF;
         f.pixels[199 * 320 + 319] ^= 0xFF;
       },
       false},
      {"the border colour", [](Frame& f) { f.border = 0x00AA00; }, false},
      {"the shift", [](Frame& f) { f.shiftPixels = 8; }, false},
      {"a canvas of anything", [](Frame&) {}, true},
      {"rows the frame tells",
       [](Frame& f) {
         f.changedRows.assign(200, 0);
         for (int y : {10, 120}) {
           f.pixels[y * 320 + 7] ^= 0xFF;
           f.pixels[y * 320 + 300] ^= 0xFF;
           f.changedRows[y] = 1;
         }
       },
       false, true},
  };
  // One for all cases, as the display keeps it: each update clears what the
  // one before it noted.
  CanvasChanges changed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Frame before = NumberedFrame(320, 0);
    Frame after = before;
    c.change(after);
    const CanvasSize canvas = CanvasFor(after);
    std::vector<uint32_t> out(static_cast<size_t>(canvas.width) * canvas.height, 0xDEAD);
    if (!c.fromAnything) ComposeCanvas(before, canvas, out.data(), canvas.width);
    const std::vector<uint32_t> old = out;
    UpdateCanvas(after, canvas, out.data(), changed, c.rowsTold);

    std::vector<uint32_t> composed(out.size());
    ComposeCanvas(after, canvas, composed.data(), canvas.width);
    ASSERT_EQ(out, composed);
    for (const std::vector<ColumnSpan>& band : changed) {
      ASSERT_EQ(band.size(), static_cast<size_t>(canvas.height));
    }
    std::vector<int> rowsWithSpans;
    for (int y = 0; y < canvas.height; ++y) {
      if (std::any_of(changed.begin(), changed.end(),
                      [y](const std::vector<ColumnSpan>& band) { return !band[y].empty(); })) {
        rowsWithSpans.push_back(y);
      }
    }
    EXPECT_EQ(changed.Rows(), rowsWithSpans);
    for (int y = 0; y < canvas.height; ++y) {
      auto differs = [&](int x) {
        return old[y * canvas.width + x] != composed[y * canvas.width + x];
      };
      // The row's spans, left to right in the first bands, each starting
      // and ending on a change, apart by unchanged columns.
      std::vector<ColumnSpan> spans;
      for (const std::vector<ColumnSpan>& band : changed) {
        const ColumnSpan span = band[static_cast<size_t>(y)];
        if (span.empty()) continue;
        EXPECT_EQ(spans.size(), static_cast<size_t>(&band - &changed[0])) << "row " << y;
        if (!spans.empty()) {
          EXPECT_GT(span.first, spans.back().last + 1) << "row " << y;
        }
        EXPECT_TRUE(differs(span.first) && differs(span.last)) << "row " << y;
        spans.push_back(span);
      }
      for (int x = 0; x < canvas.width; ++x) {
        const bool inside = std::any_of(spans.begin(), spans.end(), [x](ColumnSpan s) {
          return x >= s.first && x <= s.last;
        });
        if (!inside) {
          EXPECT_FALSE(differs(x)) << "row " << y << " column " << x;
        }
      }
      // While bands are left, an unchanged run as wide as the split gap
      // parts the spans rather than being written over.
      if (spans.size() == static_cast<size_t>(kChangeBands)) continue;
      for (const ColumnSpan& span : spans) {
        int run = 0;
        for (int x = span.first; x <= span.last; ++x) {
          run = differs(x) ? 0 : run + 1;
          EXPECT_LT(run, kChangeSplitGap) << "row " << y << " column " << x;
        }
      }
    }
  }

  // A row told unchanged is not even compared: the canvas keeps what it had.
  const Frame before = NumberedFrame(320, 0);
  Frame after = before;
  after.pixels[50 * 320 + 7] ^= 0xFF;
  after.changedRows.assign(200, 0);
  const CanvasSize canvas = CanvasFor(after);
  std::vector<uint32_t> out(static_cast<size_t>(canvas.width) * canvas.height);
  ComposeCanvas(before, canvas, out.data(), canvas.width);
  const std::vector<uint32_t> old = out;
  UpdateCanvas(after, canvas, out.data(), changed, true);
  EXPECT_EQ(out, old);
  UpdateCanvas(after, canvas, out.data(), changed, false);
  EXPECT_NE(out, old);
}

}  // namespace
}  // namespace vextron
