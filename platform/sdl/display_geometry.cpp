#include "platform/sdl/display_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vextron {
namespace {

// Frame pixels per 320-wide pixel: 2 for the 80-column text screen.
int FramePixelsPerColumn(int frameWidth) { return std::max(1, frameWidth / 320); }

}  // namespace

CanvasSize CanvasFor(int frameWidth, int frameHeight, int shiftPixels) {
  const int perColumn = FramePixelsPerColumn(frameWidth);
  const int border = kBorderPixelsX * perColumn;
  const int widened =
      std::clamp(shiftPixels - border, 0, (kWidestShiftPixelsX - kBorderPixelsX) * perColumn);
  return {frameWidth + 2 * border + widened, frameHeight + 2 * kBorderPixelsY};
}

void ComposeCanvas(const Frame& frame, CanvasSize canvas, uint32_t* out, int pitchPixels) {
  const int borderX = kBorderPixelsX * FramePixelsPerColumn(frame.width);
  const int borderY = kBorderPixelsY;
  const int left = std::clamp(borderX + frame.shiftPixels, 0, canvas.width);
  const int right = std::clamp(borderX + frame.shiftPixels + frame.width, 0, canvas.width);
  const uint32_t border = frame.border & 0xFFFFFF;
  for (int y = 0; y < canvas.height; ++y) {
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitchPixels;
    const int frameY = y - borderY;
    if (frameY < 0 || frameY >= frame.height || left >= right) {
      std::fill(row, row + canvas.width, border);
      continue;
    }
    std::fill(row, row + left, border);
    const uint32_t* source = frame.pixels.data() + static_cast<ptrdiff_t>(frameY) * frame.width +
                             (left - borderX - frame.shiftPixels);
    std::memcpy(row + left, source, static_cast<size_t>(right - left) * sizeof(uint32_t));
    std::fill(row + right, row + canvas.width, border);
  }
}

DisplayLayout FitCanvas(int outputW, int outputH, CanvasSize canvas, int frameWidth,
                        int maxTexture) {
  DisplayLayout layout;
  if (outputW <= 0 || outputH <= 0 || canvas.width <= 0 || canvas.height <= 0) return layout;
  // The canvas's shape on the monitor, in 320-wide pixel widths.
  const double shownW = static_cast<double>(canvas.width) / FramePixelsPerColumn(frameWidth);
  const double shownH = canvas.height * kPixelAspect;
  const double scale = std::min(outputW / shownW, outputH / shownH);
  const int w = std::clamp(static_cast<int>(std::lround(shownW * scale)), 1, outputW);
  const int h = std::clamp(static_cast<int>(std::lround(shownH * scale)), 1, outputH);
  layout.dest = {(outputW - w) / 2, (outputH - h) / 2, w, h};
  // At least as large as the destination: the final linear scale then shrinks
  // each pixel by less than one of its copies, so every row and column stays
  // whole and only the edges between pixels blend.
  layout.prescaleX = std::max(1, (w + canvas.width - 1) / canvas.width);
  layout.prescaleY = std::max(1, (h + canvas.height - 1) / canvas.height);
  if (maxTexture > 0) {
    layout.prescaleX = std::max(1, std::min(layout.prescaleX, maxTexture / canvas.width));
    layout.prescaleY = std::max(1, std::min(layout.prescaleY, maxTexture / canvas.height));
  }
  return layout;
}

}  // namespace vextron
