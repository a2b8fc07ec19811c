// The level start and the passes of the main loop.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::SettingsChoice;
using testing::SpritePixels;

struct StartingScoreCase {
  int level;
  int startingScore;
  std::vector<int> shipsAfterPass;  // ships after each pass that goes on
  Stage endsWith;                   // the stage of the pass after those
};

const StartingScoreCase kStartingScores[] = {
    {1, 4999, {3, 3}, Stage::GamePass},          {1, 5000, {4, 4, 4}, Stage::GamePass},
    {1, 12000, {4, 5, 5}, Stage::GamePass},      {1, 28000, {4, 5, 6, 6}, Stage::GamePass},
    {1, 32000, {4, 5, 6}, Stage::LevelComplete}, {6, 32000, {4, 5, 6}, Stage::Champion},
};

TEST(MainLoop, StartingScoreEarnsBonusShipsOnePerPassThenEndsTheLevel) {
  for (const StartingScoreCase& c : kStartingScores) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", score " << c.startingScore);
    SettingsChoice settings;
    settings.startLevel = c.level;
    GameSession game(settings);
    ASSERT_EQ(game.Load(), Stage::StartLevel);
    ASSERT_EQ(game.StartLevel(c.startingScore), Stage::GamePass);
    EXPECT_EQ(game.state().score, c.startingScore);
    game.SilenceTargets();
    for (size_t pass = 0; pass < c.shipsAfterPass.size(); ++pass) {
      ASSERT_EQ(game.game.GamePass(), Stage::GamePass) << "pass " << pass + 1;
      EXPECT_EQ(game.state().shipsLeft, c.shipsAfterPass[pass]) << "pass " << pass + 1;
    }
    EXPECT_EQ(game.game.GamePass(), c.endsWith);
    if (c.endsWith != Stage::GamePass) {
      // The level ended before any target moved.
      EXPECT_EQ(game.state().targetX[1], 60);
      EXPECT_EQ(game.state().targetY[1], 100);
      EXPECT_EQ(game.state().targetX[6], 5);
    }
  }
}

TEST(MainLoop, PlainPassesAtLevelOneTakeTheMachinesPace) {
  GameSession game(SettingsChoice{});
  game.Load();
  game.StartLevel(0);
  game.SilenceTargets();
  for (int pass = 1; pass <= 30; ++pass) {
    const int64_t start = game.now();
    ASSERT_EQ(game.game.GamePass(), Stage::GamePass);
    const int64_t micros = game.now() - start;
    EXPECT_GE(micros, 20'000) << "pass " << pass;
    EXPECT_LE(micros, 35'000) << "pass " << pass;
  }
}

TEST(MainLoop, LevelStartSeedsFromTheClocksMinutesAndSeconds) {
  struct Clock {
    LocalTime time;
    int seed;
  };
  for (const Clock& clock : {Clock{{12, 34, 56}, 3456}, Clock{{9, 5, 7}, 507}}) {
    GameSession game(SettingsChoice{});
    game.session.platform.SetLocalClock(clock.time);
    game.Load();
    game.StartLevel(0);
    // The first draws after the seed are the spawn countdowns of kinds 1..7.
    MachineClock spare;
    RandomGenerator expected(spare);
    expected.SeedRandom(clock.seed);
    for (int k = 1; k <= 7; ++k) {
      EXPECT_EQ(game.state().spawnCountdown[k], static_cast<int>(expected.Random() * 300) + 5)
          << "kind " << k;
    }
  }
}

TEST(MainLoop, LevelStartResetsTheShipForItsControlMode) {
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    SettingsChoice settings;
    settings.controlMode = mode;
    GameSession game(settings);
    game.Load();
    game.state().shipX = 77;  // as a previous level left it
    game.StartLevel(0);
    // Mode 3 keeps it: the stick sets it in the first pass.
    EXPECT_EQ(game.state().shipX, mode == 3 ? 77 : 140);
    EXPECT_EQ(game.state().shipsLeft, 3);
    EXPECT_EQ(game.state().energy, 999);
    // The prompt is gone again.
    EXPECT_EQ(game.screen().TextAt(5, 10, 26), std::string(26, ' '));
  }
}

TEST(MainLoop, FlyingLeftAndRightWithTheKeys) {
  GameSession game(SettingsChoice{});
  game.Load();
  game.StartLevel(1234);
  game.SilenceTargets();
  struct Pass {
    Key key;  // pressed just before the pass; Key::Other for none
    int shipX;
  };
  const Pass passes[] = {
      {Key::Other, 140}, {Key::Left, 139},  {Key::Other, 138}, {Key::Left, 136},
      {Key::Right, 137}, {Key::Right, 139}, {Key::Down, 139},  {Key::Other, 139},
  };
  const SpriteArray& ship = game.state().sprites[kShipSprite];
  const std::vector<int> shipPixels = SpritePixels(ship);
  for (const Pass& pass : passes) {
    if (pass.key != Key::Other) game.KeyNow(pass.key);
    ASSERT_EQ(game.game.GamePass(), Stage::GamePass);
    ASSERT_EQ(game.state().shipX, pass.shipX);
    // The ship is on the screen where shipX says, and only there.
    EXPECT_EQ(testing::PixelsUnder(game.screen(), pass.shipX, kShipY, ship), shipPixels);
    for (int y = kShipY; y < kShipY + ship[1]; ++y) {
      EXPECT_EQ(game.screen().Pixel(pass.shipX - 1, y), 0);
      EXPECT_EQ(game.screen().Pixel(pass.shipX + ship[0] / 2, y), 0);
    }
  }
  EXPECT_EQ(game.state().score, 1234);
}

}  // namespace
}  // namespace vextron
