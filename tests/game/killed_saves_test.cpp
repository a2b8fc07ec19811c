#include "tests/game/killed_saves.h"

namespace vextron {
namespace {

// Each kill starts a new process: under Wine a start costs some 100 ms, so
// fewer kills there (the long suite's thousand are Linux's).
#ifdef _WIN32
constexpr int kKills = 100;
#else
constexpr int kKills = 200;
#endif

TEST(SaveScores, AKilledSaveLeavesTheOldFileOrTheNewOneWhole) {
  const testing::KilledSaveFigures figures = testing::KillSaves(kKills);
  EXPECT_EQ(figures.wholeAfter, kKills);
  EXPECT_GT(figures.midWrite, 0) << "no kill landed inside a save";
  EXPECT_GT(figures.lastHigh, 0) << "no save was completed";
}

}  // namespace
}  // namespace vextron
