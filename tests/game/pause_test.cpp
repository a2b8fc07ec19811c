// A paused level plays on exactly as it would have without the pause.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::SettingsChoice;

struct Outcome {
  int64_t emulated = 0;
  int64_t host = 0;
  int passes = 0;
  int score = 0, shipX = 0, shipsLeft = 0, energy = 0, rayHeat = 0;
  std::vector<int> pixels;
};

// 600 passes of level 3 with weaving and firing; with `pauseAt` > 0 the
// machine is paused before that pass, and a cursor key goes on a minute later.
Outcome Play(int pauseAt) {
  SettingsChoice settings;
  settings.controlMode = 1;
  settings.startLevel = 3;
  GameSession game(settings);
  game.Load();
  EXPECT_EQ(game.StartLevel(0), Stage::GamePass);
  HeadlessPlatform& platform = game.session.platform;
  Stage stage = Stage::GamePass;
  int pass = 1;
  for (; pass <= 600 && (stage == Stage::GamePass || stage == Stage::LoseShip); ++pass) {
    if (pass == pauseAt) {
      platform.KeyAt(platform.now(), Key::Pause);
      platform.KeyAt(platform.now() + 60'000'000, Key::Left);
    }
    if (pass % 3 == 0) game.KeyNow(Key::F9);
    if (pass % 50 == 0) game.KeyNow(pass % 100 == 0 ? Key::Left : Key::Right);
    stage = game.game.Dispatch(stage);
  }
  EXPECT_EQ(platform.pauses(), pauseAt > 0 ? 1 : 0);
  const GameState& s = game.state();
  Outcome outcome{game.now(),  platform.now(), pass,      s.score, s.shipX,
                  s.shipsLeft, s.energy,       s.rayHeat, {}};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) outcome.pixels.push_back(game.screen().Pixel(x, y));
  }
  return outcome;
}

TEST(GamePause, ALevelPausedInTheMiddlePlaysOnExactlyAsItWould) {
  const Outcome plain = Play(0);
  const Outcome paused = Play(301);  // a pass with no key of its own
  ASSERT_GT(plain.passes, 300);
  EXPECT_EQ(paused.passes, plain.passes);
  EXPECT_EQ(paused.emulated, plain.emulated);
  EXPECT_EQ(paused.score, plain.score);
  EXPECT_EQ(paused.shipX, plain.shipX) << "the key that went on moved the ship";
  EXPECT_EQ(paused.shipsLeft, plain.shipsLeft);
  EXPECT_EQ(paused.energy, plain.energy);
  EXPECT_EQ(paused.rayHeat, plain.rayHeat);
  EXPECT_TRUE(paused.pixels == plain.pixels) << "the picture differs";
  EXPECT_GE(paused.host - plain.host, 59'900'000);
}

}  // namespace
}  // namespace vextron
