// A game controller as the keyboard, for a player who holds nothing else.
// Outside play: Start is Enter, A and B answer Y and N, X and Y answer K and
// J, the shoulder buttons M and D, Back is 0 (it leaves the menus) and the
// D-pad is the cursor keys. In the keyboard mode's play the D-pad steers and
// A fires. In the joystick modes' play the controller is only the joystick,
// so nothing it does waits in the keyboard buffer for a later question.
#pragma once

#include <cstdint>
#include <optional>

#include "services/joystick.h"
#include "services/keyboard.h"
#include "services/machine_clock.h"
#include "services/platform.h"

namespace vextron {

class ControllerKeys {
 public:
  ControllerKeys(Keyboard& keyboard, const Joystick& joystick, const MachineClock& clock);

  // `moment`: when it was pressed (emulated); a held direction repeats from then.
  void OnButton(const InputEvent& event, int64_t moment);
  // A D-pad direction held down repeats as a held key does; called by the
  // pacer, which must call again by NextRepeatMicros (emulated time).
  void Repeat();
  int64_t NextRepeatMicros() const;

 private:
  enum class Use { Typing, SteeringByKeys, Joystick, Line };
  Use CurrentUse() const;
  void Press(PadButton button, bool repeat);
  void PressKey(Key key, bool repeat);
  void TypeCharacter(char c);

  Keyboard& keyboard_;
  const Joystick& joystick_;
  const MachineClock& clock_;
  std::optional<PadButton> held_;  // the D-pad direction held, if any
  int64_t nextRepeatMicros_ = 0;
};

}  // namespace vextron
