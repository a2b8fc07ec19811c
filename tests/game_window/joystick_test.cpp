// The ship in the two joystick modes on the SDL platform, the way VTR runs
// (the program on its own thread beside SDL's event loop), steered with SDL's
// virtual joystick. The offscreen video driver, so no display is needed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "game/game.h"
#include "host/window/sdl_host.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

constexpr int kFullLeft = -32768, kCentre = 0, kFullRight = 32767;

// A virtual stick with two axes and two buttons, plugged in for its lifetime.
// SDL's event loop on the main thread finds it like a real device.
class VirtualStick {
 public:
  VirtualStick() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    if (index >= 0) stick_ = SDL_JoystickOpen(index);
  }
  ~VirtualStick() {
    if (stick_ == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
    SDL_JoystickClose(stick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }
  bool ok() const { return stick_ != nullptr; }
  void Set(int x, bool trigger = false) {
    SDL_JoystickSetVirtualAxis(stick_, 0, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualButton(stick_, 0, trigger ? 1 : 0);
  }

 private:
  SDL_Joystick* stick_ = nullptr;
};

// Keys as the desktop sends them, into SDL's own queue.
void Press(SDL_Scancode scancode, SDL_Keycode keycode, const char* text) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = scancode;
  down.key.keysym.sym = keycode;
  SDL_PushEvent(&down);
  if (text != nullptr) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
    SDL_PushEvent(&typed);
  }
}

struct Observed {
  bool stickFound = false;
  int leftBound = -1;    // where the ship rested with the stick full left
  int rightBound = -1;   // ... full right
  int centreLow = 9999;  // the range of places with the stick at rest
  int centreHigh = -1;
  int heatGainedFiring = -1;  // in 10 passes with the trigger held
  Stage unexpected = Stage::GamePass;
};

// The game from its settings to the first passes, then the stick moved; every
// pass is a real one, paced like the window's.
void SteerWithTheStick(Runtime& runtime, Observed& seen) {
  VirtualStick stick;
  seen.stickFound = stick.ok();
  if (!stick.ok()) runtime.EndProgram();
  stick.Set(kCentre);
  Game game(runtime);
  GameState& s = game.state();
  game.ProgramEntry();
  game.LoadGame();
  Press(SDL_SCANCODE_0, SDLK_0, "0");
  Press(SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr);
  game.StartLevel();
  for (int k = 1; k <= 7; ++k) s.fireThreshold[k] = 17;  // plain passes: no target fires

  auto pass = [&] {
    const Stage next = game.GamePass();
    if (next != Stage::GamePass) {
      seen.unexpected = next;
      runtime.EndProgram();
    }
  };
  // The stick's readings reach the program through SDL's event loop on the
  // other thread, which a busy machine can hold up for many passes: passes
  // run until what is awaited shows (at most kAwait), then a few more show
  // that it holds.
  constexpr int kAwait = 1000;
  auto passUntil = [&](const std::function<bool()>& shown) {
    for (int i = 0; i < kAwait && !shown(); ++i) pass();
  };
  auto passes = [&](int count) {
    for (int i = 0; i < count; ++i) pass();
  };
  stick.Set(kFullLeft);
  passUntil([&] { return s.shipX == 3; });
  passes(10);
  seen.leftBound = s.shipX;
  stick.Set(kFullRight);
  passUntil([&] { return s.shipX == 276; });
  passes(10);
  seen.rightBound = s.shipX;
  // At rest: once the ship has kept within a pixel for 10 passes, 20 more
  // are watched.
  stick.Set(kCentre);
  int still = 0;
  int last = s.shipX;
  passUntil([&] {
    still = std::abs(s.shipX - last) <= 1 ? still + 1 : 0;
    last = s.shipX;
    return still >= 10;
  });
  for (int i = 0; i < 20; ++i) {
    pass();
    seen.centreLow = std::min(seen.centreLow, s.shipX);
    seen.centreHigh = std::max(seen.centreHigh, s.shipX);
  }
  stick.Set(kCentre, true);
  passUntil([&] { return s.rayHeat > 0; });
  const int heatAtFirstShot = s.rayHeat;
  passes(10);
  seen.heatGainedFiring = s.rayHeat - heatAtFirstShot;
  runtime.EndProgram();
}

class GameOnSdl : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_P(GameOnSdl, TheShipFollowsTheVirtualStick) {
  const int mode = GetParam();
  testing::TempWorkDir dir;
  dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, mode, 0, 0, 1, 0, ""));
  Observed seen;
  const int status =
      RunOnSdl(0, nullptr, "VTR", [&](Runtime& runtime) { SteerWithTheStick(runtime, seen); });
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(seen.stickFound) << SDL_GetError();
  EXPECT_EQ(seen.unexpected, Stage::GamePass);
  EXPECT_EQ(seen.leftBound, 3);
  EXPECT_EQ(seen.rightBound, 276);
  if (mode == 2) {
    // Momentum: the rest band holds the ship wherever the stick came back.
    EXPECT_EQ(seen.centreLow, seen.centreHigh);
  } else {
    // Direct: 4 x the reading of 50, with its one pixel of jitter.
    EXPECT_EQ(seen.centreLow, 200);
    EXPECT_EQ(seen.centreHigh, 201);
  }
  // The trigger held: a shot in every pass, 3 units of heat less the 1 that cools.
  EXPECT_EQ(seen.heatGainedFiring, 20);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameOnSdl, ::testing::Values(2, 3),
                         [](const auto& info) { return info.param == 2 ? "Momentum" : "Direct"; });

}  // namespace
}  // namespace vextron
