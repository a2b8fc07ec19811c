// Whole levels on the headless platform, played with scripted keys until a
// ship is lost: by the ray's heat, or to the targets' fire.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/action_fixture.h"
#include "tests/game/game_session.h"

namespace vextron {
namespace {

using action_test::HeardSound;
using testing::GameSession;
using testing::SettingsChoice;

// True when the screen shows the sprite's pixels in its rectangle at (x, y).
bool Shows(const Screen& screen, const SpriteArray& sprite, int x, int y) {
  const int width = sprite[0] / 2, height = sprite[1];
  const int rowBytes = (sprite[0] + 7) / 8;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const int byteIndex = row * rowBytes + col / 4;
      const uint16_t word = static_cast<uint16_t>(sprite[2 + byteIndex / 2]);
      const int byte = byteIndex % 2 == 0 ? word & 0xFF : word >> 8;
      const int pixel = (byte >> (6 - 2 * (col % 4))) & 3;
      if (screen.Pixel(x + col, y + row) != pixel) return false;
    }
  }
  return true;
}

struct Pass {
  int64_t start, micros;
  int heatWarned;
};

class LevelScenario : public ::testing::Test {
 protected:
  explicit LevelScenario() : game(Settings()) {}

  static SettingsChoice Settings() {
    SettingsChoice settings;
    settings.controlMode = 1;
    settings.soundOn = 1;
    settings.startLevel = 6;
    settings.playerName = "PILOT";
    return settings;
  }

  // Passes until one loses the ship; `keys` says what is pressed before a pass.
  Stage PlayUntilAShipIsLost(const std::function<std::vector<Key>(int)>& keys, int maxPasses) {
    Stage stage = Stage::GamePass;
    for (int pass = 1; pass <= maxPasses && stage == Stage::GamePass; ++pass) {
      for (Key key : keys(pass)) game.KeyNow(key);
      const int64_t start = game.now();
      stage = game.game.Dispatch(stage);
      passes.push_back({start, game.now() - start, s.heatWarned});
    }
    return stage;
  }

  HeardSound Heard() {
    Runtime& rt = game.runtime();
    rt.clock().SpendUntil(rt.speaker().QueueEndMicros() + 20000);
    return HeardSound(game.session.platform.samples(), HeadlessPlatform::kSampleRate,
                      static_cast<double>(game.now()));
  }

  // After the loss: the next ship in place and the row and numbers renewed.
  void ExpectTheNextShip() {
    const Screen& screen = game.screen();
    const int64_t start = game.now();
    ASSERT_EQ(game.game.Dispatch(Stage::LoseShip), Stage::GamePass);
    const int64_t arrival = game.now() - start;
    // Its pauses, 3.4 s, and 431 placements of the ship and the four pieces.
    auto placements = [&](SpriteIndex sprite, int times) {
      const SpriteArray& a = s.sprites[sprite];
      return times * (costs::kPutSpriteBase + costs::kPutSpritePerPixel * (a[0] / 2) * a[1]);
    };
    const int64_t pieces = placements(kShipSprite, 75) + placements(kArrivalSpriteA, 176) +
                           placements(kArrivalSpriteB, 176) + placements(kArrivalSpriteC, 2) +
                           placements(kArrivalSpriteD, 2);
    EXPECT_GE(arrival, 68000 * costs::kWaitCount + pieces);
    EXPECT_LT(arrival, 68000 * costs::kWaitCount + pieces + 40'000) << "the arrival";
    EXPECT_EQ(s.shipsLeft, 2);
    EXPECT_EQ(s.energy, 999);
    EXPECT_EQ(s.rayHeat, 0);
    EXPECT_EQ(screen.TextAt(25, 32, 4), " 999");
    EXPECT_TRUE(Shows(screen, s.sprites[kShipSprite], s.shipX, kShipY));
    EXPECT_TRUE(Shows(screen, s.sprites[kShipSprite], 260, 179)) << "one ship in reserve";
    for (int x = 180; x <= 240; x += 20) {
      EXPECT_TRUE(Shows(screen, s.sprites[kShipBlankSprite], x, 179)) << x;
    }
    for (int y = 20; y <= 147; ++y) {
      EXPECT_EQ(screen.Pixel(301, y) | screen.Pixel(302, y), 0) << "heat column at " << y;
    }
    const std::string score = " " + std::to_string(s.score) + " ";
    EXPECT_EQ(screen.TextAt(1, 23, static_cast<int>(score.size())), score);
    // The next pass plays on with the new ship.
    EXPECT_EQ(game.game.Dispatch(Stage::GamePass), Stage::GamePass);
    EXPECT_EQ(screen.Pixel(301, 147), 2);
  }

  GameSession game;
  GameState& s = game.state();
  std::vector<Pass> passes;
};

TEST_F(LevelScenario, FiringInEveryPassWarnsThenBurnsTheRayOut) {
  game.Load();
  ASSERT_EQ(game.StartLevel(0), Stage::GamePass);
  game.SilenceTargets();
  // F9 before every pass; two taps of Left early on set the ship drifting.
  const Stage lost = PlayUntilAShipIsLost(
      [](int pass) {
        std::vector<Key> keys = {Key::F9};
        if (pass == 3 || pass == 4) keys.push_back(Key::Left);
        return keys;
      },
      200);
  ASSERT_EQ(lost, Stage::LoseShip);
  // Every pass fired once the traps were on: the 63rd shot burns the ray out.
  EXPECT_EQ(s.rayHeat, 127);
  EXPECT_EQ(s.energy, 999 - 2 * 62);
  EXPECT_EQ(s.shipsLeft, 3);
  int warningPass = 0;
  for (size_t i = 0; i < passes.size() && warningPass == 0; ++i) {
    if (passes[i].heatWarned == 1) warningPass = static_cast<int>(i);
  }
  ASSERT_GT(warningPass, 0);
  EXPECT_EQ(passes.size() - warningPass, 63u - 42u + 1u) << "warned at the 42nd shot";
  // Left taps before passes 3 and 4 move 1, then 2, and the ship coasts on at 2.
  EXPECT_EQ(s.shipX, 140 - 1 - 2 - (static_cast<int>(passes.size()) - 4) * 2);

  const HeardSound heard = Heard();
  const Pass first = passes[passes.size() - 63];
  EXPECT_NEAR(heard.ToneFrequency(first.start, 0), 200, 4) << "the first shot";
  // Every shot's tone waits for the one before; the warning's three sweeps of
  // 3-slice tones follow, each round closed by 400 counts.
  const Pass& warning = passes[warningPass];
  EXPECT_GT(warning.micros, 3 * 150 * kSliceMicros + 2 * 400 * costs::kWaitCount);
  const double warningEnd = warning.start + warning.micros - 400 * costs::kWaitCount;
  EXPECT_NEAR(heard.FrequencyBetween(warningEnd - 150 * kSliceMicros, warningEnd), 810, 20)
      << "the last of three rising sweeps from 320 to 1300 Hz";
  // The burn-out: a 104-tick falling sweep after the last shot's tone, then
  // 10000 counts, while the sweep's last tone sounds on into the pause.
  const Pass& last = passes.back();
  double sweep = 0;
  for (int f = 700; f > 250; f -= 5) sweep += std::round(16000.0 / f) * kSliceMicros;
  EXPECT_NEAR(last.micros, kTickMicros + sweep + 10000 * costs::kWaitCount, 100'000);
  const double pauseStart = last.start + last.micros - 10000 * costs::kWaitCount;
  const double sweepStart = pauseStart - sweep;
  EXPECT_NEAR(heard.FrequencyBetween(sweepStart + 0.1 * kTickMicros, sweepStart + 2 * kTickMicros),
              695, 10);
  EXPECT_NEAR(heard.FrequencyBetween(pauseStart - 3 * kTickMicros, pauseStart), 260, 6);

  ExpectTheNextShip();
}

TEST_F(LevelScenario, SittingStillUnderFireTheShipIsShotDown) {
  game.Load();
  ASSERT_EQ(game.StartLevel(0), Stage::GamePass);
  const int shipX = s.shipX;
  const Stage lost = PlayUntilAShipIsLost([](int) { return std::vector<Key>{}; }, 20000);
  ASSERT_EQ(lost, Stage::LoseShip);
  EXPECT_EQ(s.shipX, shipX);
  EXPECT_EQ(s.energy, 999) << "no shot was fired";
  EXPECT_EQ(s.score, 0);
  // The last pass ended in the explosion: ten rounds of 250 and 450 Hz.
  const HeardSound heard = Heard();
  const Pass& last = passes.back();
  const double end = last.start + last.micros;
  EXPECT_NEAR(heard.FrequencyBetween(end - 20 * kTickMicros, end), 350, 20);
  EXPECT_GE(last.micros, 20 * kTickMicros - kTickMicros) << "the explosion sounds in full";
  // Only the blast figures' leftovers may remain: the ship itself is taken off.
  EXPECT_EQ(game.screen().state().background, 0);
  EXPECT_EQ(game.screen().state().palette, 1);

  ExpectTheNextShip();
}

// Every level, every kind unlocked and the raider about: a player who weaves
// and fires plays on until the last ship is lost, and nothing leaves the screen.
TEST(EveryLevel, PlaysUntilTheLastShipIsLost) {
  for (int level = 1; level <= 6; ++level) {
    SettingsChoice settings;
    settings.startLevel = level;
    GameSession game(settings);
    game.Load();
    ASSERT_EQ(game.StartLevel(5001), Stage::GamePass);
    GameState& s = game.state();
    s.raiderCountdown = 20;  // the raider's first run comes early
    Stage stage = Stage::GamePass;
    int passes = 0, losses = 0;
    bool raiderFlew = false;
    for (; passes < 30000 && stage != Stage::GameOver && stage != Stage::LevelComplete &&
           stage != Stage::Champion;
         ++passes) {
      // Bursts of fire, and a change of direction every 40 passes.
      if (passes % 3 != 0) game.KeyNow(Key::F9);
      if (passes % 40 == 0) game.KeyNow((passes / 40) % 2 == 0 ? Key::Left : Key::Right);
      if (stage == Stage::LoseShip) ++losses;
      stage = game.game.Dispatch(stage);
      raiderFlew = raiderFlew || s.raiderActive == 1;
      for (int k = 1; k <= 7; ++k) {
        if (s.targetActive[k] == 1) {
          ASSERT_GE(s.targetDir[k], 1);
          ASSERT_LE(s.targetDir[k], 8);
        }
      }
    }
    EXPECT_EQ(stage, Stage::GameOver) << "level " << level << " after " << passes << " passes";
    EXPECT_EQ(s.shipsLeft, 0);
    EXPECT_EQ(losses, 3 + s.bonusShipsAwarded) << "level " << level;
    EXPECT_EQ(s.kind4Unlocked, level >= 2 ? 1 : 0);
    EXPECT_EQ(s.kind5Unlocked, level >= 4 ? 1 : 0);
    EXPECT_TRUE(raiderFlew) << "level " << level;
  }
}

}  // namespace
}  // namespace vextron
