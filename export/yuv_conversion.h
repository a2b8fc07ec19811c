// 0x00RRGGBB pixels to the 4:2:0 planes of a video frame (studio-range
// BT.709), only where the picture changed: in a level most of a 1440 x 1080
// picture stays as it was from one frame to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/display_geometry.h"

namespace vextron {

struct YuvPlanes {
  uint8_t* data[3] = {};  // Y, Cb, Cr
  int pitch[3] = {};      // bytes a row
};

// Converts the rectangles of `rgb` (width x height, both even, tightly
// packed), each widened to whole 2 x 2 blocks.
void ConvertToYuv(const uint32_t* rgb, int width, int height, const std::vector<DisplayRect>& rects,
                  const YuvPlanes& out);

}  // namespace vextron
