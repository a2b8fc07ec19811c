// The targets' shots: their order in a pass, their lines and tones, when they
// hit the ship; the ship's explosion, its loss, the next ship's arrival, the
// reserve row and the bonus ships.
#include <set>
#include <utility>
#include <vector>

#include "tests/game/action_fixture.h"

namespace vextron::action_test {
namespace {

constexpr int kRaider = 8;  // in the tables below: the raider on kind 7's record

class EnemyFireTest : public ActionTest {
 protected:
  // Kinds present at x 20 + 30 per kind, y 40; the ready ones fire in this pass.
  void Ready(const std::vector<int>& kinds) {
    for (int k = 1; k <= 7; ++k) {
      Place(k, 20 + 30 * (k - 1), k == 6 ? 10 : 40);
      s.fireRoll[k] = 0;
    }
    s.raiderActive = 0;
    for (int k : kinds) {
      if (k == kRaider) {
        s.targetActive[7] = 0;
        s.raiderActive = 1;
      } else {
        s.fireRoll[k] = 17;
      }
    }
  }

  // Starts just before a clock tick, so that the tick falls inside what follows.
  void JustBeforeATick(int64_t lead) {
    const double nextTick = (rt.clock().Ticks() + 1) * kTickMicros;
    rt.clock().SpendUntil(static_cast<int64_t>(nextTick) - lead);
  }

  // Fills the reserve row's band with colour 1, so blanks show.
  void PaintReserveBand() {
    for (int y = 179; y < 184; ++y) rt.graphics().DrawLine(170, y, 290, y, 1);
  }
};

struct OrderCase {
  std::vector<int> ready;
  std::vector<int> tones;  // one tick each, back to back
  int lastFiring;
};

TEST_F(EnemyFireTest, KindsFireInTheirOrderAndAStraightShotEndsThePass) {
  const OrderCase cases[] = {
      {{1, 2, 3, 4}, {200, 300, 500}, 4},  // kind 2 firing skips kind 3
      {{1, 3, 5, 6}, {200, 450, 450, 500}, 6},
      {{3, 4, 5, 6, 7}, {450, 500}, 4},
      {{5, 7}, {450, 500}, 7},
      {{6, 7}, {500}, 6},
      {{2, 5}, {300, 450}, 5},
  };
  s.soundOn = 1;
  for (const OrderCase& c : cases) {
    LoadLevel(6);
    Ready(c.ready);
    s.shipX = 276;
    session.platform.ClearSamples();
    const double start = rt.clock().Now();
    EXPECT_EQ(game.EnemyFire(), Stage::Continue);
    const HeardSound heard = Heard();
    EXPECT_NEAR(heard.SoundingMicros(), c.tones.size() * kTickMicros, kTickMicros / 2)
        << "shots before " << c.lastFiring;
    for (size_t i = 0; i < c.tones.size(); ++i) {
      EXPECT_NEAR(heard.ToneFrequency(start, i), c.tones[i], 8)
          << "shot " << i + 1 << " before " << c.lastFiring;
    }
    if (c.ready.back() != kRaider) {
      EXPECT_EQ(s.firingKind, c.lastFiring);
    }
  }
}

TEST_F(EnemyFireTest, TheRaiderFiresOnARandomDrawAboveSixTenths) {
  std::set<bool> outcomes;
  for (int seed = 1; seed <= 40; ++seed) {
    LoadLevel(1);
    Ready({kRaider});
    s.targetX[7] = 100;
    s.shipX = 276;
    s.firingKind = 0;
    rt.random().SeedRandom(seed);
    const bool fires = RandomGenerator(rt.random()).Random() > 0.6;
    outcomes.insert(fires);
    const int64_t took = Elapsed([&] { game.EnemyFire(); });
    EXPECT_EQ(s.firingKind, fires ? 7 : 0) << "seed " << seed;
    EXPECT_EQ(took >= 540 * costs::kWaitCount, fires);
  }
  EXPECT_EQ(outcomes.size(), 2u);
}

struct LinesCase {
  int kind;
  int colour;
  int fromDY;    // the lines start this far below the target's y
  int bottomDX;  // and reach y 166 this far right of its x (-1: the landing point)
};

TEST_F(EnemyFireTest, AShotShowsTwoLinesDownToTheShipsLineAndLeavesNothingBehind) {
  const LinesCase cases[] = {
      {1, 1, 10, 7},  {2, 2, 12, 9}, {3, 2, 18, -1}, {5, 2, 17, -1},
      {4, 3, 20, 10}, {6, 3, 9, 10}, {7, 3, 13, 11},
  };
  // What the first clock tick inside the shot shows.
  bool armed = false;
  int linePixels = 0, bottomLeft = 0, spriteColour2 = 0, x = 0, y = 0;
  const LinesCase* shot = nullptr;
  rt.clock().AddTickListener([&] {
    if (!armed) return;
    armed = false;
    const int top = y + shot->fromDY;
    linePixels = Count(0, top, kScreenWidth, 166 - top + 1, shot->colour);
    bottomLeft = -1;
    for (int col = kScreenWidth - 1; col >= 0; --col) {
      if (rt.screen().Pixel(col, 166) == shot->colour) bottomLeft = col;
    }
    spriteColour2 = Count(x, y, 16, 10, 2);
  });
  for (const LinesCase& c : cases) {
    LoadLevel(6);
    rt.screen().ClearScreen();
    Ready({c.kind});
    x = s.targetX[c.kind];
    y = s.targetY[c.kind];
    rt.graphics().PutSprite(x, y, s.sprites[kKind1Sprite], SpriteAction::Copy);
    s.shipX = 276;
    shot = &c;
    linePixels = -1;
    JustBeforeATick(7000);
    armed = true;
    game.EnemyFire();
    const int rows = 166 - (y + c.fromDY) + 1;
    EXPECT_EQ(linePixels, 2 * rows) << "kind " << c.kind;
    EXPECT_EQ(bottomLeft, x + (c.bottomDX >= 0 ? c.bottomDX : s.shotOffset)) << "kind " << c.kind;
    EXPECT_EQ(spriteColour2, c.kind <= 2 ? 160 : 0) << "kinds 1 and 2 show their firing picture";
    // Afterwards nothing is left below the target, and kinds 1 and 2 look as before.
    for (int colour = 1; colour <= 3; ++colour) {
      EXPECT_EQ(Count(0, y + 10, kScreenWidth, 166 - (y + 10) + 1, colour), 0);
    }
    if (c.kind <= 2) {
      EXPECT_EQ(Count(x, y, 16, 10, 1), 160);
    }
    if (c.kind == 3) {
      EXPECT_GE(s.shotOffset, 7);
      EXPECT_LE(s.shotOffset, 14);
    }
    if (c.kind == 5) {
      EXPECT_GE(s.shotOffset, 0);
      EXPECT_LE(s.shotOffset, 22);
    }
  }
}

struct ShipHitCase {
  int level, kind;
  int shipMinusTarget;
  bool hit;
};

TEST_F(EnemyFireTest, AStraightOrTargetShotHitsTheShipWithinItsTolerance) {
  const ShipHitCase cases[] = {
      {1, 1, -2, true}, {1, 1, -3, false}, {1, 1, 4, true},  {1, 1, 5, false}, {1, 2, 1, true},
      {1, 2, 0, false}, {1, 2, 5, true},   {1, 2, 6, false}, {2, 4, 3, true},  {2, 4, 5, true},
      {2, 4, 2, false}, {2, 4, 6, false},  {1, 6, 2, true},  {1, 6, 4, true},  {1, 6, 1, false},
      {1, 6, 5, false}, {3, 7, 2, true},   {3, 7, 6, true},  {3, 7, 1, false}, {3, 7, 7, false},
  };
  for (const ShipHitCase& c : cases) {
    LoadLevel(c.level);
    Ready({c.kind});
    s.targetX[c.kind] = 100;
    s.shipX = 100 + c.shipMinusTarget;
    EXPECT_EQ(game.EnemyFire(), c.hit ? Stage::LoseShip : Stage::Continue)
        << "kind " << c.kind << " at " << c.shipMinusTarget;
  }
}

TEST_F(EnemyFireTest, ASlantedShotHitsTheShipWhenItsRayIsWithinToleranceOfTheLandingPoint) {
  for (int kind : {3, 5}) {
    std::set<bool> outcomes;
    std::set<int> offsets;
    for (int seed = 1; seed <= 60; ++seed) {
      LoadLevel(kind == 3 ? 3 : 6);
      Ready({kind});
      s.targetX[kind] = 100;
      s.shipX = 100 + seed % 12;
      rt.random().SeedRandom(seed);
      const Stage next = game.EnemyFire();
      // The ray's place shipX + 6.5 against the landing point's middle x + offset + 0.5.
      const bool hit = std::abs(s.shipX + 6 - 100 - s.shotOffset) < s.shotTolerance[kind];
      outcomes.insert(hit);
      offsets.insert(s.shotOffset);
      EXPECT_EQ(next, hit ? Stage::LoseShip : Stage::Continue)
          << "kind " << kind << " offset " << s.shotOffset << " ship at +" << seed % 12;
    }
    EXPECT_EQ(outcomes.size(), 2u) << "kind " << kind;
    // The landing point lies 7..14 right of kind 3's x, 0..22 of kind 5's.
    EXPECT_EQ(*offsets.begin(), kind == 3 ? 7 : 0);
    EXPECT_EQ(*offsets.rbegin(), kind == 3 ? 14 : 22);
  }
}

TEST_F(EnemyFireTest, TheShipExplodesWithAlternatingTonesAndFlashingColours) {
  std::set<std::pair<int, int>> colours;
  rt.clock().AddTickListener([&] {
    colours.insert({rt.screen().state().background, rt.screen().state().palette});
  });
  s.soundOn = 1;
  for (int colorSwitch : {0, 1}) {
    s.colorSwitch = colorSwitch;
    colours.clear();
    session.platform.ClearSamples();
    const double start = rt.clock().Now();
    EXPECT_EQ(game.ShipHit(), Stage::LoseShip);
    const std::pair<int, int> flash[2] = {colorSwitch == 1 ? std::pair{6, 0} : std::pair{1, 0},
                                          colorSwitch == 1 ? std::pair{7, 0} : std::pair{0, 1}};
    EXPECT_TRUE(colours.count(flash[0]) && colours.count(flash[1])) << "monitor " << colorSwitch;
    // Before its first flash the screen may still show the normal colours.
    for (const auto& seen : {flash[0], flash[1], std::pair{0, 1}}) colours.erase(seen);
    EXPECT_TRUE(colours.empty()) << "no other colours";
    EXPECT_EQ(rt.screen().state().background, 0);
    EXPECT_EQ(rt.screen().state().palette, 1);
    const HeardSound heard = Heard();
    EXPECT_NEAR(heard.SoundingMicros(), 20 * kTickMicros, kTickMicros);
    for (int tick = 0; tick < 20; tick += 7) {
      EXPECT_NEAR(heard.ToneFrequency(start, tick), tick % 2 == 0 ? 250 : 450, 8);
    }
    // The figures are drawn around the ship and wiped again.
    EXPECT_EQ(Count(0, 150, kScreenWidth, 25, 3) - Count(s.shipX, kShipY, 12, 5, 3), 0);
  }
}

struct ReserveCase {
  int shipsLeft;
  std::vector<int> ships, blanks;
};

TEST_F(EnemyFireTest, TheReserveRowShowsTheShipsInReserveFromTheRight) {
  const ReserveCase cases[] = {
      {1, {}, {180, 200, 220, 240, 260}},
      {2, {260}, {180, 200, 220, 240}},
      {4, {260, 240, 220}, {180, 200}},  // after a bonus ship
      {6, {260, 240, 220, 200, 180}, {}},
  };
  for (const ReserveCase& c : cases) {
    PaintReserveBand();
    s.shipsLeft = c.shipsLeft;
    game.DrawReserveRow();
    for (int x : c.ships)
      EXPECT_EQ(Count(x, 179, 12, 5, 3), 60) << c.shipsLeft << " ships, x " << x;
    for (int x : c.blanks)
      EXPECT_EQ(Count(x, 179, 12, 5, 0), 60) << c.shipsLeft << " ships, x " << x;
    EXPECT_EQ(Count(280, 179, 10, 5, 1), 50) << "nothing drawn right of 260";
  }
}

struct BonusCase {
  int score, awarded;
  bool gives;
};

TEST_F(EnemyFireTest, BonusShipsComeAtFiveTwelveAndTwentyEightThousand) {
  const BonusCase cases[] = {
      {4999, 0, false},  {5000, 0, true},  {11999, 1, false}, {12000, 1, true},
      {27999, 2, false}, {28000, 2, true}, {32000, 3, false}, {12000, 0, true},
  };
  for (const BonusCase& c : cases) {
    s.score = c.score;
    s.bonusShipsAwarded = c.awarded;
    s.shipsLeft = 3;
    EXPECT_EQ(game.AwardBonusShip(), c.gives) << c.score << " after " << c.awarded;
    EXPECT_EQ(s.shipsLeft, c.gives ? 4 : 3);
    EXPECT_EQ(s.bonusShipsAwarded, c.awarded + (c.gives ? 1 : 0));
  }
}

TEST_F(EnemyFireTest, AStartingScoreOfTwentyEightThousandGivesThreeShipsOneAfterTheOther) {
  PaintReserveBand();
  s.score = 28000;
  s.shipsLeft = 3;
  s.bonusShipsAwarded = 0;
  for (int award = 1; award <= 3; ++award) EXPECT_TRUE(game.AwardBonusShip());
  EXPECT_FALSE(game.AwardBonusShip());
  EXPECT_EQ(s.shipsLeft, 6);
  for (int x = 180; x <= 260; x += 20) EXPECT_EQ(Count(x, 179, 12, 5, 3), 60) << x;
}

TEST_F(EnemyFireTest, TheNextShipArrivesFromTheRightInAboutThreeAndAHalfSeconds) {
  s.shipX = 40;
  std::vector<int> shipSeenAt;
  rt.clock().AddTickListener([&] {
    // The arriving ship: the first one seen right of the old place.
    for (int x = 100; x < kScreenWidth; ++x) {
      if (rt.screen().Pixel(x, kShipY + 2) == 3) {
        shipSeenAt.push_back(x);
        return;
      }
    }
  });
  const int64_t took = Elapsed([&] { game.ShipArrival(); });
  // 68000 counts of pauses (3.4 s), and 431 placements: the ship 75 times,
  // the first two pieces 176 times each, the last two twice each.
  const int64_t expected =
      WaitMicros(68000) + PlacementMicros(kShipSprite, 75) + PlacementMicros(kArrivalSpriteA, 176) +
      PlacementMicros(kArrivalSpriteB, 176) + PlacementMicros(kArrivalSpriteC, 2) +
      PlacementMicros(kArrivalSpriteD, 2);
  EXPECT_EQ(took, expected);
  ASSERT_FALSE(shipSeenAt.empty());
  EXPECT_LE(shipSeenAt.front(), 254);
  for (size_t i = 1; i < shipSeenAt.size(); ++i) EXPECT_LE(shipSeenAt[i], shipSeenAt[i - 1]);
  EXPECT_EQ(shipSeenAt.back(), 146) << "the ship waits at 146 while the pieces go";
  // Only the ship is left, at its old place.
  EXPECT_EQ(Count(40, kShipY, 12, 5, 3), 60);
  EXPECT_EQ(Count(0, 150, kScreenWidth, 30, 0), kScreenWidth * 30 - 60);
}

struct LossCase {
  int shipsLeft;
  Stage next;
};

TEST_F(EnemyFireTest, ALostShipRestoresTheRayAndBringsTheNextOrEndsTheGame) {
  const LossCase cases[] = {{3, Stage::GamePass}, {2, Stage::GamePass}, {1, Stage::GameOver}};
  for (const LossCase& c : cases) {
    s.shipsLeft = c.shipsLeft;
    s.energy = 40;
    s.rayHeat = 110;
    s.heatWarned = 1;
    game.CoolRay();  // a tall heat column to clear
    PaintReserveBand();
    Stage next = Stage::Continue;
    const int64_t took = Elapsed([&] { next = game.LoseShip(); });
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(s.shipsLeft, c.shipsLeft - 1);
    EXPECT_EQ(s.energy, 999);
    EXPECT_EQ(s.rayHeat, 0);
    EXPECT_EQ(s.heatWarned, 0);
    EXPECT_EQ(Count(301, 20, 2, 128, 2), 0) << "the heat column is cleared";
    for (int x = 280 - 20 * (c.shipsLeft - 2); x <= 260; x += 20) {
      EXPECT_EQ(Count(x, 179, 12, 5, 3), 60);
    }
    const bool arrives = c.next == Stage::GamePass;
    EXPECT_EQ(took > 3'000'000, arrives) << "no arrival without a ship left";
    if (arrives) {
      EXPECT_EQ(rt.screen().TextAt(25, 32, 4), " 999");
    }
  }
}

}  // namespace
}  // namespace vextron::action_test
