// The targets: appearing under the load limit, bouncing, stepping, turning
// and steering, the gates of the later kinds and the raider's crossing.
#include <set>
#include <vector>

#include "tests/game/action_fixture.h"

namespace vextron::action_test {
namespace {

// Drives the target code in two ways: one kind at a time through Update, or whole passes through
// UpdateTargets, where the gates and the raider's crossing also run. Each scenario loads a level,
// overwrites the state that matters (position, heading, countdown, turnRoll, score), runs one or
// more passes and compares the state with what is on the screen. LoadLevel has to come first,
// because the values set by hand must replace the level's own. Where chance decides, the generator
// is seeded after loading, so that loading cannot shift the draws.
class TargetsTest : public ActionTest {
 protected:
  // Keeps kinds 1, 2 and 6 away for the whole test, so a chain visits only them.
  void EmptyPlayfield() {
    // Each visit takes 1 off a countdown, and no test here runs more than about a hundred passes
    // on one loaded level, so 30000 never runs out.
    for (int k = 1; k <= 7; ++k) s.spawnCountdown[k] = 30000;
  }

  // UpdateTarget takes its kind from currentKind, so that must be set before the call.
  void Update(int kind) {
    s.currentKind = kind;
    game.UpdateTarget();
  }

  // A target is a solid 16 x 10 block in colour 1, so a single missing pixel brings the count
  // below 160.
  bool DrawnAt(int x, int y) { return Count(x, y, 16, 10, 1) == 160; }
};

// The present kinds make up the load; countdown is the value before the visit, so 1 runs out
// during it and 2 does not.
struct SpawnCase {
  std::vector<int> present;
  int kind;
  int countdown;
  bool comesOn;
};

TEST_F(TargetsTest, ATargetComesOnWhenItsCountdownRunsOutAndTheLoadIsBelowSeven) {
  // The load is tested before the newcomer's own weight is added: with 6 present, kind 3 still
  // comes on and takes the total to 8.
  const SpawnCase cases[] = {
      {{1, 2, 5, 6}, 3, 1, true},      // load 6 still admits a weight of 2
      {{1, 2, 3, 6}, 5, 1, true},      // load 5 admits a weight of 3
      {{1, 2, 4, 5}, 3, 1, false},     // load 7 admits nothing
      {{1, 2, 3, 4, 6}, 7, 1, false},  // load 7 again
      {{1, 2, 6}, 4, 2, false},        // the countdown has not run out
  };
  for (const SpawnCase& c : cases) {
    LoadLevel(6);
    rt.screen().ClearScreen();
    for (int k : c.present) Place(k, 150, 60);
    s.spawnCountdown[c.kind] = c.countdown;
    s.targetDir[c.kind] = 4;
    // 7 is the roll that makes targets turn, so keeping heading 4 shows that the visit which
    // brings a target on skips the turning.
    s.turnRoll = 7;
    Update(c.kind);
    EXPECT_EQ(s.spawnCountdown[c.kind], c.countdown - 1);
    EXPECT_EQ(s.targetActive[c.kind], c.comesOn ? 1 : 0) << "kind " << c.kind;
    if (!c.comesOn) {
      // Place only sets up state, so the cleared screen stays empty unless the update itself
      // draws.
      EXPECT_EQ(Count(0, 0, kScreenWidth, kScreenHeight, 1), 0) << "nothing drawn";
      continue;
    }
    EXPECT_GE(s.targetX[c.kind], 7);
    EXPECT_LE(s.targetX[c.kind], 265);
    EXPECT_GE(s.targetY[c.kind], 22);
    EXPECT_LE(s.targetY[c.kind], 139);
    EXPECT_EQ(s.targetDir[c.kind], 4) << "a target just come on does not turn";
    EXPECT_GE(s.fireRoll[c.kind], 0);
    EXPECT_LE(s.fireRoll[c.kind], 17);
    EXPECT_TRUE(DrawnAt(s.targetX[c.kind], s.targetY[c.kind]));
  }
}

TEST_F(TargetsTest, ATargetKeptOutByTheLoadComesOnOnceAnotherHasGone) {
  LoadLevel(6);
  for (int k : {1, 2, 4, 5}) Place(k, 150, 60);
  s.spawnCountdown[3] = 1;
  // Three visits take the countdown from 1 through 0 and -1 to -2, so coming on later depends on
  // it being at or below zero, not exactly zero.
  for (int pass = 1; pass <= 3; ++pass) Update(3);
  EXPECT_EQ(s.targetActive[3], 0);
  EXPECT_EQ(s.spawnCountdown[3], -2) << "the countdown goes on falling";
  // Kind 5 weighs 3, so the load drops from 7 to 4.
  s.targetActive[5] = 0;
  Update(3);
  EXPECT_EQ(s.targetActive[3], 1);
}

// Headings run clockwise from 1 (up) through 3 (right), 5 (down) and 7 (left) to 8 (up and left).
struct BoundsCase {
  int kind, x, y, dir;
  int turnsTo;
};

TEST_F(TargetsTest, ATargetOutsideItsBoxTurnsBackWithTheVerticalRuleWinningInACorner) {
  const BoundsCase cases[] = {
      {1, 10, 80, 7, 3},   {1, 272, 80, 3, 7},  {1, 100, 24, 1, 5},
      {1, 100, 145, 5, 1}, {1, 10, 145, 4, 1},  // left and below: up, not right
      {1, 272, 24, 8, 5},  {4, 262, 132, 2, 1}, {1, 100, 80, 6, 6},   // inside: no turn
      {6, 267, 10, 3, 7},  {6, 4, 10, 7, 3},    {6, 100, 200, 3, 3},  // kind 6 has no vertical
                                                                      // bounds
  };
  for (const BoundsCase& c : cases) {
    LoadLevel(6);
    rt.screen().ClearScreen();
    Place(c.kind, c.x, c.y);
    s.targetDir[c.kind] = c.dir;
    // Any roll but 7 rules out a random turn, leaving the bounds as the only cause of a new
    // heading.
    s.turnRoll = 0;
    Update(c.kind);
    ASSERT_EQ(s.targetDir[c.kind], c.turnsTo) << "kind " << c.kind << " at " << c.x << "," << c.y;
    // One step of the new heading, of the base step plus the random part.
    const int k = c.kind;
    EXPECT_GE(s.stepX, s.stepXBase[k]);
    // A random range of 0 would make this an empty interval; the max leaves room for exactly the
    // base step.
    EXPECT_LT(s.stepX, s.stepXBase[k] + std::max(1, s.stepRandomRange[k]));
    EXPECT_GE(s.stepY, s.stepYBase[k]);
    EXPECT_LT(s.stepY, s.stepYBase[k] + std::max(1, s.stepRandomRange[k]));
    // Indexed by heading, with entry 0 unused and y growing downwards. Kind 1 at x 10 turns to 3,
    // so x becomes 10 + stepX and y stays 80.
    const int dx[] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    const int dy[] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    EXPECT_EQ(s.targetX[k], c.x + dx[c.turnsTo] * s.stepX);
    EXPECT_EQ(s.targetY[k], c.y + dy[c.turnsTo] * s.stepY);
    // Kind 6 is drawn at row 10 whatever its targetY, even in the case that places it at 200.
    EXPECT_TRUE(DrawnAt(s.targetX[k], k == 6 ? 10 : s.targetY[k]));
  }
}

// Where a turning target heads: random, or steered to one side.
enum class Steer { None, Left, Right };

// shipX matters to kinds 4 and 5 only, and the two kind 6 fields to kind 2 only.
struct TurnCase {
  int kind, x, shipX;
  bool kind6Present;
  int kind6X;
  Steer steer;
};

TEST_F(TargetsTest, InATurningPassTargetsPickNewHeadingsAndKindsTwoFourAndFiveSteer) {
  const TurnCase cases[] = {
      {4, 200, 50, false, 0, Steer::Left},  // 210 > 54: towards the ship on the left
      {4, 20, 250, false, 0, Steer::Right},
      {5, 100, 100, false, 0, Steer::Left},  // 111 > 105
      {5, 95, 101, false, 0, Steer::Right},  // 106 is not above 106
      {2, 100, 0, true, 200, Steer::Right},  // kind 2 makes for kind 6
      {2, 200, 0, true, 50, Steer::Left},
      {2, 200, 0, false, 50, Steer::None},  // nothing to make for
      {1, 100, 0, true, 50, Steer::None},
      {3, 100, 0, true, 50, Steer::None},
      {7, 100, 0, true, 50, Steer::None},
  };
  for (const TurnCase& c : cases) {
    std::set<bool> kept;
    for (int seed = 1; seed <= 40; ++seed) {
      LoadLevel(6);
      Place(c.kind, c.x, 80);
      s.targetDir[c.kind] = 1;  // straight up: the step leaves x as it is
      s.shipX = c.shipX;
      // Set after LoadLevel, which starts a level with kind 6 already on the playfield.
      s.targetActive[6] = c.kind6Present ? 1 : 0;
      s.targetX[6] = c.kind6X;
      s.turnRoll = 7;
      rt.random().SeedRandom(seed);
      // Copied after seeding and before the update, so both generators stand at the same point of
      // the sequence.
      RandomGenerator twin(rt.random());  // draws what the update will draw
      Update(c.kind);

      twin.Random();  // the steps
      twin.Random();
      // Gives 1 to 8: a draw of 0.5 makes heading 5.
      int heading = 1 + static_cast<int>(8 * twin.Random());
      const bool keep = twin.Random() > 0.6;
      if (!keep && c.steer != Steer::None) {
        // Steering left gives 6 to 8 and right 2 to 4, the three headings with a sideways part in
        // that direction; this replaces the random heading drawn first.
        heading = (c.steer == Steer::Left ? 6 : 2) + static_cast<int>(3 * twin.Random());
      }
      kept.insert(keep);
      ASSERT_EQ(s.targetDir[c.kind], heading) << "kind " << c.kind << " seed " << seed;
    }
    EXPECT_EQ(kept.size(), 2u) << "both the random and the steered heading were tried";
  }
}

TEST_F(TargetsTest, OutsideATurningPassAndForKindSixTheHeadingStays) {
  // 6 and 8 are the neighbours of the turning roll 7.
  for (int roll : {0, 6, 8, 14}) {
    LoadLevel(6);
    Place(4, 100, 80);
    s.targetDir[4] = 2;
    s.turnRoll = roll;
    Update(4);
    EXPECT_EQ(s.targetDir[4], 2) << "turnRoll " << roll;
  }
  // Several seeds, because a random heading could happen to be 3 once.
  for (int seed = 1; seed <= 10; ++seed) {
    Place(6, 100, 10);
    s.targetDir[6] = 3;
    s.turnRoll = 7;
    rt.random().SeedRandom(seed);
    Update(6);
    EXPECT_EQ(s.targetDir[6], 3);
  }
}

struct GateCase {
  int kind, level, score;
  bool opens;
};

TEST_F(TargetsTest, AGateOpensAboveFiveThousandFromItsLevelOnAndTheKindJoinsAPassLater) {
  const GateCase cases[] = {
      {4, 2, 5001, true},  {4, 2, 5000, false}, {4, 1, 5001, false},
      {3, 3, 5001, true},  {3, 2, 9000, false}, {5, 4, 5001, true},
      {5, 3, 9000, false}, {7, 3, 5001, true},  {7, 2, 9000, false},
  };
  for (const GateCase& c : cases) {
    LoadLevel(c.level);
    EmptyPlayfield();
    s.kind3Unlocked = s.kind4Unlocked = s.kind5Unlocked = s.kind7Unlocked = 0;
    // The scores here are high enough for the raider to count down too; 1000 keeps it from
    // starting within the two passes.
    s.raiderCountdown = 1000;
    s.score = c.score;
    s.spawnCountdown[c.kind] = 50;
    // Indexed by kind; kinds 1, 2 and 6 have no gate, and no case uses their null entries.
    const int* unlocked[] = {nullptr,          nullptr,          nullptr, &s.kind3Unlocked,
                             &s.kind4Unlocked, &s.kind5Unlocked, nullptr, &s.kind7Unlocked};
    game.UpdateTargets();
    EXPECT_EQ(*unlocked[c.kind], c.opens ? 1 : 0) << "kind " << c.kind << " level " << c.level;
    EXPECT_EQ(s.spawnCountdown[c.kind], 50) << "not visited in the pass its gate opens";
    game.UpdateTargets();
    EXPECT_EQ(s.spawnCountdown[c.kind], c.opens ? 49 : 50);
  }
}

TEST_F(TargetsTest, TheRaiderCrossesInEightyTwoDrawingsAndWaitsForTheNextRun) {
  s.soundOn = 1;
  std::set<int> sides;
  // The side is drawn at random, so seeds are tried until both have come up.
  for (int seed = 1; seed <= 20 && sides.size() < 2; ++seed) {
    LoadLevel(1);
    EmptyPlayfield();
    rt.screen().ClearScreen();
    rt.random().SeedRandom(seed);
    s.score = 2001;
    s.raiderCountdown = 1;
    std::vector<int> xs, ys;
    const int64_t start = rt.clock().Now();
    for (int pass = 1; pass <= 100; ++pass) {
      const int64_t took = Elapsed([&] { game.UpdateTargets(); });
      // The pass that ends the run leaves before its position is recorded, which is why 83 steps
      // give 82 entries.
      if (s.raiderActive == 0) break;
      EXPECT_GE(took, 650 * costs::kWaitCount);
      EXPECT_TRUE(DrawnAt(s.targetX[7], s.targetY[7]));
      xs.push_back(s.targetX[7]);
      ys.push_back(s.targetY[7]);
    }
    const int side = s.raiderSide;
    sides.insert(side);
    ASSERT_EQ(xs.size(), 82u);
    for (int i = 0; i < 82; ++i) {
      // From the left the last drawing is at 14 + 3 * 81 = 257, from the right at 256 - 243 = 13;
      // one more step gives the end places 260 and 10.
      EXPECT_EQ(xs[i], side == 0 ? 14 + 3 * i : 256 - 3 * i);
      EXPECT_EQ(ys[i], 31 + i);
    }
    // The 83rd step takes the raider off with the large blank.
    const int endX = side == 0 ? 260 : 10;
    EXPECT_EQ(s.targetX[7], endX);
    EXPECT_EQ(Count(endX, 113, 24, 16, 0), 24 * 16);
    EXPECT_EQ(s.raiderStarted, 0);
    // The next wait is level 1's base of 400 plus a random 0 to 499.
    EXPECT_GE(s.raiderCountdown, 400);
    EXPECT_LE(s.raiderCountdown, 899);
    const HeardSound heard = Heard();
    EXPECT_NEAR(heard.FrequencyBetween(start, start + 40 * kTickMicros), 90, 2);
    // Drops this run's sound so that the next seed's frequency is measured on its own samples.
    session.platform.ClearSamples();
  }
  EXPECT_EQ(sides.size(), 2u) << "runs from both sides";
}

struct RaiderWaitCase {
  int score;
  bool kind7Present;
  bool steps;
};

TEST_F(TargetsTest, TheRaiderStandsStillWhileTheScoreIsAtMostTwoThousandOrKindSevenFlies) {
  const RaiderWaitCase cases[] = {{2001, false, true}, {2000, false, false}, {9000, true, false}};
  for (const RaiderWaitCase& c : cases) {
    // Each condition is tried both on a raider still waiting and on one in mid-crossing.
    for (bool flying : {false, true}) {
      LoadLevel(3);
      EmptyPlayfield();
      s.raiderActive = s.raiderStarted = 0;
      // The run is set up with a score that lets the raider move; the case's own score is put in
      // only afterwards.
      s.score = 2001;
      s.raiderCountdown = flying ? 1 : 300;
      for (int pass = 1; pass <= 5; ++pass) game.UpdateTargets();
      ASSERT_EQ(s.raiderActive, flying ? 1 : 0);
      const int x = s.targetX[7], y = s.targetY[7], countdown = s.raiderCountdown;
      s.score = c.score;
      if (c.kind7Present) {
        s.targetActive[7] = 1;
        // A score of 9000 at level 3 opens the gate again in the measured pass, but a kind is
        // first visited in the pass after that.
        s.kind7Unlocked = 0;  // so that kind 7 itself does not move either
      }
      const int64_t took = Elapsed([&] { game.UpdateTargets(); });
      // The countdown falls during a crossing as well, so it shows a frozen pass in both
      // situations.
      EXPECT_EQ(s.raiderCountdown, c.steps ? countdown - 1 : countdown);
      EXPECT_EQ(s.raiderActive, flying ? 1 : 0) << "a frozen run stays on";
      if (flying) {
        EXPECT_EQ(s.targetX[7], c.steps ? x + 3 * s.raiderDir : x) << "score " << c.score;
        EXPECT_EQ(s.targetY[7], c.steps ? y + 1 : y);
        // The long wait belongs to a raider step, so a frozen pass must also be shorter.
        EXPECT_EQ(took >= 650 * costs::kWaitCount, c.steps);
      }
    }
  }
}

}  // namespace
}  // namespace vextron::action_test
