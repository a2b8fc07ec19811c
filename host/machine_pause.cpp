/*
 * Splits input between the pause and the program with two flags: while paused_ is set, everything
 * but Quit is kept from the program, and swallowText_ then drops the character typed by the
 * resuming key.
 */
#include "host/machine_pause.h"

namespace vextron {

bool MachinePause::Pauses(const InputEvent& event) {
  using Type = InputEvent::Type;
  return event.type == Type::FocusLost ||
         (event.type == Type::KeyDown && event.key == Key::Pause && !event.mods.ctrl);
}

bool MachinePause::Take(const InputEvent& event) {
  using Type = InputEvent::Type;
  // A new key down ends the wait for that character, so the next Text reaches the program even if
  // the resuming key typed nothing.
  if (event.type == Type::KeyDown) swallowText_ = false;
  if (paused_) {
    switch (event.type) {
      // A key held since before the pause repeats; only a new press goes on.
      case Type::KeyDown:
        if (!event.repeat) {
          paused_ = false;
          swallowText_ = true;
        }
        return true;
      case Type::Click: paused_ = false; return true;
      case Type::PadButton:
        if (event.pressed) paused_ = false;
        return true;
      case Type::Quit: return false;
      case Type::Text:
      case Type::FocusLost: return true;
    }
    return true;
  }
  if (Pauses(event)) {
    paused_ = true;
    return true;
  }
  if (event.type != Type::Text || !swallowText_) return false;
  swallowText_ = false;
  return true;
}

}  // namespace vextron
