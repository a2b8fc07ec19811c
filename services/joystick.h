// The game port: two joysticks of two axes and two buttons each, read as
// counts 0..255, and the trigger latches set at every clock tick.
#pragma once

#include <array>
#include <memory>

#include "services/input_feed.h"
#include "services/machine_clock.h"
#include "services/platform.h"

namespace vextron {

class Joystick {
 public:
  Joystick(Platform& platform, MachineClock& clock, const MachineInputs& inputs = {});

  int ReadStick(int n);
  void EnableTriggers();
  int ReadTrigger(int n);
  // Trigger reading ends (chaining, end of program).
  void DisableTriggers();
  bool TriggersEnabled() const { return triggers_->enabled; }

 private:
  // Shared with the clock's tick listener, which may outlive this object.
  struct Triggers {
    bool enabled = false;
    std::array<bool, 4> latched{};  // A 1, B 1, A 2, B 2
  };

  // Where samples come from (the platform, or a feed) and who hears them;
  // shared with the tick listener too.
  struct Ports {
    Platform& platform;
    MachineClock& clock;
    MachineInputs inputs;
    JoystickSample Sample(int port) const;
  };

  std::shared_ptr<const Ports> ports_;
  MachineClock& clock_;
  std::array<int, 4> axes_{};  // A x, A y, B x, B y
  std::shared_ptr<Triggers> triggers_ = std::make_shared<Triggers>();
};

// Maps a platform axis (-1..+1) onto the programs' reading (0..100, centre 50).
int AxisReading(double axis);

}  // namespace vextron
