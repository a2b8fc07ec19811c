// PaintArea: a scan-line fill. Each run of non-border pixels is painted
// whole; a run that changed sends its extent on to the next row in its
// direction, and back to the row it came from where it reaches past it.
#include "services/costs.h"
#include "services/graphics.h"
#include "services/graphics_internal.h"

namespace vextron {

void Graphics::PushSegment(int y, int xLeft, int xRight, int direction) {
  if (y < 0 || y >= kScreenHeight) return;
  // A fixed budget, as on the original machine; never grown during a fill.
  if (fillWork_.size() == fillWork_.capacity()) throw RuntimeError(ErrorCode::OutOfMemory);
  fillWork_.push_back({static_cast<int16_t>(y), static_cast<int16_t>(xLeft),
                       static_cast<int16_t>(xRight), static_cast<int16_t>(direction)});
}

void Graphics::PaintArea(int x, int y, int paintColour, std::optional<int> borderColour) {
  screen_.RequireGraphics();
  graphics_detail::CheckWord(x);
  graphics_detail::CheckWord(y);
  graphics_detail::CheckColour(paintColour);
  const int borderValue = borderColour.value_or(paintColour);
  graphics_detail::CheckColour(borderValue);

  const auto paint = static_cast<uint8_t>(paintColour);
  const auto border = static_cast<uint8_t>(borderValue);
  int64_t painted = 0;
  // Paints the run of row `row` that holds `from` (not a border pixel) and
  // returns its extent; `changed` tells whether any pixel took a new value.
  auto fillRun = [&](int row, int from, int& left, int& right) {
    uint8_t* pixels = screen_.PixelRow(row);
    left = from;
    while (left > 0 && pixels[left - 1] != border) --left;
    right = from;
    while (right < kScreenWidth - 1 && pixels[right + 1] != border) ++right;
    bool changed = false;
    for (int i = left; i <= right; ++i) {
      changed = changed || pixels[i] != paint;
      pixels[i] = paint;
    }
    if (changed) painted += right - left + 1;
    return changed;
  };

  fillWork_.clear();
  if (graphics_detail::OnScreen(x, y) && screen_.Pixel(x, y) != border) {
    int left, right;
    if (fillRun(y, x, left, right)) {
      PushSegment(y - 1, left, right, -1);
      PushSegment(y + 1, left, right, 1);
    }
  }
  while (!fillWork_.empty()) {
    const Segment s = fillWork_.back();
    fillWork_.pop_back();
    for (int i = s.xLeft; i <= s.xRight; ++i) {
      if (screen_.Pixel(i, s.y) == border) continue;
      int left, right;
      if (fillRun(s.y, i, left, right)) {
        PushSegment(s.y + s.direction, left, right, s.direction);
        if (left < s.xLeft) PushSegment(s.y - s.direction, left, s.xLeft - 1, -s.direction);
        if (right > s.xRight) PushSegment(s.y - s.direction, s.xRight + 1, right, -s.direction);
      }
      i = right + 1;  // the next pixel is a border pixel (or past the edge)
    }
  }
  ScreenState& state = screen_.mutableState();
  state.pen = {x, y};
  state.drawingColour = paintColour;
  clock_.Spend(costs::kPaintAreaBase + costs::kPaintAreaPerPixel * painted);
}

}  // namespace vextron
