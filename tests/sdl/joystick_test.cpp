// Joysticks through SDL: virtual devices plugged in and out while the
// platform runs.
#include <gtest/gtest.h>

#include "tests/sdl/sdl_session.h"

namespace vextron {
namespace {

// A virtual device as the test holds it: attached, opened to set its state.
class VirtualStick {
 public:
  VirtualStick(SDL_JoystickType type, int axes, int buttons) {
    index_ = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    if (index_ >= 0) stick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualStick() { Unplug(); }
  bool ok() const { return stick_ != nullptr; }
  void Set(int axis0, int axis1, bool button0, bool button1) {
    SDL_JoystickSetVirtualAxis(stick_, 0, static_cast<Sint16>(axis0));
    SDL_JoystickSetVirtualAxis(stick_, 1, static_cast<Sint16>(axis1));
    SDL_JoystickSetVirtualButton(stick_, 0, button0 ? 1 : 0);
    SDL_JoystickSetVirtualButton(stick_, 1, button1 ? 1 : 0);
  }
  void Unplug() {
    if (stick_ == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick_);
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  int index_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

TEST(SdlJoysticks, WithoutADeviceNothingIsPresent) {
  testing::SdlSession sdl;
  sdl.platform.WaitAndPump(0);
  for (int index : {0, 1, 2, -1}) EXPECT_FALSE(sdl.platform.SampleJoystick(index).present);
}

TEST(SdlJoysticks, DevicesArePickedUpAndDroppedWhileRunning) {
  testing::SdlSession sdl;
  sdl.platform.WaitAndPump(0);
  VirtualStick plain(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2);
  ASSERT_TRUE(plain.ok());
  sdl.platform.WaitAndPump(0);
  JoystickSample a = sdl.platform.SampleJoystick(0);
  EXPECT_TRUE(a.present);
  EXPECT_FALSE(sdl.platform.SampleJoystick(1).present);

  // First two axes and buttons, normalised to -1..+1.
  struct Case {
    int axis0, axis1;
    bool button0, button1;
    double x, y;
  };
  for (const Case& c : std::vector<Case>{{32767, -32768, true, false, 1.0, -1.0},
                                         {-32767, 16384, false, true, -1.0, 16384 / 32767.0},
                                         {0, 0, false, false, 0.0, 0.0}}) {
    SCOPED_TRACE(::testing::Message() << c.axis0 << ", " << c.axis1);
    plain.Set(c.axis0, c.axis1, c.button0, c.button1);
    sdl.platform.WaitAndPump(0);
    a = sdl.platform.SampleJoystick(0);
    EXPECT_DOUBLE_EQ(a.x, c.x);
    EXPECT_DOUBLE_EQ(a.y, c.y);
    EXPECT_EQ(a.button1, c.button0);
    EXPECT_EQ(a.button2, c.button1);
  }

  // A game controller plugged in second is joystick B: its left stick and its
  // A and B buttons.
  VirtualStick pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                   SDL_CONTROLLER_BUTTON_MAX);
  ASSERT_TRUE(pad.ok());
  pad.Set(-32768, 32767, false, true);
  sdl.platform.WaitAndPump(0);
  JoystickSample b = sdl.platform.SampleJoystick(1);
  EXPECT_TRUE(b.present);
  EXPECT_DOUBLE_EQ(b.x, -1.0);
  EXPECT_DOUBLE_EQ(b.y, 1.0);
  EXPECT_FALSE(b.button1);
  EXPECT_TRUE(b.button2);

  // Unplugging the first leaves the controller as the only device.
  plain.Unplug();
  sdl.platform.WaitAndPump(0);
  a = sdl.platform.SampleJoystick(0);
  EXPECT_TRUE(a.present);
  EXPECT_DOUBLE_EQ(a.x, -1.0);
  EXPECT_TRUE(a.button2);
  EXPECT_FALSE(sdl.platform.SampleJoystick(1).present);
  pad.Unplug();
  sdl.platform.WaitAndPump(0);
  EXPECT_FALSE(sdl.platform.SampleJoystick(0).present);
}

}  // namespace
}  // namespace vextron
