// The game port: two joysticks of two axes and two buttons each, read as
// counts 0..255, and the trigger latches set at every clock tick.
#pragma once

#include "services/machine_clock.h"
#include "services/platform.h"

namespace vextron {

class Joystick {
 public:
  Joystick(Platform& platform, MachineClock& clock);

  int ReadStick(int n);
  void EnableTriggers();
  int ReadTrigger(int n);
  // Trigger reading ends (chaining, end of program).
  void DisableTriggers();
};

// Maps a platform axis (-1..+1) onto the programs' reading (0..100, centre 50).
int AxisReading(double axis);

}  // namespace vextron
