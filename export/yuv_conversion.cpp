/*
 * Converts the changed rectangles of an RGB picture to Y, Cb and Cr planes in integer arithmetic.
 * It goes block by block: four pixels give four luma values and share one value in each chroma
 * plane. Everything outside the rectangles keeps what the planes held before.
 */
#include "export/yuv_conversion.h"

#include <algorithm>
#include <cstddef>

namespace vextron {
namespace {

// BT.709 in 256ths, scaled to 219 (luma) and 224 (chroma) steps.
inline uint8_t Luma(uint32_t p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  // Adding 128 rounds to nearest. White gives 16 + (56228 >> 8) = 235, black 16.
  return static_cast<uint8_t>(16 + ((47 * r + 157 * g + 16 * b + 128) >> 8));
}

inline void Chroma(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint8_t& cb, uint8_t& cr) {
  auto sum = [&](int shift) {
    return static_cast<int>(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                            ((d >> shift) & 0xFF));
  };
  const int r = sum(16), g = sum(8), bl = sum(0);  // four times the block's mean
  // The weights add up to 0, so any grey gives 128. The shift is 10 rather than 8 because the sums
  // are of four pixels.
  cb = static_cast<uint8_t>(128 + ((-26 * r - 86 * g + 112 * bl + 512) >> 10));
  cr = static_cast<uint8_t>(128 + ((112 * r - 102 * g - 10 * bl + 512) >> 10));
}

}  // namespace

void ConvertToYuv(const uint32_t* rgb, int width, int height, const std::vector<DisplayRect>& rects,
                  const YuvPlanes& out) {
  for (const DisplayRect& rect : rects) {
    // Starts round down to even and ends up: x 3 with w 4 becomes columns 2 to 7.
    const int x0 = std::max(0, rect.x) & ~1, y0 = std::max(0, rect.y) & ~1;
    const int x1 = std::min(width, (rect.x + rect.w + 1) & ~1);
    const int y1 = std::min(height, (rect.y + rect.h + 1) & ~1);
    for (int y = y0; y < y1; y += 2) {
      const uint32_t* top = rgb + static_cast<ptrdiff_t>(y) * width;
      const uint32_t* bottom = top + width;
      uint8_t* lumaTop = out.data[0] + static_cast<ptrdiff_t>(y) * out.pitch[0];
      uint8_t* lumaBottom = lumaTop + out.pitch[0];
      uint8_t* cb = out.data[1] + static_cast<ptrdiff_t>(y / 2) * out.pitch[1];
      uint8_t* cr = out.data[2] + static_cast<ptrdiff_t>(y / 2) * out.pitch[2];
      for (int x = x0; x < x1; x += 2) {
        lumaTop[x] = Luma(top[x]);
        lumaTop[x + 1] = Luma(top[x + 1]);
        lumaBottom[x] = Luma(bottom[x]);
        lumaBottom[x + 1] = Luma(bottom[x + 1]);
        Chroma(top[x], top[x + 1], bottom[x], bottom[x + 1], cb[x / 2], cr[x / 2]);
      }
    }
  }
}

}  // namespace vextron
