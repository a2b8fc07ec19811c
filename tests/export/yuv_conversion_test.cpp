// RGB to studio-range BT.709 4:2:0, written only where told.
#include "export/yuv_conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace vextron {
namespace {

// Four equal pixels share one chroma sample, so averaging cannot blur the expected value. Red, for
// example, has luma 16 + 219 * 0.2126 = 62.6, listed as 63; the tolerance of 1 leaves room for
// rounding.
TEST(YuvConversion, TheAdaptersColoursInStudioRange) {
  struct Case {
    uint32_t rgb;
    int y, cb, cr;
  } cases[] = {
      {0x000000, 16, 128, 128}, {0xFFFFFF, 235, 128, 128}, {0xFF0000, 63, 102, 240},
      {0x00FF00, 173, 42, 26},  {0x0000FF, 32, 240, 118},  {0x55FFFF, 204, 145, 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb);
    std::vector<uint32_t> rgb(4, c.rgb);
    uint8_t y[4] = {}, cb = 0, cr = 0;
    YuvPlanes planes{{y, &cb, &cr}, {2, 1, 1}};
    ConvertToYuv(rgb.data(), 2, 2, {{0, 0, 2, 2}}, planes);
    for (uint8_t luma : y) EXPECT_NEAR(luma, c.y, 1);
    EXPECT_NEAR(cb, c.cb, 1);
    EXPECT_NEAR(cr, c.cr, 1);
  }
}

TEST(YuvConversion, OnlyTheBlocksOfTheRectanglesAreWritten) {
  // 6 x 4 white; a 1 x 1 change at (3, 2) rewrites the 2 x 2 block (2..3, 2..3).
  std::vector<uint32_t> rgb(24, 0xFFFFFF);
  // Zero marks an untouched sample: white writes 235 to luma and 128 to chroma, so any stray write
  // shows.
  std::vector<uint8_t> y(24, 0), cb(6, 0), cr(6, 0);
  YuvPlanes planes{{y.data(), cb.data(), cr.data()}, {6, 3, 3}};
  ConvertToYuv(rgb.data(), 6, 4, {{3, 2, 1, 1}}, planes);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 6; ++col) {
      const bool inBlock = row >= 2 && col >= 2 && col <= 3;
      EXPECT_EQ(y[row * 6 + col], inBlock ? 235 : 0) << row << "," << col;
    }
  }
  // The chroma planes are 3 x 2; pixel (3, 2) falls in column 1 of row 1, which is index 1 * 3 + 1
  // = 4.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cb[i], i == 4 ? 128 : 0) << i;
}

}  // namespace
}  // namespace vextron
