// The five tables read as one stream, the way every level start reads them.
#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

// Table 1 (77 values), table 2 (7), table 3 (28) and table 4 (12).
constexpr int kBeforeLevelRows = 124;

class TablesTest : public ::testing::Test {
 protected:
  // The reads of a level start, in their order.
  void ReadForLevel(int level) {
    game.state().level = level;
    game.ReadKindTable();
    game.ReadKillPoints();
    game.ReadBounds();
    game.ReadRaiderDelays();
    ASSERT_EQ(game.TablePosition(), kBeforeLevelRows);
    game.ReadLevelRows();
  }

  HeadlessSession session;
  Game game{*session.runtime};
  GameState& s = game.state();
};

// What the row of each level leaves in the arrays: the row of that level and
// no other (the rows are read from level 1 up, each overwriting the last).
struct LevelRow {
  int level;
  int kind1Respawn, kind2Fire, kind4Step, kind5Fire, kind6Respawn, kind7Ray, kind7Dir;
};

constexpr LevelRow kRows[] = {
    {1, 200, 14, 0, 0, 80, 9, 0}, {2, 150, 14, 2, 0, 90, 8, 0}, {3, 100, 12, 2, 0, 60, 7, 7},
    {4, 90, 12, 2, 18, 50, 7, 7}, {5, 80, 11, 2, 15, 50, 6, 7}, {6, 70, 11, 2, 12, 40, 5, 7},
};

TEST_F(TablesTest, EachLevelGetsItsOwnRow) {
  for (const LevelRow& row : kRows) {
    SCOPED_TRACE(row.level);
    ReadForLevel(row.level);
    EXPECT_EQ(s.respawnRange[1], row.kind1Respawn);
    EXPECT_EQ(s.fireThreshold[2], row.kind2Fire);
    EXPECT_EQ(s.stepXBase[4], row.kind4Step);
    EXPECT_EQ(s.fireThreshold[5], row.kind5Fire);
    EXPECT_EQ(s.respawnRange[6], row.kind6Respawn);
    // The raider flies at every level with kind 7's tolerances.
    EXPECT_EQ(s.rayTolerance[7], row.kind7Ray);
    // Table 1's heading of kind 7 never survives the level row.
    EXPECT_EQ(s.targetDir[7], row.kind7Dir);
  }
}

TEST_F(TablesTest, LevelRowsAgreeWithTheUnlockRules) {
  // levelAbsent is 1 exactly for the kinds the pass's gates keep out.
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE(level);
    ReadForLevel(level);
    const int absent[8] = {0, 0, 0, level <= 2, level <= 1, level <= 3, 0, level <= 2};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.levelAbsent[k], absent[k]) << "kind " << k;
    // Only kinds 1, 2 and 6 are on the playfield when a level starts.
    const int active[8] = {0, 1, 1, 0, 0, 0, 1, 0};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(s.targetActive[k], active[k]) << "kind " << k;
    // Kind 6 always starts to the right.
    EXPECT_EQ(s.targetDir[6], 3);
    // A kind that takes part can fire (a roll of 0..17 must beat the
    // threshold), except kind 5 at level 4.
    for (int k = 1; k <= 7; ++k) {
      if (absent[k]) continue;
      EXPECT_EQ(s.fireThreshold[k] >= 17, k == 5 && level == 4) << "kind " << k;
    }
  }
}

TEST_F(TablesTest, StreamRewindsSoTheNextLevelStartReadsItAgain) {
  ReadForLevel(3);
  EXPECT_EQ(game.TablePosition(), 0);
  const GameState first = s;
  ReadForLevel(3);
  EXPECT_EQ(s.loadWeight, first.loadWeight);
  EXPECT_EQ(s.killPoints, first.killPoints);
  EXPECT_EQ(s.targetXMax, first.targetXMax);
  EXPECT_EQ(s.raiderDelayBase, first.raiderDelayBase);
  EXPECT_EQ(s.rayTolerance, first.rayTolerance);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_GE(s.spawnCountdown[k], 5);
    EXPECT_LE(s.spawnCountdown[k], 304);
  }
}

TEST_F(TablesTest, RaiderDelaysShortenLevelByLevel) {
  game.ReadKindTable();
  game.ReadKillPoints();
  game.ReadBounds();
  game.ReadRaiderDelays();
  EXPECT_EQ(s.raiderDelayRange[1], 500);
  EXPECT_EQ(s.raiderDelayBase[1], 400);
  EXPECT_EQ(s.raiderDelayRange[6], 100);
  EXPECT_EQ(s.raiderDelayBase[6], 100);
  for (int level = 2; level <= 6; ++level) {
    EXPECT_LE(s.raiderDelayRange[level], s.raiderDelayRange[level - 1]);
    EXPECT_LE(s.raiderDelayBase[level], s.raiderDelayBase[level - 1]);
  }
}

}  // namespace
}  // namespace vextron
