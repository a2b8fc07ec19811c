// Circles and arcs: outlines for both aspect cases, arcs, wrapping, radius
// lines in processing order, points off the screen, and the cost.
#include <algorithm>
#include <cstring>
#include <optional>

#include "services/costs.h"
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

// Radius 8 outlines around (100, 100), derived by hand from the octant points
// (8,0) (8,1) (8,2) (7,3) (7,4) (6,5) (5,6) and their reflections.
struct OutlineCase {
  std::optional<double> aspect;
  const char* grid;  // 17 columns, x 92..108, rows from y 100 - height
  int halfHeight;
};

const OutlineCase kOutlines[] = {
    {1.0,
     "......#####......\n"
     "....##.....##....\n"
     "...#.........#...\n"
     "..#...........#..\n"
     ".#.............#.\n"
     ".#.............#.\n"
     "#...............#\n"
     "#...............#\n"
     "#...............#\n"
     "#...............#\n"
     "#...............#\n"
     ".#.............#.\n"
     ".#.............#.\n"
     "..#...........#..\n"
     "...#.........#...\n"
     "....##.....##....\n"
     "......#####......\n",
     8},
    // The default 5/6: vertical offsets scaled by 213/256.
    {std::nullopt,
     "......#####......\n"
     "....##.....##....\n"
     "...#.........#...\n"
     "..#...........#..\n"
     ".#.............#.\n"
     "##.............##\n"
     "#...............#\n"
     "#...............#\n"
     "#...............#\n"
     "##.............##\n"
     ".#.............#.\n"
     "..#...........#..\n"
     "...#.........#...\n"
     "....##.....##....\n"
     "......#####......\n",
     7},
};

std::string Hashes(std::string grid) {
  for (char& c : grid) {
    if (c != '.' && c != '\n') c = '#';
  }
  return grid;
}

TEST_F(GraphicsTest, FullOutlinesWithAndWithoutAngles) {
  for (const OutlineCase& c : kOutlines) {
    for (const bool withAngles : {false, true}) {
      screen.ClearScreen();
      if (withAngles) {
        graphics.DrawCircle(100, 100, 8, 1, 0.0, 6.28, c.aspect);
      } else {
        graphics.DrawCircle(100, 100, 8, 1, std::nullopt, std::nullopt, c.aspect);
      }
      EXPECT_EQ(Hashes(Grid(92, 100 - c.halfHeight, 108, 100 + c.halfHeight)), c.grid)
          << "aspect " << c.aspect.value_or(5.0 / 6.0) << (withAngles ? " with angles" : "");
      // Nothing outside the rectangle either.
      EXPECT_EQ(Lit().size(),
                static_cast<size_t>(std::count(c.grid, c.grid + strlen(c.grid), '#')));
      EXPECT_EQ(screen.state().pen.x, 100);
      EXPECT_EQ(screen.state().pen.y, 100);
      EXPECT_EQ(screen.state().drawingColour, 1);
    }
  }
}

TEST_F(GraphicsTest, TallAspectNarrowsTheOutline) {
  // Aspect 2: horizontal offsets scaled by 128/256, the height stays.
  graphics.DrawCircle(100, 100, 8, 3, std::nullopt, std::nullopt, 2.0);
  const Points lit = Lit();
  int left = 999, right = -1, top = 999, bottom = -1;
  for (auto [x, y] : lit) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  EXPECT_EQ(left, 96);
  EXPECT_EQ(right, 104);
  EXPECT_EQ(top, 92);
  EXPECT_EQ(bottom, 108);
}

// Arcs of the radius 8, aspect 1 circle around (100, 100): 6 positions per
// octant, 48 in all. Expected pixels are offsets from the centre.
struct ArcCase {
  const char* what;
  double start, end;
  Points pixels;
};

const ArcCase kArcs[] = {
    {"1.5 to 1.8: positions 11 to 14, across the top",
     1.5,
     1.8,
     {{-2, -8}, {-1, -8}, {0, -8}, {1, -8}}},
    {"6.0 to 0.3 wraps through position 0", 6.0, 0.3, {{8, -2}, {8, -1}, {8, 0}, {8, 1}, {8, 2}}},
    // Two points share position 6; the radius line goes to the one processed
    // first, (5,-6), and (6,-5) stays a point.
    {"radius line at the start, position 6",
     -0.7854,
     0.7854,
     {{0, 0}, {1, -1}, {2, -2}, {3, -3}, {3, -4}, {4, -5}, {5, -6}, {6, -5}}},
    {"a wedge: both ends marked, wrapped",
     -6.0,
     -0.3,
     {{8, -1},
      {8, 0},
      {8, 1},  // arc
      {0, 0},
      {1, 0},
      {2, -1},
      {3, -1},
      {4, -1},
      {5, -1},
      {6, -2},
      {7, -2},
      {8, -2},  // up
      {2, 1},
      {3, 1},
      {4, 1},
      {5, 1},
      {6, 2},
      {7, 2},
      {8, 2}}},  // down
};

TEST_F(GraphicsTest, ArcsAndRadiusLines) {
  for (const ArcCase& c : kArcs) {
    screen.ClearScreen();
    graphics.DrawCircle(100, 100, 8, 2, c.start, c.end, 1.0);
    EXPECT_EQ(Offset(Lit(), -100, -100), c.pixels) << c.what;
  }
}

TEST_F(GraphicsTest, CirclePointsOffTheScreenAreSkipped) {
  graphics.DrawCircle(50, 50, 12, 3);
  Points whole = Offset(Lit(), -50, -50);
  for (auto [cx, cy] : {Point{0, 0}, Point{319, 199}, Point{5, 195}}) {
    screen.ClearScreen();
    graphics.DrawCircle(cx, cy, 12, 3);
    Points expected;
    for (auto [dx, dy] : whole) {
      if (cx + dx >= 0 && cx + dx < kScreenWidth && cy + dy >= 0 && cy + dy < kScreenHeight) {
        expected.insert({cx + dx, cy + dy});
      }
    }
    EXPECT_EQ(Lit(), expected) << cx << "," << cy;
  }
  // A radius line to an off-screen point is left out.
  screen.ClearScreen();
  graphics.DrawCircle(3, 100, 8, 3, -3.1416, 3.1416, 1.0);
  EXPECT_EQ(Lit(), Points{});
}

TEST_F(GraphicsTest, CircleCostsPerPointPlotted) {
  const int64_t full = CostOf([&] { graphics.DrawCircle(100, 100, 8, 3, {}, {}, 1.0); });
  // 7 octant steps of 8 points each, duplicates included.
  EXPECT_EQ(full, costs::kDrawCircleBase + costs::kDrawCirclePerPoint * 56);
  const int64_t arc = CostOf([&] { graphics.DrawCircle(100, 100, 8, 3, 1.5, 1.8, 1.0); });
  EXPECT_EQ(arc, costs::kDrawCircleBase + costs::kDrawCirclePerPoint * 5);
  const int64_t zero = CostOf([&] { graphics.DrawCircle(100, 100, 0, 3); });
  EXPECT_EQ(zero, costs::kDrawCircleBase + costs::kDrawCirclePerPoint * 8);
}

}  // namespace
}  // namespace vextron
