// Points and lines: stepping order, clamping, the pen and the cost.
#include <vector>

#include "services/costs.h"
#include "services/graphics_internal.h"
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

// Checks line drawing at two levels from one table of cases. The bare tracer hands its pixels to a
// callback, which exposes their order; DrawLine is then judged by the picture, pen, colour and
// cost it leaves behind. Further tests cover ends beyond the screen, drawing in colour 0, and
// PlotPoint, which lights nothing when its point is off the screen.
struct LineCase {
  int x1, y1, x2, y2;
  std::vector<Point> pixels;  // in drawing order
};

// The longer axis advances one pixel at a time, and an exact half on the other axis goes towards
// the end point. From (0,0) to (4,2), x 1 has y 0.5 and takes 1; drawn back from (4,2), x 3 has y
// 1.5 and takes 1, not 2.
const LineCase kLineCases[] = {
    {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    // Drawn from its first point, so the reverse line is not the same set.
    {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
    {7, 3, 4, 3, {{7, 3}, {6, 3}, {5, 3}, {4, 3}}},
    {5, 5, 5, 5, {{5, 5}}},
    // Each end clamped on its own: not clipped along the line.
    {-3, -8, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
};

TEST(LineStepping, VisitsPixelsInDrawingOrder) {
  for (const LineCase& c : kLineCases) {
    std::vector<Point> visited;
    const int count = graphics_detail::TraceLine(c.x1, c.y1, c.x2, c.y2, [&](int x, int y) {
      visited.push_back({x, y});
    });
    EXPECT_EQ(visited, c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    EXPECT_EQ(count, static_cast<int>(c.pixels.size()));
  }
}

TEST_F(GraphicsTest, DrawLineSetsItsPixelsMovesThePenAndCostsPerPixel) {
  for (const LineCase& c : kLineCases) {
    screen.ClearScreen();
    const int64_t cost = CostOf([&] { graphics.DrawLine(c.x1, c.y1, c.x2, c.y2, 2); });
    // Lit() returns an unordered view of the whole screen, so the clear above is needed, and
    // drawing order is not tested here.
    EXPECT_EQ(Lit(), Points(c.pixels.begin(), c.pixels.end()));
    for (auto [x, y] : c.pixels) EXPECT_EQ(screen.Pixel(x, y), 2);
    EXPECT_EQ(screen.state().pen.x, c.x2);
    EXPECT_EQ(screen.state().pen.y, c.y2);
    EXPECT_EQ(screen.state().drawingColour, 2);
    EXPECT_EQ(cost, costs::kDrawLineBase +
                        costs::kDrawLinePerPixel * static_cast<int64_t>(c.pixels.size()));
  }
}

TEST_F(GraphicsTest, DrawLineClampsToTheEdgeAndKeepsTheUnclampedPen) {
  graphics.DrawLine(10, 10, 400, 10);
  Points expected;
  for (int x = 10; x <= 319; ++x) expected.insert({x, 10});
  EXPECT_EQ(Lit(), expected);
  EXPECT_EQ(screen.Pixel(319, 10), 3);  // the default colour
  EXPECT_EQ(screen.state().pen.x, 400);
  EXPECT_EQ(screen.state().pen.y, 10);

  // A line wholly beyond a corner collapses onto the corner pixel.
  screen.ClearScreen();
  graphics.DrawLine(330, 205, 400, 250, 1);
  EXPECT_EQ(Lit(), (Points{{319, 199}}));
}

TEST_F(GraphicsTest, DrawLineOverwritesWithColourZero) {
  graphics.DrawLine(0, 5, 9, 5, 3);
  graphics.DrawLine(3, 5, 6, 5, 0);
  EXPECT_EQ(Grid(0, 5, 9, 5), "333....333\n");
}

TEST_F(GraphicsTest, PlotPointSetsOnePixelOrOnlyMovesThePen) {
  struct Case {
    int x, y, colour;
    bool drawn;
  };
  // Unlike a line's end, a point is not clamped: (-5,10) lights nothing, where a clamp would light
  // (0,10). The drawn cases avoid colour 0 because Lit() cannot see it.
  const Case cases[] = {{0, 0, 1, true},     {319, 199, 2, true}, {-5, 10, 3, false},
                        {320, 10, 1, false}, {10, 200, 2, false}, {10, -1, 0, false}};
  for (const Case& c : cases) {
    screen.ClearScreen();
    const int64_t cost = CostOf([&] { graphics.PlotPoint(c.x, c.y, c.colour); });
    EXPECT_EQ(Lit(), (c.drawn ? Points{{c.x, c.y}} : Points())) << c.x << "," << c.y;
    EXPECT_EQ(screen.state().pen.x, c.x);
    EXPECT_EQ(screen.state().pen.y, c.y);
    EXPECT_EQ(screen.state().drawingColour, c.colour);
    EXPECT_EQ(cost, costs::kPlotPoint);
  }
  // The last case left drawing colour 0, so a 3 here shows that an omitted colour is a fixed
  // default, not the last one used.
  graphics.PlotPoint(7, 8);
  EXPECT_EQ(screen.Pixel(7, 8), 3);
}

}  // namespace
}  // namespace vextron
