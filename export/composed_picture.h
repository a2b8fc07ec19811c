// The picture as the window shows it at a given size: the frame in its canvas
// (border colour, shift, border strip), prescaled by whole pixels and scaled
// once linearly to its 4:3 place, black around. Only what changed since the
// last frame is composed and scaled again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/canvas_scaler.h"
#include "platform/sdl/display_geometry.h"
#include "services/platform.h"

namespace vextron {

class ComposedPicture {
 public:
  ComposedPicture(int width, int height);

  // Brings the picture up to `frame`, the one presented after the last one
  // shown; returns the rectangles written, valid until the next call.
  const std::vector<DisplayRect>& Show(const Frame& frame);

  // Forgets what was shown: black, and the next Show writes every pixel.
  void Reset();

  int width() const { return width_; }
  int height() const { return height_; }
  // 0x00RRGGBB, row by row, width * height.
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> canvasPixels_;
  CanvasChanges canvasChanges_;
  CanvasScaler scaler_;
  std::optional<CanvasPlace> held_;  // what the canvas holds
  DisplayRect drawnDest_;
  std::vector<DisplayRect> changed_;
};

}  // namespace vextron
