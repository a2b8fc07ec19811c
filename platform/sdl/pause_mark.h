// The mark that shows a paused machine: two small bars in the top border
// strip of the canvas, outside the program's own picture, so neither a saved
// picture nor the programs ever see it.
#pragma once

#include <cstdint>

#include "platform/sdl/display_geometry.h"

namespace vextron {

// Draws the mark into a composed canvas (of a frame frameWidth wide) whose
// border colour is `border`.
void DrawPauseMark(CanvasSize canvas, int frameWidth, uint32_t border, uint32_t* out,
                   int pitchPixels);

}  // namespace vextron
