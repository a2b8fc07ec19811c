#include "export/composed_picture.h"

#include <algorithm>
#include <cstddef>

namespace vextron {

ComposedPicture::ComposedPicture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

void ComposedPicture::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  scaler_.Invalidate();
  held_.reset();
  drawnDest_ = {};
}

const std::vector<DisplayRect>& ComposedPicture::Show(const Frame& frame) {
  changed_.clear();
  if (frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height) return changed_;
  const CanvasSize canvas = CanvasFor(frame);
  const DisplayLayout layout = FitCanvas(width_, height_, canvas, frame.width);
  const DisplayRect& dest = layout.dest;
  if (dest.w <= 0 || dest.h <= 0) return changed_;
  scaler_.Prepare(canvas, layout);
  // A canvas of another shape (a shift, the 80-column screen) leaves parts of
  // the old place outside the new one: the letterbox is cleared again.
  if (dest != drawnDest_) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    scaler_.Invalidate();
    drawnDest_ = dest;
    changed_.push_back({0, 0, width_, height_});
  }
  canvasPixels_.resize(static_cast<size_t>(canvas.width) * canvas.height);
  // The frame's own changed rows count where the canvas holds the frame
  // shown before it, at the same place in the same border.
  UpdateCanvas(frame, canvas, canvasPixels_.data(), canvasChanges_, held_ == PlaceOf(frame));
  held_ = PlaceOf(frame);
  uint32_t* origin = pixels_.data() + static_cast<ptrdiff_t>(dest.y) * width_ + dest.x;
  for (const DisplayRect& rect :
       scaler_.Scale(canvasPixels_.data(), canvasChanges_, origin, width_)) {
    changed_.push_back({dest.x + rect.x, dest.y + rect.y, rect.w, rect.h});
  }
  return changed_;
}

}  // namespace vextron
