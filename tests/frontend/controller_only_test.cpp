// A player with only a game controller gets from the notice to the game.
#include <gtest/gtest.h>

#include <vector>

#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

using testing::FrontEndSession;
using testing::Stage;

void PressAt(FrontEndSession& f, int64_t at, PadButton button) {
  f.session.platform.PadAt(at, button);
  f.session.platform.PadAt(at + 50'000, button, false);
}

TEST(ControllerOnly, FromTheNoticeToTheGame) {
  using B = PadButton;
  struct Case {
    const char* what;
    std::vector<PadButton> answers;  // from the Setup question on
    int controlMode;
  };
  const std::vector<Case> cases = {
      {"Start to everything: joystick Direct",
       {B::Start, B::Start, B::Start, B::Start, B::Start},
       3},
      {"setup kept, no history, keyboard", {B::A, B::B, B::X, B::Start, B::Start}, 1},
      {"joystick Momentum", {B::A, B::B, B::Y, B::LeftShoulder, B::Start, B::Start}, 2},
      {"joystick Direct", {B::Start, B::B, B::Y, B::RightShoulder, B::Start, B::Start}, 3},
      // N opens the setup menu, Back (0) leaves it.
      {"through the setup menu", {B::B, B::Back, B::B, B::X, B::Start, B::Start}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndSession f;
    EXPECT_EQ(f.frontEnd.StartUp(), Stage::TitleEntry);
    PressAt(f, f.now(), B::Start);  // "Hit C/R to Continue."
    EXPECT_EQ(f.Dispatch(Stage::TitleEntry), Stage::TitleAnimation);
    PressAt(f, f.now(), B::A);  // any key
    EXPECT_EQ(f.Dispatch(Stage::TitleAnimation), Stage::PromptScreen);
    for (size_t i = 0; i < c.answers.size(); ++i) {
      PressAt(f, f.session.platform.now() + 300'000 * static_cast<int64_t>(i + 1), c.answers[i]);
    }
    EXPECT_FALSE(f.RunUntilHandOver(Stage::PromptScreen).empty()) << "no hand-over";
    EXPECT_EQ(f.Settings(), testing::SettingsFileBytes(44, 1, c.controlMode, 1, 0, 1, 0, ""));
  }
}

}  // namespace
}  // namespace vextron
