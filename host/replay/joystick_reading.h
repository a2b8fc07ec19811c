// What the machine makes of a joystick sample: whether the port answers, the
// two axes as the programs read them (0..100) and the two buttons. A replay
// keeps these, not the device's own numbers, so only what reaches the
// machine is kept, and a stick at rest costs nothing.
#pragma once

#include <cstdint>

#include "services/platform.h"

namespace vextron {

struct JoystickReading {
  bool present = false;
  uint8_t x = 50;  // AxisReading of the sample's axes
  uint8_t y = 50;
  bool button1 = false;
  bool button2 = false;
  friend bool operator==(const JoystickReading&, const JoystickReading&) = default;
};

// A port without a stick leaves the axes where they were, so they are not
// kept for it; its buttons still latch (as sampled) at the ticks.
JoystickReading ReadingOf(const JoystickSample& sample);
// A sample the machine reads as `reading`: what playback hands it.
JoystickSample SampleOf(const JoystickReading& reading);

}  // namespace vextron
