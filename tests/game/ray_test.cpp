// The ray: its cost in score, heat and energy, the warning and the burn-out.
#include <cmath>
#include <string>

#include "tests/game/action_fixture.h"

namespace vextron::action_test {
namespace {

constexpr const char* kWarning = "VEX RAY OVERHEATING !";

class RayTest : public ActionTest {
 protected:
  // One pass of a player who fires all the time: the ray cools, then fires.
  Stage CoolAndFire() {
    game.CoolRay();
    s.fireRequest = -1;
    return game.FireRay();
  }

  // Text row 10 as the warning would show it.
  std::string WarningRow() const { return rt.screen().TextAt(10, 12, 21); }
};

TEST_F(RayTest, FiringInEveryPassWarnsAtTheFortySecondShotAndBurnsOutAtTheSixtyThird) {
  int warnedAt = 0, burntAt = 0;
  for (int shot = 1; shot <= 70 && burntAt == 0; ++shot) {
    if (CoolAndFire() == Stage::LoseShip) burntAt = shot;
    if (burntAt == 0) {
      EXPECT_EQ(s.rayHeat, 2 * shot + 1) << "after shot " << shot;
    }
    if (s.heatWarned == 1 && warnedAt == 0) warnedAt = shot;
  }
  EXPECT_EQ(warnedAt, 42);
  EXPECT_EQ(burntAt, 63);
  EXPECT_EQ(s.rayHeat, 127);
  // The burning shot costs its point but no energy.
  EXPECT_EQ(s.score, -63);
  EXPECT_EQ(s.energy, 999 - 2 * 62);
}

struct HeatCase {
  int heatBefore, warnedBefore;
  int heatAfter, warnedAfter;
};

TEST_F(RayTest, AShotWarnsOnlyAboveEightyFourAndOnlyOnce) {
  const HeatCase cases[] = {
      {81, 0, 84, 0},  // 84 is still no warning
      {82, 0, 85, 1},
      {90, 1, 93, 1},  // already warned: no second warning
      {122, 1, 125, 1},
  };
  for (const HeatCase& c : cases) {
    s.rayHeat = c.heatBefore;
    s.heatWarned = c.warnedBefore;
    const int64_t took = Elapsed([&] { EXPECT_EQ(game.FireRay(), Stage::Continue); });
    EXPECT_EQ(s.rayHeat, c.heatAfter);
    EXPECT_EQ(s.heatWarned, c.warnedAfter) << "from heat " << c.heatBefore;
    // A warning (three rounds of flashes without sound) makes the shot far longer.
    const bool warning = c.warnedBefore == 0 && c.warnedAfter == 1;
    EXPECT_EQ(took > 300'000, warning) << "from heat " << c.heatBefore;
  }
}

TEST_F(RayTest, CoolingKeepsTheWarningAtEightyTwoToEightyFour) {
  const HeatCase cases[] = {
      {85, 1, 84, 1}, {83, 1, 82, 1}, {82, 1, 81, 0}, {1, 0, 0, 0}, {0, 0, 0, 0},
  };
  for (const HeatCase& c : cases) {
    s.rayHeat = c.heatBefore;
    s.heatWarned = c.warnedBefore;
    game.CoolRay();
    EXPECT_EQ(s.rayHeat, c.heatAfter);
    EXPECT_EQ(s.heatWarned, c.warnedAfter) << "from heat " << c.heatBefore;
  }
}

TEST_F(RayTest, TheColumnShowsTheHeatAboveItsFoot) {
  s.rayHeat = 41;
  game.CoolRay();
  game.CoolRay();  // the old, taller column is wiped first
  for (int x : {301, 302}) {
    EXPECT_EQ(Count(x, 147 - 39, 1, 40, 2), 40);
    EXPECT_EQ(Count(x, 20, 1, 147 - 39 - 20, 0), 147 - 39 - 20);
  }
  for (int pass = 1; pass <= 45; ++pass) game.CoolRay();
  EXPECT_EQ(s.rayHeat, 0);
  EXPECT_EQ(Count(301, 20, 2, 128, 2), 2) << "a cold ray shows its foot";
}

TEST_F(RayTest, AFreshShipFiresFourHundredAndNinetyNineTimesAndTheFiveHundredthBurnsOut) {
  for (int shot = 1; shot <= 499; ++shot) {
    s.rayHeat = 0;  // heat is not what this is about
    ASSERT_EQ(game.FireRay(), Stage::Continue) << "shot " << shot;
  }
  EXPECT_EQ(s.energy, 1);
  EXPECT_EQ(rt.screen().TextAt(25, 32, 3), " 1 ");
  s.rayHeat = 0;
  EXPECT_EQ(game.FireRay(), Stage::LoseShip);
  EXPECT_EQ(s.energy, -1);
}

TEST_F(RayTest, AShotCostsAPointAndShowsTheScoreWithItsSign) {
  s.score = 0;
  game.FireRay();
  EXPECT_EQ(s.score, -1);
  EXPECT_EQ(rt.screen().TextAt(1, 23, 3), "-1 ");
  EXPECT_EQ(s.rayX1, s.shipX + 6);
  EXPECT_EQ(s.rayX2, s.shipX + 7);
  EXPECT_EQ(Count(0, 17, kScreenWidth, 150, 3), 0) << "the ray is gone after the shot";
  EXPECT_EQ(s.fireRequest, 0);
}

TEST_F(RayTest, TheRayShowsForFiveHundredCountsWithItsTone) {
  // Start just before a clock tick, so that the tick falls while the ray shows.
  const double nextTick = (rt.clock().Ticks() + 1) * kTickMicros;
  rt.clock().SpendUntil(static_cast<int64_t>(nextTick) - 6000);
  int rayPixelsSeen = -1;
  rt.clock().AddTickListener([&] {
    if (rayPixelsSeen < 0) rayPixelsSeen = Count(s.shipX + 6, 17, 2, 150, 3);
  });
  s.soundOn = 1;
  const int64_t start = rt.clock().Now();
  const int64_t took = Elapsed([&] { game.FireRay(); });
  EXPECT_EQ(rayPixelsSeen, 300) << "two lines from y 166 up to y 17";
  // The pause and the four lines; the rest is two short prints and the tone.
  const int64_t showing = WaitMicros(500) + 4 * LineMicros(150);
  EXPECT_GE(took, showing);
  EXPECT_LT(took, showing + 5'000);
  const HeardSound heard = Heard();
  EXPECT_NEAR(heard.FrequencyBetween(start, start + kTickMicros), 200, 4);
  EXPECT_NEAR(heard.SoundingMicros(), kTickMicros, 3000);
}

TEST_F(RayTest, TheWarningIsHeardWithSoundAndSeenWithout) {
  int ticksShowing = 0, ticks = 0;
  rt.clock().AddTickListener([&] {
    ++ticks;
    ticksShowing += WarningRow() == kWarning;
  });
  for (int sound : {0, 1}) {
    s.soundOn = sound;
    ticksShowing = ticks = 0;
    const int64_t start = rt.clock().Now();
    const int64_t took = Elapsed([&] { game.OverheatWarning(); });
    if (sound == 0) {
      EXPECT_GT(ticksShowing, 0);
      EXPECT_EQ(rt.speaker().QueueEndMicros(), 0);
      // Fifteen flashes of 400 counts and three pauses of 400.
      EXPECT_GE(took, 18 * 400 * costs::kWaitCount);
    } else {
      EXPECT_EQ(ticksShowing, 0) << "with sound the message never shows";
      // Three rounds of fifty tones of 3 slices, rising from 320 to 1300 Hz.
      const HeardSound heard = Heard();
      EXPECT_NEAR(heard.SoundingMicros(), 450 * kSliceMicros, 10 * kSliceMicros);
      EXPECT_NEAR(heard.FrequencyBetween(start, start + 6 * kSliceMicros), 330, 25);
      const double lastRoundEnd = start + took - 400 * costs::kWaitCount;
      EXPECT_NEAR(
          heard.FrequencyBetween(lastRoundEnd - 6 * kSliceMicros, lastRoundEnd + 3 * kSliceMicros),
          1280, 60);
    }
    EXPECT_EQ(WarningRow(), std::string(21, ' '));
    EXPECT_GT(ticks, 4);
  }
}

struct BurnOutCase {
  int soundOn;
  double sweepMicros;  // how long the program waits for the sweep's tones
};

TEST_F(RayTest, TheBurnOutSweepsDownThenPausesAndTakesTheShipOff) {
  // Each tone waits for the one before it: the call spends the sweep but its last tone.
  double sweep = 0;
  for (int f = 700; f > 250; f -= 5) sweep += std::round(16000.0 / f) * kSliceMicros;
  const BurnOutCase cases[] = {{0, 0.0}, {1, sweep}};
  for (const BurnOutCase& c : cases) {
    s.soundOn = c.soundOn;
    rt.graphics().PutSprite(s.shipX, kShipY, s.sprites[kShipSprite], SpriteAction::Copy);
    const int64_t start = rt.clock().Now();
    Stage next = Stage::Continue;
    const int64_t took = Elapsed([&] { next = game.RayBurnOut(); });
    EXPECT_EQ(next, Stage::LoseShip);
    EXPECT_EQ(Count(s.shipX, kShipY, 12, 5, 3), 0) << "the ship is gone";
    const double pause = 10000.0 * costs::kWaitCount;
    EXPECT_NEAR(took, c.sweepMicros + pause, 25'000) << "sound " << c.soundOn;
    if (c.soundOn == 1) {
      const HeardSound heard = Heard();
      EXPECT_NEAR(heard.FrequencyBetween(start, start + 3 * kTickMicros), 695, 15);
      EXPECT_NEAR(heard.FrequencyBetween(start + sweep - 4 * kTickMicros, start + sweep), 258, 10);
      EXPECT_NEAR(heard.SoundingMicros(), sweep + 64 * kSliceMicros, 2 * kTickMicros);
    }
  }
}

}  // namespace
}  // namespace vextron::action_test
