#include "platform/sdl/pause_mark.h"

#include <algorithm>
#include <cstddef>

namespace vextron {
namespace {

// In 320-wide pixels: two bars 2 wide and 6 tall, 2 apart, in the top strip.
constexpr int kMarkLeft = 3;
constexpr int kMarkTop = 1;
constexpr int kBarWidth = 2;
constexpr int kBarGap = 2;
constexpr int kBarHeight = kBorderPixelsY - 2;

// Light grey on a dark border, black on a light one.
uint32_t MarkColour(uint32_t border) {
  const uint32_t r = (border >> 16) & 0xFF, g = (border >> 8) & 0xFF, b = border & 0xFF;
  return (r * 3 + g * 6 + b) / 10 < 0x80 ? 0xAAAAAA : 0x000000;
}

}  // namespace

void DrawPauseMark(CanvasSize canvas, int frameWidth, uint32_t border, uint32_t* out,
                   int pitchPixels) {
  const int perColumn = std::max(1, frameWidth / 320);
  const uint32_t colour = MarkColour(border & 0xFFFFFF);
  for (int bar = 0; bar < 2; ++bar) {
    const int x0 = (kMarkLeft + bar * (kBarWidth + kBarGap)) * perColumn;
    const int x1 = std::min(canvas.width, x0 + kBarWidth * perColumn);
    for (int y = kMarkTop; y < std::min(canvas.height, kMarkTop + kBarHeight); ++y) {
      uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitchPixels;
      std::fill(row + std::min(x0, x1), row + x1, colour);
    }
  }
}

}  // namespace vextron
