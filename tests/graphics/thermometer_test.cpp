// The game's thermometer bulb: outline, fill and the opening at the top.
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

TEST_F(GraphicsTest, ThermometerBulb) {
  graphics.DrawCircle(301, 156, 8, 3, 0.0, 6.28, 1.4);
  graphics.PaintArea(301, 156, 2, 3);
  graphics.DrawCircle(301, 156, 8, 0, 1.5, 1.8, 1.4);
  // x 293..309, y 146..166: the centre is the middle column of row 11.
  EXPECT_EQ(Grid(293, 146, 309, 166),
            ".................\n"
            ".................\n"
            ".................\n"  // y 148: the top of the outline, opened by the arc
            ".....3322233.....\n"
            "....322222223....\n"
            "....322222223....\n"
            "...32222222223...\n"
            "...32222222223...\n"
            "..3222222222223..\n"
            "..3222222222223..\n"
            "..3222222222223..\n"
            "..3222222222223..\n"
            "..3222222222223..\n"
            "...32222222223...\n"
            "...32222222223...\n"
            "....322222223....\n"
            "....322222223....\n"
            ".....3322233.....\n"
            ".......333.......\n"
            ".................\n"
            ".................\n");
  EXPECT_EQ(Lit().size(), 162u);  // nothing beyond the grid
}

}  // namespace
}  // namespace vextron
