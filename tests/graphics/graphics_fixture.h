// A graphics-mode screen with its drawing services, and ways to read the
// picture back: the set of lit pixels and text grids of a rectangle.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "services/graphics.h"
#include "services/screen.h"

namespace vextron {

using Point = std::pair<int, int>;
using Points = std::set<Point>;

class GraphicsTest : public ::testing::Test {
 protected:
  GraphicsTest() { screen.SetScreenMode(1, 0); }

  // Every pixel that is not 0.
  Points Lit() const {
    Points lit;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (screen.Pixel(x, y) != 0) lit.insert({x, y});
      }
    }
    return lit;
  }

  // Rows of the rectangle, '.' for 0 and the digit otherwise, each row ended by '\n'.
  std::string Grid(int left, int top, int right, int bottom) const {
    std::string grid;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const int value = screen.Pixel(x, y);
        grid += value == 0 ? '.' : static_cast<char>('0' + value);
      }
      grid += '\n';
    }
    return grid;
  }

  // Emulated time spent by `action`.
  template <typename Action>
  int64_t CostOf(Action&& action) {
    const int64_t before = clock.Now();
    action();
    return clock.Now() - before;
  }

  MachineClock clock;
  Screen screen{clock};
  Graphics graphics{screen, clock};
};

// Shifts a set of points relative to a centre.
inline Points Offset(const Points& points, int dx, int dy) {
  Points moved;
  for (auto [x, y] : points) moved.insert({x + dx, y + dy});
  return moved;
}

}  // namespace vextron
