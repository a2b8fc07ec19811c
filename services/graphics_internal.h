// Pieces shared by the drawing services: argument checks and the line
// stepping used by DrawLine, the macro's strokes and a circle's radius lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "services/errors.h"
#include "services/screen.h"

namespace vextron::graphics_detail {

inline void CheckColour(int colour) {
  if (colour < 0 || colour > 3) IllegalFunctionCall();
}

// Coordinates and sizes are 16-bit numbers of the programs.
inline void CheckWord(int value) {
  if (value < INT16_MIN || value > INT16_MAX) throw RuntimeError(ErrorCode::Overflow);
}

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Calls plot(x, y) for every pixel of the line between the two end points,
// each clamped into the screen first, in drawing order. Returns the count.
template <typename Plot>
int TraceLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  x1 = std::clamp(x1, 0, kScreenWidth - 1);
  x2 = std::clamp(x2, 0, kScreenWidth - 1);
  y1 = std::clamp(y1, 0, kScreenHeight - 1);
  y2 = std::clamp(y2, 0, kScreenHeight - 1);
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int stepX = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
  const int stepY = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
  // Equal deltas step along y.
  const bool alongX = dy < dx;
  const int major = alongX ? dx : dy;
  const int minor = alongX ? dy : dx;
  int error = major / 2;
  int x = x1;
  int y = y1;
  const int count = major + 1;
  for (int i = 0; i < count; ++i) {
    plot(x, y);
    error += minor;
    if (error >= major) {
      error -= major;
      if (alongX) {
        y += stepY;
      } else {
        x += stepX;
      }
    }
    if (alongX) {
      x += stepX;
    } else {
      y += stepY;
    }
  }
  return count;
}

inline int StrokeLine(Screen& screen, int x1, int y1, int x2, int y2, int colour) {
  const auto value = static_cast<uint8_t>(colour);
  return TraceLine(x1, y1, x2, y2, [&](int x, int y) { screen.SetPixel(x, y, value); });
}

}  // namespace vextron::graphics_detail
