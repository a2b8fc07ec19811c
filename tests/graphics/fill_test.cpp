// PaintArea: what is reached, what blocks, the screen edge, and the bounded
// work list.
#include "services/costs.h"
#include "services/errors.h"
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

class FillTest : public GraphicsTest {
 protected:
  // A 9 x 7 box outline in colour 3 at x 0..8, y 0..6.
  void Box() {
    graphics.DrawLine(0, 0, 8, 0);
    graphics.DrawLine(8, 0, 8, 6);
    graphics.DrawLine(8, 6, 0, 6);
    graphics.DrawLine(0, 6, 0, 0);
  }
  std::string BoxGrid() const { return Grid(0, 0, 9, 7); }
};

TEST_F(FillTest, FillsTheBoundedAreaWhateverColourItHeld) {
  Box();
  graphics.PlotPoint(3, 2, 2);
  graphics.PlotPoint(5, 4, 1);
  graphics.PlotPoint(9, 3, 2);  // outside, untouched
  const int64_t cost = CostOf([&] { graphics.PaintArea(4, 3, 1, 3); });
  EXPECT_EQ(BoxGrid(),
            "333333333.\n"
            "311111113.\n"
            "311111113.\n"
            "3111111132\n"
            "311111113.\n"
            "311111113.\n"
            "333333333.\n"
            "..........\n");
  EXPECT_EQ(screen.state().pen.x, 4);
  EXPECT_EQ(screen.state().pen.y, 3);
  EXPECT_EQ(screen.state().drawingColour, 1);
  EXPECT_EQ(cost, costs::kPaintAreaBase + costs::kPaintAreaPerPixel * 35);
}

TEST_F(FillTest, ReachesRoundCornersAndBackUpTheOtherSide) {
  // A U-shaped area: the wall at x 4 leaves a gap only at the bottom row.
  Box();
  graphics.DrawLine(4, 0, 4, 4);
  graphics.PaintArea(1, 1, 2, 3);
  EXPECT_EQ(BoxGrid(),
            "333333333.\n"
            "322232223.\n"
            "322232223.\n"
            "322232223.\n"
            "322232223.\n"
            "322222223.\n"
            "333333333.\n"
            "..........\n");
}

TEST_F(FillTest, DefaultBorderIsThePaintColour) {
  graphics.DrawLine(0, 0, 8, 0, 2);
  graphics.DrawLine(8, 0, 8, 6, 2);
  graphics.DrawLine(8, 6, 0, 6, 2);
  graphics.DrawLine(0, 6, 0, 0, 2);
  graphics.PlotPoint(2, 2, 3);
  graphics.PaintArea(4, 3, 2);
  EXPECT_EQ(Grid(0, 0, 9, 1), "222222222.\n222222222.\n");
  EXPECT_EQ(Grid(0, 6, 9, 7), "222222222.\n..........\n");
}

TEST_F(FillTest, StartingOnTheBorderOrOffTheScreenChangesNothing) {
  Box();
  const auto picture = screen.Pixels();
  const Point starts[] = {{0, 3}, {8, 6}, {-1, 3}, {320, 5}, {5, 200}};
  for (auto [x, y] : starts) {
    graphics.PaintArea(x, y, 1, 3);
    EXPECT_TRUE(screen.Pixels() == picture) << x << "," << y;
    EXPECT_EQ(screen.state().pen.x, x);
  }
}

TEST_F(FillTest, AnUnchangedRunDoesNotSpread) {
  // Row 3 of the box already holds the paint colour: the fill from above
  // stops there and the rows below stay as they were.
  Box();
  graphics.DrawLine(1, 3, 7, 3, 1);
  graphics.PaintArea(4, 1, 1, 3);
  EXPECT_EQ(BoxGrid(),
            "333333333.\n"
            "311111113.\n"
            "311111113.\n"
            "311111113.\n"
            "3.......3.\n"
            "3.......3.\n"
            "333333333.\n"
            "..........\n");
  // A start run that is already painted reaches nothing at all.
  graphics.PaintArea(4, 3, 1, 3);
  EXPECT_EQ(Grid(1, 4, 7, 5), ".......\n.......\n");
}

TEST_F(FillTest, StaysWithinTheScreen) {
  graphics.DrawLine(0, 100, 319, 100, 3);
  const int64_t cost = CostOf([&] { graphics.PaintArea(160, 50, 2, 3); });
  EXPECT_EQ(screen.Pixel(0, 0), 2);
  EXPECT_EQ(screen.Pixel(319, 99), 2);
  EXPECT_EQ(screen.Pixel(160, 101), 0);
  EXPECT_EQ(Lit().size(), 320u * 101u);
  EXPECT_EQ(cost, costs::kPaintAreaBase + costs::kPaintAreaPerPixel * 320 * 100);
}

TEST_F(FillTest, AWorkListOverflowIsOutOfMemory) {
  // Open rows between rows of single-pixel gaps: each gap row leaves many
  // pending segments behind, far more than the fill keeps.
  for (int y = 1; y < kScreenHeight; y += 2) {
    for (int x = 1; x < kScreenWidth; x += 2) screen.SetPixel(x, y, 3);
  }
  try {
    graphics.PaintArea(0, 0, 1, 3);
    ADD_FAILURE() << "the fill finished";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::OutOfMemory);
  }
  // The same pattern over a small area fits.
  screen.ClearScreen();
  for (int y = 1; y < 20; y += 2) {
    for (int x = 1; x < 40; x += 2) screen.SetPixel(x, y, 3);
  }
  graphics.DrawLine(0, 20, 40, 20, 3);
  graphics.DrawLine(40, 0, 40, 20, 3);
  graphics.PaintArea(0, 0, 1, 3);
  EXPECT_EQ(screen.Pixel(38, 19), 1);
  EXPECT_EQ(screen.Pixel(41, 0), 0);
}

}  // namespace
}  // namespace vextron
