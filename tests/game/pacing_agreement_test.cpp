// A level as each host paces it: the visible headless platform, the hidden
// one (paced only when input is due) and the window's pacing (bursts and
// keys at their real arrival). The same keys must make the same game.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/game_session.h"
#include "tests/support/every_pacing.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::SettingsChoice;

class GamePacing : public ::testing::TestWithParam<HeadlessPacing> {};

struct PassSeen {
  int64_t start;
  int score, shipX, shipsLeft;
  bool operator==(const PassSeen&) const = default;
};

std::vector<PassSeen> PlayALevel(HeadlessPacing pacing, uint64_t* screenSum) {
  SettingsChoice settings;
  settings.controlMode = 1;  // the keyboard's traps
  settings.soundOn = 1;
  settings.startLevel = 2;
  settings.playerName = "PILOT";
  GameSession game(settings, pacing);
  game.Load();
  EXPECT_EQ(game.StartLevel(0), Stage::GamePass);
  // Steering and firing at moments a player would, none on a pass's edge.
  HeadlessPlatform& platform = game.session.platform;
  const int64_t base = game.now();
  for (int k = 0; k < 40; ++k) {
    const int64_t at = base + 150'000 + k * 97'003;
    platform.KeyAt(at, k % 3 == 0 ? Key::F9 : (k / 5) % 2 == 0 ? Key::Left : Key::Right);
  }
  std::vector<PassSeen> seen;
  Stage stage = Stage::GamePass;
  for (int pass = 0; pass < 150 && stage == Stage::GamePass; ++pass) {
    const int64_t start = game.now();
    stage = game.game.Dispatch(stage);
    seen.push_back({start, game.state().score, game.state().shipX, game.state().shipsLeft});
  }
  *screenSum = 0;
  for (uint8_t pixel : game.screen().Pixels()) *screenSum = *screenSum * 31 + pixel;
  return seen;
}

TEST_P(GamePacing, TheSameKeysMakeTheSameLevel) {
  uint64_t referenceScreen = 0;
  const std::vector<PassSeen> reference = PlayALevel(HeadlessPacing::Visible, &referenceScreen);
  ASSERT_GT(reference.size(), 50u);
  uint64_t screen = 0;
  const std::vector<PassSeen> seen = PlayALevel(GetParam(), &screen);
  EXPECT_EQ(seen, reference);
  EXPECT_EQ(screen, referenceScreen);
  // The keys moved the ship and fired.
  EXPECT_NE(reference.back().shipX, reference.front().shipX);
}

VEXTRON_ON_EVERY_PACING(GamePacing);

}  // namespace
}  // namespace vextron
