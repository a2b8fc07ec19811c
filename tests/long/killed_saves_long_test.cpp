// The killed-save test at a thousand kills (ctest label `long`: scripts/test
// runs it only when asked, scripts/test --long).
#include "tests/game/killed_saves.h"

namespace vextron {
namespace {

TEST(SaveScoresLong, AThousandKilledSavesLeaveEveryFileWhole) {
  const testing::KilledSaveFigures figures = testing::KillSaves(1000);
  EXPECT_EQ(figures.wholeAfter, 1000);
  EXPECT_GT(figures.midWrite, 0) << "no kill landed inside a save";
  EXPECT_GT(figures.lastHigh, 0) << "no save was completed";
}

}  // namespace
}  // namespace vextron
