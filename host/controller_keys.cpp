/*
 * Turns controller buttons into keyboard events, deciding at each press what the button means from
 * how the program is using the keyboard. OnButton sends the first press and, for a D-pad
 * direction, sets the time of the next; Repeat sends the later ones. Both go through Press, which
 * works out the use afresh, so a direction held while the program moves on changes its meaning
 * too.
 */
#include "host/controller_keys.h"

#include <limits>

namespace vextron {
namespace {

// The PC keyboard's repeat: after half a second, about 18 presses a second.
constexpr int64_t kRepeatDelayMicros = 500'000;
constexpr int64_t kRepeatIntervalMicros = 55'000;
// A program that looked at the keyboard this recently is asking something.
constexpr int64_t kReadingMicros = 250'000;

std::optional<Key> CursorKey(PadButton button) {
  switch (button) {
    case PadButton::Up: return Key::Up;
    case PadButton::Down: return Key::Down;
    case PadButton::Left: return Key::Left;
    case PadButton::Right: return Key::Right;
    default: return std::nullopt;
  }
}

char Answer(PadButton button) {
  switch (button) {
    case PadButton::A: return 'Y';
    case PadButton::B: return 'N';
    case PadButton::X: return 'K';
    case PadButton::Y: return 'J';
    case PadButton::LeftShoulder: return 'M';
    case PadButton::RightShoulder: return 'D';
    case PadButton::Back: return '0';
    default: return '\0';
  }
}

}  // namespace

ControllerKeys::ControllerKeys(Keyboard& keyboard, const Joystick& joystick,
                               const MachineClock& clock)
    : keyboard_(keyboard), joystick_(joystick), clock_(clock) {}

// The order decides: line entry comes first, then a trapped F9, then the joystick. With triggers
// enabled, a keyboard read 100'000 microseconds ago still means Typing, while one 300'000 ago
// means Joystick.
ControllerKeys::Use ControllerKeys::CurrentUse() const {
  if (keyboard_.CollectingLine()) return Use::Line;
  if (keyboard_.Trapping(kTrapF9)) return Use::SteeringByKeys;
  if (joystick_.TriggersEnabled() && clock_.Now() - keyboard_.LastReadMicros() > kReadingMicros) {
    return Use::Joystick;
  }
  return Use::Typing;
}

void ControllerKeys::OnButton(const InputEvent& event, int64_t moment) {
  if (!event.pressed) {
    // Only the direction being repeated stops the repeat; after Up then Right, letting go of Up
    // changes nothing.
    if (held_ == event.button) held_.reset();
    return;
  }
  if (CursorKey(event.button)) {
    held_ = event.button;
    nextRepeatMicros_ = moment + kRepeatDelayMicros;
  }
  Press(event.button, false);
}

// A late call sends one press and skips the missed ones. With a repeat due at 500'000 and the
// clock at 620'000, the next moves through 555'000 and 610'000 to 665'000.
void ControllerKeys::Repeat() {
  if (!held_ || clock_.Now() < nextRepeatMicros_) return;
  while (nextRepeatMicros_ <= clock_.Now()) nextRepeatMicros_ += kRepeatIntervalMicros;
  Press(*held_, true);
}

// With nothing held this is the largest time there is, so it can be compared with other deadlines.
int64_t ControllerKeys::NextRepeatMicros() const {
  return held_ ? nextRepeatMicros_ : std::numeric_limits<int64_t>::max();
}

void ControllerKeys::Press(PadButton button, bool repeat) {
  const Use use = CurrentUse();
  if (use == Use::Joystick) return;
  if (button == PadButton::Start) {
    if (!repeat) PressKey(Key::Enter, false);
    return;
  }
  if (const std::optional<Key> cursor = CursorKey(button)) {
    // While a line is being typed, a held direction moves once and does not repeat.
    if (use != Use::Line || !repeat) PressKey(*cursor, repeat);
    return;
  }
  if (use == Use::SteeringByKeys) {
    if (button == PadButton::A) PressKey(Key::F9, false);
    return;
  }
  // Line entry gets no letters, so A cannot put a Y into a name.
  if (use == Use::Typing && Answer(button) != '\0') TypeCharacter(Answer(button));
}

void ControllerKeys::PressKey(Key key, bool repeat) {
  InputEvent event;
  event.type = InputEvent::Type::KeyDown;
  event.key = key;
  event.repeat = repeat;
  keyboard_.OnInput(event);
}

// As a keyboard sends it: the key, then its character.
void ControllerKeys::TypeCharacter(char c) {
  PressKey(Key::Other, false);
  InputEvent text;
  text.type = InputEvent::Type::Text;
  text.mods.capsLock = keyboard_.CapsLock();
  text.text = std::string(1, c);
  keyboard_.OnInput(text);
}

}  // namespace vextron
