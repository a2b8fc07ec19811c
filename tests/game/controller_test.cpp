// A player with only a game controller gets from a lost game back to the
// front end; what the fire button did in play answers no question.
#include <gtest/gtest.h>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::SettingsChoice;

void PressAt(HeadlessPlatform& platform, int64_t at, PadButton button) {
  platform.PadAt(at, button);
  platform.PadAt(at + 50'000, button, false);
}

TEST(ControllerOnly, FromAGameOverBackToTheFrontEnd) {
  for (const int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    SettingsChoice settings;
    settings.controlMode = mode;
    settings.startLevel = 2;
    GameSession game(settings);
    game.Load();
    HeadlessPlatform& platform = game.session.platform;
    PressAt(platform, platform.now() + 500'000, PadButton::Start);  // the starting score
    ASSERT_EQ(game.game.StartLevel(), Stage::GamePass);
    for (int k = 1; k <= 7; ++k) {
      game.state().fireThreshold[k] = -1;
      game.state().shotTolerance[k] = 1000;
    }
    Stage stage = Stage::GamePass;
    for (int step = 0; step < 10000 && stage != Stage::GameOver; ++step) {
      // Fire and the other answers pressed all through the game.
      if (step % 20 == 0)
        PressAt(platform, platform.now(), step % 40 ? PadButton::A : PadButton::B);
      stage = game.game.Dispatch(stage);
    }
    ASSERT_EQ(stage, Stage::GameOver);
    ASSERT_EQ(game.game.Dispatch(Stage::GameOver), Stage::PlayAgain);
    // Play again: Y; the same setup and player: N, back to the front end.
    PressAt(platform, platform.now() + 1'000'000, PadButton::A);
    PressAt(platform, platform.now() + 2'000'000, PadButton::B);
    EXPECT_EQ(game.game.Dispatch(Stage::PlayAgain), Stage::HandBack);
    EXPECT_GE(platform.now(), 2'000'000);
  }
}

}  // namespace
}  // namespace vextron
