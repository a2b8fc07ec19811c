// A finger on the picture as joystick A in the joystick modes, as a game
// controller is in the window: in Direct mode the finger's place along the
// picture is the ship's place, in Momentum mode the finger's offset from
// where it touched down is the stick; the Fire button is button 1.
#pragma once

#include <string_view>

#include "services/platform.h"

namespace vextron {

struct TouchFinger {
  bool down = false;
  double x = 160.0;       // where the finger is (or was last), in picture pixels
  double startX = 160.0;  // where it touched down
  bool fire = false;      // the Fire button held
};

// The game's control modes the touch stick serves.
constexpr int kMomentumMode = 2;
constexpr int kDirectMode = 3;
// Momentum: a finger this far from where it touched down is the stick held fully over.
constexpr double kFullStickPixels = 40.0;
// Direct: the finger is on the middle of the ship, 14 pixels wide.
constexpr double kShipHalfWidth = 7.0;

JoystickSample TouchStickSample(int controlMode, const TouchFinger& finger);

// The axis position the joystick service reads as `reading` (0..100).
double AxisForReading(int reading);

// The control mode the settings file's text names (its fifth line), or 0.
int ControlModeInSettings(std::string_view text);

}  // namespace vextron
