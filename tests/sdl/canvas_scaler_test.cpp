// Scaling the canvas on the CPU: the per-axis lookups, and the picture they
// make against a plain prescale-then-linear reference.
#include "platform/sdl/canvas_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace vextron {
namespace {

struct Axis {
  int source, prescale, dest;
};

// Canvas lengths (336 across, 216 down, 672 for the text screen) at the
// window sizes a player meets, and small odd ones.
const std::vector<Axis> kAxes = {
    {336, 3, 996}, {216, 4, 768}, {336, 2, 672}, {216, 3, 518}, {336, 5, 1400}, {216, 5, 1080},
    {672, 2, 996}, {336, 1, 336}, {216, 2, 259}, {7, 3, 19},    {5, 4, 20},     {336, 4, 1001},
};

TEST(CanvasScaler, TapsKeepEveryPixelWholeAndBlendOnlyNeighboursAtEdges) {
  for (const Axis& a : kAxes) {
    SCOPED_TRACE(::testing::Message() << a.source << "x" << a.prescale << " -> " << a.dest);
    const std::vector<ScaleTap> taps = ScaleTaps(a.source, a.prescale, a.dest);
    ASSERT_EQ(taps.size(), static_cast<size_t>(a.dest));
    std::vector<int> whole(a.source, 0);
    std::vector<int> blends(a.source, 0);  // blended outputs between pixel i and i + 1
    for (size_t i = 0; i < taps.size(); ++i) {
      const ScaleTap& t = taps[i];
      ASSERT_GE(t.first, 0);
      ASSERT_LT(t.second, a.source);
      ASSERT_GE(t.weight, 0);
      ASSERT_LT(t.weight, 256);
      if (i > 0) {
        ASSERT_GE(t.first, taps[i - 1].first) << "at " << i;
      }
      if (t.weight == 0) {
        ASSERT_EQ(t.second, t.first);
        ++whole[t.first];
      } else {
        ASSERT_EQ(t.second, t.first + 1) << "at " << i;
        ++blends[t.first];
      }
    }
    for (int p = 0; p < a.source; ++p) {
      // Below twice the size a pixel may land only on blends, on a GPU too.
      if (a.dest >= 2 * a.source) {
        EXPECT_GE(whole[p], 1) << "pixel " << p << " never shown whole";
      }
      EXPECT_LE(blends[p], 1) << "edge after pixel " << p << " blurred over several outputs";
    }
  }
}

TEST(CanvasScaler, TapsSampleWhereALinearTextureWould) {
  for (const Axis& a : kAxes) {
    SCOPED_TRACE(::testing::Message() << a.source << "x" << a.prescale << " -> " << a.dest);
    const std::vector<ScaleTap> taps = ScaleTaps(a.source, a.prescale, a.dest);
    const int texels = a.source * a.prescale;
    for (int i = 0; i < a.dest; ++i) {
      const double u = std::max(0.0, (i + 0.5) * texels / a.dest - 0.5);
      const int t0 = std::min(static_cast<int>(u), texels - 1);
      const int t1 = std::min(t0 + 1, texels - 1);
      // Where the sample lands, in canvas pixels, blend included.
      const double expected = (t0 / a.prescale) + (u - t0) * (t1 / a.prescale - t0 / a.prescale);
      const double got = taps[i].first + taps[i].weight / 256.0 * (taps[i].second - taps[i].first);
      ASSERT_NEAR(got, expected, 1.0 / 256) << "at " << i;
    }
  }
}

TEST(CanvasScaler, WholeMultipleIsPlainPixelCopies) {
  const std::vector<ScaleTap> taps = ScaleTaps(336, 2, 672);
  for (int i = 0; i < 672; ++i) {
    ASSERT_EQ(taps[i].first, i / 2);
    ASSERT_EQ(taps[i].weight, 0);
  }
}

uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Nearest-neighbour prescale, then bilinear, in floating point.
std::vector<uint32_t> Reference(const std::vector<uint32_t>& canvas, CanvasSize size,
                                const DisplayLayout& layout) {
  const int tw = size.width * layout.prescaleX, th = size.height * layout.prescaleY;
  auto texel = [&](int x, int y) {
    return canvas[(y / layout.prescaleY) * size.width + x / layout.prescaleX];
  };
  std::vector<uint32_t> out(static_cast<size_t>(layout.dest.w) * layout.dest.h);
  for (int y = 0; y < layout.dest.h; ++y) {
    const double v = std::max(0.0, (y + 0.5) * th / layout.dest.h - 0.5);
    const int y0 = static_cast<int>(v), y1 = std::min(y0 + 1, th - 1);
    for (int x = 0; x < layout.dest.w; ++x) {
      const double u = std::max(0.0, (x + 0.5) * tw / layout.dest.w - 0.5);
      const int x0 = static_cast<int>(u), x1 = std::min(x0 + 1, tw - 1);
      uint32_t pixel = 0;
      for (int shift : {0, 8, 16}) {
        const double top = Channel(texel(x0, y0), shift) * (1 - (u - x0)) +
                           Channel(texel(x1, y0), shift) * (u - x0);
        const double bottom = Channel(texel(x0, y1), shift) * (1 - (u - x0)) +
                              Channel(texel(x1, y1), shift) * (u - x0);
        pixel |= static_cast<uint32_t>(std::lround(top * (1 - (v - y0)) + bottom * (v - y0)))
                 << shift;
      }
      out[y * layout.dest.w + x] = pixel;
    }
  }
  return out;
}

struct Picture {
  CanvasSize size;
  std::vector<uint32_t> pixels;
};

// Rows come in runs of rowRun equal ones, as in a picture's plain areas.
Picture RandomCanvas(int width, int height, uint32_t seed, int rowRun = 1) {
  std::mt19937 random(seed);
  Picture p{{width, height}, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (uint32_t& pixel : p.pixels) pixel = random() & 0xFFFFFF;
  for (int y = 0; y < height; ++y) {
    std::copy_n(&p.pixels[(y / rowRun * rowRun) * width], width, &p.pixels[y * width]);
  }
  return p;
}

// The scaled picture in a buffer whose rows are padded, as a surface's may be.
struct Output {
  explicit Output(const DisplayLayout& layout) : w(layout.dest.w), h(layout.dest.h), pitch(w + 3) {
    pixels.assign(static_cast<size_t>(pitch) * h, kUntouched);
  }
  static constexpr uint32_t kUntouched = 0xFF000000;
  int w, h, pitch;
  std::vector<uint32_t> pixels;
};

void ExpectNear(const Output& out, const std::vector<uint32_t>& expected) {
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      const uint32_t got = out.pixels[y * out.pitch + x], want = expected[y * out.w + x];
      for (int shift : {0, 8, 16}) {
        ASSERT_NEAR(static_cast<int>(Channel(got, shift)), static_cast<int>(Channel(want, shift)),
                    2)
            << "at " << x << "," << y << ": " << std::hex << got << " for " << want;
      }
      ASSERT_EQ(got >> 24, 0u) << "at " << x << "," << y;
    }
    ASSERT_EQ(out.pixels[y * out.pitch + out.w], Output::kUntouched) << "padding of row " << y;
  }
}

// Every pixel that differs from `before` lies in a rectangle reported.
void ExpectWrittenReported(const Output& before, const Output& out,
                           const std::vector<DisplayRect>& rects) {
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      if (out.pixels[y * out.pitch + x] == before.pixels[y * out.pitch + x]) continue;
      ASSERT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const DisplayRect& r) {
        return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
      })) << "written but not reported at " << x << "," << y;
    }
  }
}

TEST(CanvasScaler, ScaledPictureMatchesPrescaleThenLinear) {
  struct Case {
    int canvasW, canvasH, outputW, outputH, rowRun;
  };
  for (const Case& c : std::vector<Case>{{17, 11, 61, 47, 1},
                                         {33, 21, 100, 100, 1},
                                         {33, 21, 100, 100, 3},
                                         {12, 9, 24, 18, 2},
                                         {20, 10, 20, 12, 1}}) {
    SCOPED_TRACE(::testing::Message()
                 << c.canvasW << "x" << c.canvasH << " in " << c.outputW << "x" << c.outputH);
    const Picture canvas = RandomCanvas(c.canvasW, c.canvasH, 7, c.rowRun);
    const DisplayLayout layout = FitCanvas(c.outputW, c.outputH, canvas.size, 320);
    CanvasScaler scaler;
    scaler.Prepare(canvas.size, layout);
    Output out(layout);
    const std::vector<DisplayRect>& rects =
        scaler.Scale(canvas.pixels.data(), out.pixels.data(), out.pitch);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_EQ(rects[0].w, layout.dest.w);
    EXPECT_EQ(rects[0].h, layout.dest.h);
    ExpectNear(out, Reference(canvas.pixels, canvas.size, layout));
  }
}

// Every band of `rows` rows, nothing changed in any.
CanvasChanges NoChanges(int rows) {
  CanvasChanges changes;
  changes.Clear(rows);
  return changes;
}

// Found by the scaler itself, or told as UpdateCanvas tells them.
class CanvasScalerChanges : public ::testing::TestWithParam<bool> {};

TEST_P(CanvasScalerChanges, RewritesOnlyThePixelsAChangeReaches) {
  const bool told = GetParam();
  Picture canvas = RandomCanvas(40, 30, 3, 2);
  const DisplayLayout layout = FitCanvas(130, 117, canvas.size, 320);
  CanvasScaler scaler;
  scaler.Prepare(canvas.size, layout);
  Output out(layout);
  CanvasChanges changes = NoChanges(30);
  auto scale = [&]() -> const std::vector<DisplayRect>& {
    return told ? scaler.Scale(canvas.pixels.data(), changes, out.pixels.data(), out.pitch)
                : scaler.Scale(canvas.pixels.data(), out.pixels.data(), out.pitch);
  };
  scale();

  // The same picture again: nothing to write.
  EXPECT_TRUE(scale().empty());

  // Changes in two places far apart, one of them two pixels on one row; the
  // output is as if scaled afresh, and only the pixels showing them (whole or
  // blended) were written, each inside the rectangles reported.
  canvas.pixels[5 * 40 + 7] ^= 0x808080;
  canvas.pixels[5 * 40 + 9] ^= 0x808080;
  canvas.pixels[20 * 40 + 39] ^= 0x00FF00;
  changes.Set(5, 0, {7, 9});
  changes.Set(20, 0, {39, 39});
  Output before = out;
  const std::vector<DisplayRect> rects = scale();
  ExpectNear(out, Reference(canvas.pixels, canvas.size, layout));
  const std::vector<ScaleTap> rows = ScaleTaps(30, layout.prescaleY, layout.dest.h);
  const std::vector<ScaleTap> columns = ScaleTaps(40, layout.prescaleX, layout.dest.w);
  auto reaches = [](const ScaleTap& tap, int from, int to) {
    return (tap.first >= from && tap.first <= to) || (tap.second >= from && tap.second <= to);
  };
  auto reported = [&](int x, int y) {
    for (const DisplayRect& r : rects) {
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
  };
  ASSERT_EQ(rects.size(), 2u);
  for (int y = 0; y < layout.dest.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      const bool shows = (reaches(rows[y], 5, 5) && reaches(columns[x], 7, 9)) ||
                         (reaches(rows[y], 20, 20) && reaches(columns[x], 39, 39));
      EXPECT_EQ(reported(x, y), shows) << "at " << x << "," << y;
      if (!shows) {
        ASSERT_EQ(out.pixels[y * out.pitch + x], before.pixels[y * out.pitch + x]);
      }
    }
  }

  // After Invalidate (the window lost its contents) every pixel is written.
  scaler.Invalidate();
  const std::vector<DisplayRect>& all = scale();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].w, layout.dest.w);
  EXPECT_EQ(all[0].h, layout.dest.h);

  // From finding changes to being told and back, a pixel changed and changed
  // back is not missed: the scaler cannot trust its own copy after being told.
  scaler.Scale(canvas.pixels.data(), out.pixels.data(), out.pitch);
  canvas.pixels[12 * 40 + 20] ^= 0xFFFFFF;
  changes = NoChanges(30);
  changes.Set(12, 0, {20, 20});
  scaler.Scale(canvas.pixels.data(), changes, out.pixels.data(), out.pitch);
  canvas.pixels[12 * 40 + 20] ^= 0xFFFFFF;
  EXPECT_FALSE(scaler.Scale(canvas.pixels.data(), out.pixels.data(), out.pitch).empty());
  ExpectNear(out, Reference(canvas.pixels, canvas.size, layout));
}

INSTANTIATE_TEST_SUITE_P(FoundOrTold, CanvasScalerChanges, ::testing::Bool());

// Told changes in bands: a row with a span in each of two bands, and the row
// below made the same as it and told as one span across both, so that its
// scaling copies the row above, which must be finished in every band by then.
TEST(CanvasScaler, ChangesInBandsMakeTheWholePicture) {
  Picture canvas = RandomCanvas(40, 30, 9, 2);
  const DisplayLayout layout = FitCanvas(130, 117, canvas.size, 320);
  CanvasScaler scaler;
  scaler.Prepare(canvas.size, layout);
  Output out(layout);
  CanvasChanges changes = NoChanges(30);
  scaler.Scale(canvas.pixels.data(), changes, out.pixels.data(), out.pitch);

  for (int x : {2, 3, 4, 30, 31, 32, 33}) canvas.pixels[8 * 40 + x] ^= 0xFFFFFF;
  std::copy_n(&canvas.pixels[8 * 40], 40, &canvas.pixels[9 * 40]);
  changes.Set(8, 0, {2, 4});
  changes.Set(8, 1, {30, 33});
  changes.Set(9, 0, {0, 39});
  const Output before = out;
  const std::vector<DisplayRect> rects =
      scaler.Scale(canvas.pixels.data(), changes, out.pixels.data(), out.pitch);
  ExpectNear(out, Reference(canvas.pixels, canvas.size, layout));
  ExpectWrittenReported(before, out, rects);
}

// Scanlines: every second output row darkened, the others as without them;
// switching them redraws every row, and a change in one canvas row darkens
// its odd output rows again.
TEST(CanvasScaler, ScanlinesDarkenEverySecondRowOnly) {
  Picture canvas = RandomCanvas(40, 30, 5, 2);
  const DisplayLayout layout = FitCanvas(130, 117, canvas.size, 320);
  CanvasScaler plainScaler, scanScaler;
  plainScaler.Prepare(canvas.size, layout);
  scanScaler.Prepare(canvas.size, layout);
  scanScaler.SetScanlines(true);
  Output plain(layout), scan(layout);
  auto expectScanlinesOver = [&](const Output& lit, const Output& shaded) {
    for (int y = 0; y < layout.dest.h; ++y) {
      for (int x = 0; x < layout.dest.w; ++x) {
        const uint32_t full = lit.pixels[y * lit.pitch + x];
        ASSERT_EQ(shaded.pixels[y * shaded.pitch + x],
                  y % 2 == 0 ? full : BlendPixels(full, 0, kScanlineDarkening))
            << "at " << x << "," << y;
      }
    }
  };
  plainScaler.Scale(canvas.pixels.data(), plain.pixels.data(), plain.pitch);
  scanScaler.Scale(canvas.pixels.data(), scan.pixels.data(), scan.pitch);
  expectScanlinesOver(plain, scan);

  canvas.pixels[11 * 40 + 3] ^= 0xFFFFFF;
  plainScaler.Scale(canvas.pixels.data(), plain.pixels.data(), plain.pitch);
  EXPECT_FALSE(scanScaler.Scale(canvas.pixels.data(), scan.pixels.data(), scan.pitch).empty());
  expectScanlinesOver(plain, scan);

  scanScaler.SetScanlines(false);
  const std::vector<DisplayRect>& all =
      scanScaler.Scale(canvas.pixels.data(), scan.pixels.data(), scan.pitch);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].h, layout.dest.h);
  EXPECT_EQ(scan.pixels, plain.pixels);
}

// A run of pictures, each changed in its own way and brought onto the canvas
// as the display does: scaled following the changes (told them, or finding
// them), each is bit for bit what a scaler writing everything makes, and
// every pixel written lies in the rectangles reported. Enlarged and shrunk
// (rows and columns skipped), with and without scanlines.
TEST(CanvasScaler, FollowingChangesMakesWhatScalingAfreshMakes) {
  constexpr int kW = 40, kH = 30;
  static constexpr std::array<uint32_t, 4> kColours = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
  struct Step {
    const char* what;
    void (*change)(Frame&, std::mt19937&);
    bool invalidate = false;
  };
  auto pixel = [](Frame& f, int x, int y) -> uint32_t& { return f.pixels[y * kW + x]; };
  const std::vector<Step> steps = {
      {"nothing", [](Frame&, std::mt19937&) {}},
      {"a few pixels anywhere",
       [](Frame& f, std::mt19937& r) {
         for (int i = 0; i < 3; ++i) f.pixels[r() % f.pixels.size()] ^= 0xFFFFFF;
       }},
      {"the top and bottom rows",
       [](Frame& f, std::mt19937&) {
         for (int x = 0; x < kW; x += 3) {
           f.pixels[x] ^= 0x00FFFF;
           f.pixels[(kH - 1) * kW + x] ^= 0xFF0000;
         }
       }},
      {"a sprite moved",
       [](Frame& f, std::mt19937& r) {
         const int x0 = static_cast<int>(r() % (kW - 4)), y0 = static_cast<int>(r() % (kH - 5));
         for (int y = y0; y < y0 + 5; ++y) {
           for (int x = x0; x < x0 + 4; ++x) f.pixels[y * kW + x] = 0xFFFFFF;
         }
       }},
      {"three apart on the same rows",
       [](Frame& f, std::mt19937&) {
         for (int y = 12; y < 15; ++y) {
           for (int x : {1, 2, 18, 37, 38}) f.pixels[y * kW + x] ^= 0x5555FF;
         }
       }},
      {"rows made as the one above",
       [](Frame& f, std::mt19937&) {
         std::copy_n(&f.pixels[6 * kW], 2 * kW, &f.pixels[7 * kW]);
       }},
      {"every pixel",
       [](Frame& f, std::mt19937& r) {
         for (uint32_t& p : f.pixels) p = kColours[r() % 4];
       }},
      {"the border colour", [](Frame& f, std::mt19937&) { f.border ^= 0x0000AA; }},
      {"a sprite after the window lost its contents",
       [](Frame& f, std::mt19937&) {
         for (int x = 10; x < 14; ++x) f.pixels[20 * kW + x] ^= 0xFFFFFF;
       },
       true},
  };
  for (const auto& [outputW, outputH] : std::vector<std::pair<int, int>>{{130, 117}, {61, 47}, {37, 29}}) {
    for (bool scanlines : {false, true}) {
      for (bool told : {false, true}) {
        SCOPED_TRACE(::testing::Message() << outputW << "x" << outputH << " scanlines "
                                          << scanlines << " told " << told);
        std::mt19937 random(11);
        Frame frame;
        frame.width = kW;
        frame.height = kH;
        frame.pixels.resize(kW * kH);
        for (int y = 0; y < kH; ++y) {
          const uint32_t colour = kColours[random() % 4];
          for (int x = 0; x < kW; ++x) pixel(frame, x, y) = random() % 5 == 0 ? kColours[1] : colour;
        }
        const CanvasSize size = CanvasFor(frame);
        const DisplayLayout layout = FitCanvas(outputW, outputH, size, 320);
        std::vector<uint32_t> canvas(static_cast<size_t>(size.width) * size.height, 0);
        CanvasChanges changes;
        CanvasScaler scaler;
        scaler.Prepare(size, layout);
        scaler.SetScanlines(scanlines);
        Output out(layout);
        auto scale = [&]() -> const std::vector<DisplayRect>& {
          return told ? scaler.Scale(canvas.data(), changes, out.pixels.data(), out.pitch)
                      : scaler.Scale(canvas.data(), out.pixels.data(), out.pitch);
        };
        UpdateCanvas(frame, size, canvas.data(), changes);
        scale();
        for (int round = 0; round < 2; ++round) {
          for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << step.what << ", round " << round);
            Frame next = frame;
            step.change(next, random);
            next.changedRows.assign(kH, 0);
            for (int y = 0; y < kH; ++y) {
              next.changedRows[y] = !std::equal(&pixel(next, 0, y), &pixel(next, 0, y) + kW,
                                                &pixel(frame, 0, y));
            }
            const std::vector<uint32_t> canvasBefore = canvas;
            UpdateCanvas(next, size, canvas.data(), changes, next.border == frame.border);
            frame = next;
            if (step.invalidate) scaler.Invalidate();
            std::vector<bool> rowChanged(static_cast<size_t>(size.height), step.invalidate);
            for (int y = 0; y < size.height; ++y) {
              rowChanged[y] = rowChanged[y] || !std::equal(&canvas[y * size.width],
                                                           &canvas[(y + 1) * size.width],
                                                           &canvasBefore[y * size.width]);
            }
            const Output before = out;
            const std::vector<DisplayRect> rects = scale();

            CanvasScaler afresh;
            afresh.Prepare(size, layout);
            afresh.SetScanlines(scanlines);
            Output whole(layout);
            afresh.Scale(canvas.data(), whole.pixels.data(), whole.pitch);
            ASSERT_EQ(out.pixels, whole.pixels);
            ExpectWrittenReported(before, out, rects);
            // Nor more than the rows showing a changed canvas row.
            const std::vector<ScaleTap> rowTaps = ScaleTaps(size.height, layout.prescaleY, out.h);
            for (const DisplayRect& r : rects) {
              for (int y = r.y; y < r.y + r.h; ++y) {
                ASSERT_TRUE(rowChanged[rowTaps[y].first] || rowChanged[rowTaps[y].second])
                    << "output row " << y << " shows no change";
              }
            }
          }
        }
      }
    }
  }
}

TEST(CanvasScaler, BlendMixesEachChannelByWeight) {
  struct Case {
    uint32_t a, b, weight, expected;
  };
  for (const Case& c : std::vector<Case>{{0xFF00FF, 0x00FF00, 0, 0xFF00FF},
                                         {0xFFFFFF, 0x000000, 128, 0x7F7F7F},
                                         {0x000000, 0xFFFFFF, 128, 0x7F7F7F},
                                         {0x0000AA, 0xAAAAAA, 64, 0x2A2AAA},
                                         {0x102030, 0x102030, 200, 0x102030}}) {
    EXPECT_EQ(BlendPixels(c.a, c.b, c.weight), c.expected) << std::hex << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace vextron
