// The ray's hits: the window and the score of every kind, the first of two
// kinds under the ray, the explosion, the bonuses and the raider's end.
#include <set>
#include <utility>

#include "tests/game/action_fixture.h"

namespace vextron::action_test {
namespace {

// The number only selects a row's set-up and checks; the game reports the raider as hit kind 7, so
// the tests turn 8 back into 7 before they compare.
constexpr int kRaider = 8;  // in the tables below: the raider on kind 7's record

class HitsTest : public ActionTest {
 protected:
  // The raider has no record of its own: its place goes straight into record 7 and its two flags
  // are raised. Other kinds go through the fixture's Place, kind 6 at y 10 and the rest at y 60.
  void PlaceTarget(int kind, int x) {
    if (kind == kRaider) {
      s.targetX[7] = x;
      s.targetY[7] = 60;
      s.raiderActive = s.raiderStarted = 1;
    } else {
      Place(kind, x, kind == 6 ? 10 : 60);
    }
  }

  // Three characters from row 1, column 12, where the bonus text appears; three blanks mean that
  // nothing is on show.
  std::string PopUp() const { return rt.screen().TextAt(1, 12, 3); }
  // Seven characters wide, which is a five-digit score with a blank on either side.
  std::string ScoreRow() const { return rt.screen().TextAt(1, 23, 7); }
};

// One ray shot: the ship's x less the target's x, and what it must earn. A shot can earn points
// without taking the target off, so the two are separate fields.
struct HitCase {
  int level, kind;
  int shipMinusTarget;
  int points;  // 0: missed
  bool takenOff;
};

// Kinds 1 to 4 come off wherever the window is hit; kind 1's runs from -3 to 5. Kinds 5, 6 and 7
// come off only at one exact offset and pay less beside it: kind 6 gives 500 at 3, 200 at 2 and 4,
// and 50 at 1 and 5, flying on after the smaller awards.
TEST_F(HitsTest, EachKindIsHitInsideItsWindowForItsPoints) {
  const HitCase cases[] = {
      {1, 1, -4, 0, false},        {1, 1, -3, 20, true},        {1, 1, 5, 20, true},
      {1, 1, 6, 0, false},         {3, 2, 1, 30, true},         {3, 2, 8, 0, false},
      {3, 3, 5, 60, true},         {3, 4, 8, 100, true},        {4, 5, 5, 150, true},
      {4, 5, 4, 50, false},        {4, 5, 6, 50, false},        {4, 5, 9, 0, false},
      {1, 6, 3, 500, true},        {1, 6, 2, 200, false},       {1, 6, 4, 200, false},
      {1, 6, 1, 50, false},        {1, 6, 5, 50, false},        {1, 6, -5, 0, false},
      {3, 7, 4, 600, true},        {3, 7, 3, 300, false},       {3, 7, 5, 300, false},
      {3, 7, 2, 50, false},        {3, 7, 10, 0, false},        {1, kRaider, 4, 600, true},
      {1, kRaider, 3, 300, false}, {1, kRaider, 5, 300, false}, {1, kRaider, 7, 50, false},
  };
  for (const HitCase& c : cases) {
    LoadLevel(c.level);
    // A miss must leave the score row blank, so nothing drawn earlier may remain there.
    rt.screen().ClearScreen();
    s.raiderActive = s.raiderStarted = 0;
    // A value outside 400 to 899, so the range check below passes only if the hit has set a new
    // countdown.
    s.raiderCountdown = -4;
    s.hitKind = 0;
    // Every award added to 12000 still gives five digits, for example 12600, which keeps the
    // expected text of the score row seven characters long.
    s.score = 12000;
    PlaceTarget(c.kind, 100);
    s.shipX = 100 + c.shipMinusTarget;
    game.TestRayHits();
    const int kind = c.kind == kRaider ? 7 : c.kind;
    const char* what = c.kind == kRaider ? "raider" : "kind";
    EXPECT_EQ(s.score, 12000 + c.points) << what << " " << kind << " at " << c.shipMinusTarget;
    // The score row shows the award at once, five digits filling its field.
    EXPECT_EQ(ScoreRow(), c.points > 0 ? " " + std::to_string(s.score) + " " : std::string(7, ' '))
        << what << " " << kind << " at " << c.shipMinusTarget;
    // An award without a kill names the kind as well; only a miss leaves the 0 set above.
    EXPECT_EQ(s.hitKind, c.points > 0 ? kind : 0);
    EXPECT_EQ(PopUp(), "   ");
    if (c.kind == kRaider) {
      EXPECT_EQ(s.raiderActive, c.takenOff ? 0 : 1);
      EXPECT_EQ(s.raiderStarted, c.takenOff ? 0 : 1);
      if (c.takenOff) {
        EXPECT_GE(s.raiderCountdown, 400) << "a new raider comes later";
        EXPECT_LE(s.raiderCountdown, 899);
      }
      // The checks below read the kind's own active flag and spawn countdown; the raider is judged
      // by its flags and raiderCountdown instead.
      continue;
    }
    EXPECT_EQ(s.targetActive[kind], c.takenOff ? 0 : 1) << what << " " << kind;
    if (c.takenOff) {
      EXPECT_GE(s.spawnCountdown[kind], 5);
      // The wait is 5 plus a draw below the kind's respawn range, so the upper end is excluded.
      EXPECT_LT(s.spawnCountdown[kind], 5 + s.respawnRange[kind]);
      EXPECT_EQ(Count(100, s.targetY[kind], 16, 10, 1), 0) << "the target is wiped";
    }
  }
}

// The positions put the ship inside both windows. In the first row it stands at offset 1 from kind
// 1 and at -2 from kind 2.
struct OverlapCase {
  int level, first, second, secondX, shipX;  // the first kind at x 100
};

TEST_F(HitsTest, OfTwoKindsUnderTheRayOnlyTheFirstInTheOrderIsHit) {
  const OverlapCase cases[] = {
      {1, 1, 2, 103, 101}, {4, 4, 5, 101, 103}, {3, 6, 7, 101, 103}, {4, 5, 6, 101, 105}};
  for (const OverlapCase& c : cases) {
    // The run without the first kind proves that the second can be hit from this spot; otherwise
    // its survival in the other run would show nothing about the order.
    for (bool firstThere : {false, true}) {
      LoadLevel(c.level);
      if (firstThere) PlaceTarget(c.first, 100);
      PlaceTarget(c.second, c.secondX);
      s.shipX = c.shipX;
      s.hitKind = 0;
      game.TestRayHits();
      // Alone, the second kind is hit too: the ray is over both.
      EXPECT_EQ(s.hitKind, firstThere ? c.first : c.second);
      if (firstThere) {
        EXPECT_EQ(s.targetActive[c.second], 1) << "kind " << c.second << " flies on";
      }
    }
  }
}

TEST_F(HitsTest, ABullseyeOnTheNormalKindSevenLeavesTheRaidersCountdownAlone) {
  LoadLevel(3);
  PlaceTarget(7, 100);
  s.shipX = 104;
  // A raider's end sets 400 to 899, so 321 cannot come back by chance if the countdown is wrongly
  // renewed.
  s.raiderCountdown = 321;
  game.TestRayHits();
  EXPECT_EQ(s.targetActive[7], 0);
  EXPECT_EQ(s.raiderCountdown, 321);
}

TEST_F(HitsTest, AnExplosionGrowsRingByRingWithRisingTonesThenVanishes) {
  LoadLevel(1);
  Place(2, 100, 60);
  rt.graphics().PutSprite(100, 60, s.sprites[kKind2Sprite], SpriteAction::Copy);
  int largestDisc = 0;
  // The disc is gone again when DestroyTarget returns, so its size has to be sampled on clock
  // ticks while the call is running.
  rt.clock().AddTickListener(
      [&] { largestDisc = std::max(largestDisc, Count(80, 40, 60, 60, 2)); });
  s.soundOn = 1;
  // DestroyTarget is called without TestRayHits here, so the test itself names the kind to
  // destroy; kind 2 is worth the 30 points checked below.
  s.hitKind = 2;
  s.score = 0;
  const int64_t start = rt.clock().Now();
  game.DestroyTarget();
  EXPECT_EQ(s.score, 30);
  EXPECT_GT(largestDisc, 300) << "a filled disc of radius up to 15 in colour 2";
  EXPECT_EQ(Count(0, 0, kScreenWidth, kScreenHeight, 2), 0);
  EXPECT_EQ(Count(100, 60, 16, 10, 1), 0);
  // Fifteen rings of r + 50 Hz, one tick each, back to back.
  const HeardSound heard = Heard();
  EXPECT_NEAR(heard.SoundingMicros(), 15 * kTickMicros, kTickMicros);
  // Tick 0 carries ring 1 at 51 Hz and tick 14 carries ring 15 at 65 Hz.
  EXPECT_NEAR(heard.ToneFrequency(start, 0), 51, 2);
  EXPECT_NEAR(heard.ToneFrequency(start, 14), 65, 2);

  // Without sound the rings keep their pauses and nothing is queued.
  s.soundOn = 0;
  // The first explosion took the target off, so the silent one needs a new target.
  Place(2, 100, 60);
  const int64_t took = Elapsed([&] { game.DestroyTarget(); });
  // The least time is fifteen pauses of 300 counts and one placement of the blank; the 60 ms above
  // that leave room for drawing.
  EXPECT_GE(took, WaitMicros(15 * 300) + PlacementMicros(kBlankMediumSprite));
  EXPECT_LT(took, WaitMicros(15 * 300) + PlacementMicros(kBlankMediumSprite) + 60'000)
      << "thirty circles";
  EXPECT_EQ(rt.speaker().QueueEndMicros(), 0);
}

struct PopUpCase {
  int shipX;  // over kind 6 at 100
  const char* text;
  int toneA, toneB;  // alternating, one tick each
  int ticks;
};

TEST_F(HitsTest, TheFiftyAndNearMissPopUpsSoundTheirTonesAndLeaveThePlaceBlank) {
  const PopUpCase cases[] = {{101, "50 ", 400, 400, 5}, {102, "200", 400, 600, 20}};
  std::set<std::string> shown;
  // The text is wiped before TestRayHits returns, so each tick notes what stands there at that
  // moment.
  rt.clock().AddTickListener([&] { shown.insert(PopUp()); });
  s.soundOn = 1;
  for (const PopUpCase& c : cases) {
    LoadLevel(1);
    PlaceTarget(6, 100);
    s.shipX = c.shipX;
    // Text and samples of the case before must not count for this one.
    shown.clear();
    session.platform.ClearSamples();
    const double start = rt.clock().Now();
    game.TestRayHits();
    const HeardSound heard = Heard();
    EXPECT_NEAR(heard.SoundingMicros(), c.ticks * kTickMicros, kTickMicros) << c.text;
    for (int tick = 0; tick < 4; ++tick) {
      EXPECT_NEAR(heard.ToneFrequency(start, tick), tick % 2 == 0 ? c.toneA : c.toneB, 8)
          << c.text << " tick " << tick;
    }
    // Only the 20-tick pop-up must have been seen; for the 5-tick one the test asks just that the
    // place is blank afterwards.
    if (c.ticks == 20) {
      EXPECT_TRUE(shown.count(c.text)) << "the bonus shows while it sounds";
    }
    EXPECT_EQ(PopUp(), "   ");
    EXPECT_EQ(s.targetActive[6], 1) << "the target flies on";
  }
}

TEST_F(HitsTest, ABullseyeAnimatesWithoutSoundInPausesAndLeavesNoTrace) {
  for (int colorSwitch : {0, 1}) {
    LoadLevel(1);
    rt.screen().ClearScreen();
    PlaceTarget(6, 100);
    rt.graphics().PutSprite(100, 10, s.sprites[kKind6Sprite], SpriteAction::Copy);
    s.colorSwitch = colorSwitch;
    // Offset 3 is kind 6's bullseye, worth 500.
    s.shipX = 103;
    s.score = 0;
    const int64_t took = Elapsed([&] { game.TestRayHits(); });
    EXPECT_EQ(s.score, 500);
    EXPECT_EQ(s.bonusShift, 1);
    // Four single pauses of 440 counts stand for the tone series and the last
    // tone; nine placements of the bonus pictures and the blank.
    const int64_t animation = WaitMicros(4 * 440) + PlacementMicros(kBonusSpriteA, 2) +
                              PlacementMicros(kBonusSpriteB, 6) +
                              PlacementMicros(kBlankLargeSprite);
    EXPECT_GE(took, animation);
    EXPECT_LT(took, animation + 10'000);
    EXPECT_EQ(rt.speaker().QueueEndMicros(), 0) << "no tune";
    // The strip starts at y 10, below the text row that keeps showing the score, and spans the
    // full width because the bonus pictures may not leave a pixel anywhere in it.
    EXPECT_EQ(Count(0, 10, kScreenWidth, 60, 1) + Count(0, 10, kScreenWidth, 60, 2) +
                  Count(0, 10, kScreenWidth, 60, 3),
              0);
    EXPECT_EQ(rt.screen().state().background, 0);
    EXPECT_EQ(rt.screen().state().palette, 1);
  }
}

TEST_F(HitsTest, ABullseyeWithSoundPlaysItsTonesAndTuneAndFlashesGreyOnMonochrome) {
  std::set<std::pair<int, int>> colours;
  rt.clock().AddTickListener([&] {
    colours.insert({rt.screen().state().background, rt.screen().state().palette});
  });
  for (int colorSwitch : {0, 1}) {
    LoadLevel(3);
    PlaceTarget(7, 100);
    s.colorSwitch = colorSwitch;
    s.soundOn = 1;
    s.shipX = 104;
    s.score = 0;
    // Cleared after LoadLevel, so that colours set while loading are not taken for part of the
    // flash.
    colours.clear();
    session.platform.ClearSamples();
    const int64_t samplesAt = rt.clock().Now();
    game.TestRayHits();
    EXPECT_EQ(s.score, 600);
    EXPECT_EQ(s.bonusShift, 2);
    EXPECT_GT(rt.speaker().QueueEndMicros(), rt.clock().Now()) << "the tune's last silence runs";
    // The sets must be equal, so an extra colour pair fails as surely as a missing one. With
    // colorSwitch 0 the colours may not change at all.
    const std::set<std::pair<int, int>> expected =
        colorSwitch == 1 ? std::set<std::pair<int, int>>{{0, 1}, {5, 0}}
                         : std::set<std::pair<int, int>>{{0, 1}};
    EXPECT_EQ(colours, expected);
    // The first series: 73, 91, 109 and 127 Hz.
    const HeardSound heard = Heard();
    const int freqs[] = {73, 91, 109, 127};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(heard.ToneFrequency(samplesAt, i), freqs[i], 3);
    }
  }
}

}  // namespace
}  // namespace vextron::action_test
