// Where the host's comforts meet the machine's input. The runtime offers the
// means: every event from the platform is shown here first, the machine
// stands still while the intake holds it, and a controller's buttons (from
// the platform or a replay) are handed here to be pressed as keys. What
// pauses, what goes on and which key a button is, the host decides.
#pragma once

#include <cstdint>

#include "services/platform.h"

namespace vextron {

class InputIntake {
 public:
  virtual ~InputIntake() = default;
  // Sees each event before the keyboard (a closed window excepted). True
  // when the event is the intake's own: the program never sees it.
  virtual bool Take(const InputEvent& event) = 0;
  // While true the machine stands still: the clock does not move, the
  // speaker is silent and the platform waits for input at no cost.
  virtual bool Holding() const = 0;
  // An event that holds the machine: the window delivers it on arrival,
  // not at its moment, so the machine stops where it is.
  virtual bool Holds(const InputEvent& event) const = 0;
  // A controller's button, pressed or let go at emulated `moment`.
  virtual void OnButton(const InputEvent& event, int64_t moment) = 0;
  // Called at every delivery of input; must be called again by
  // NextDueMicros (emulated time; INT64_MAX: nothing is due).
  virtual void Repeat() = 0;
  virtual int64_t NextDueMicros() const = 0;
};

}  // namespace vextron
