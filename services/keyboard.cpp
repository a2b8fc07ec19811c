#include "services/keyboard.h"

#include "services/costs.h"
#include "services/errors.h"
#include "services/speaker.h"

namespace vextron {
namespace {

// The PC's scan codes of the keys without a character.
constexpr int kScanF1 = 59;
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;

bool IsKeypadCharacterKey(Key key) {
  return (key >= Key::Keypad0 && key <= Key::Keypad9) || key == Key::KeypadPeriod;
}

char KeypadCharacter(Key key) {
  if (key == Key::KeypadPeriod) return '.';
  return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Keypad0)));
}

// With Num Lock off the keypad is a second set of cursor keys.
Key KeypadCursorKey(Key key) {
  switch (key) {
    case Key::Keypad8: return Key::Up;
    case Key::Keypad4: return Key::Left;
    case Key::Keypad6: return Key::Right;
    case Key::Keypad2: return Key::Down;
    case Key::Keypad7: return Key::Home;
    case Key::Keypad9: return Key::PageUp;
    case Key::Keypad1: return Key::End;
    case Key::Keypad3: return Key::PageDown;
    case Key::Keypad0: return Key::Insert;
    case Key::KeypadPeriod: return Key::Delete;
    default: return Key::Other;  // keypad 5 gives nothing
  }
}

// The trap number (0: none) and scan code (0: none) of a key without a character.
struct ExtendedKey {
  int trap = 0;
  int scan = 0;
};

ExtendedKey ExtendedKeyOf(Key key) {
  if (key >= Key::F1 && key <= Key::F10) {
    const int n = static_cast<int>(key) - static_cast<int>(Key::F1);
    return {n + 1, kScanF1 + n};
  }
  switch (key) {
    case Key::Up: return {kTrapUp, kScanUp};
    case Key::Left: return {kTrapLeft, kScanLeft};
    case Key::Right: return {kTrapRight, kScanRight};
    case Key::Down: return {kTrapDown, kScanDown};
    case Key::Home: return {0, kScanHome};
    case Key::End: return {0, kScanEnd};
    case Key::PageUp: return {0, kScanPageUp};
    case Key::PageDown: return {0, kScanPageDown};
    case Key::Insert: return {0, kScanInsert};
    case Key::Delete: return {0, kScanDelete};
    default: return {};
  }
}

char SwapCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// Decodes one UTF-8 sequence at text[i], advancing i; -1 for a malformed one.
int32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  int32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return -1;
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
    ++i;
  }
  return value;
}

}  // namespace

Keyboard::Keyboard(Screen& screen, MachineClock& clock, Speaker& speaker, KeyModifiers initialLocks)
    : screen_(screen),
      clock_(clock),
      speaker_(speaker),
      capsLock_(initialLocks.capsLock),
      numLock_(initialLocks.numLock) {}

// Events come from the pacer on the program's own thread, between two steps
// of a service, so a trap record is never seen half-changed.
void Keyboard::OnInput(const InputEvent& event, int64_t moment) {
  switch (event.type) {
    case InputEvent::Type::KeyDown: OnKeyDown(event, moment < 0 ? clock_.Now() : moment); break;
    case InputEvent::Type::Text: OnText(event); break;
    // The runtime's own: the window, the pause and the controller.
    case InputEvent::Type::Quit:
    case InputEvent::Type::FocusLost:
    case InputEvent::Type::Click:
    case InputEvent::Type::PadButton: break;
  }
}

void Keyboard::OnKeyDown(const InputEvent& event, int64_t moment) {
  swallowText_ = false;
  Key key = event.key;
  if (event.mods.ctrl && (key == Key::LetterC || key == Key::Pause)) {
    PushBreak(moment);
    swallowText_ = true;
    return;
  }
  if (IsKeypadCharacterKey(key)) {
    // The emulated Num Lock decides, whatever the real one says. The platform
    // sends the digit as text only under the real Num Lock.
    if (numLock_) {
      if (!event.mods.numLock) {
        PushKey(std::string(1, KeypadCharacter(key)));
        swallowText_ = true;
      }
      return;
    }
    swallowText_ = true;
    key = KeypadCursorKey(key);
  }
  switch (key) {
    case Key::Enter:
    case Key::KeypadEnter: PushKey("\r"); return;
    case Key::Backspace: PushKey("\b"); return;
    case Key::Tab: PushKey("\t"); return;
    case Key::Escape: PushKey("\x1b"); return;
    case Key::Space:
      // The fire key has a second, bigger key while it is trapped.
      if (traps_[kTrapF9].state != TrapState::Off) {
        PressTrap(kTrapF9);
        swallowText_ = true;
      }
      return;
    default: break;
  }
  const ExtendedKey extended = ExtendedKeyOf(key);
  if (extended.scan == 0) return;
  if (extended.trap != 0 && PressTrap(extended.trap)) return;
  PushKey(std::string{'\0', static_cast<char>(extended.scan)});
}

void Keyboard::OnText(const InputEvent& event) {
  if (swallowText_) {
    swallowText_ = false;
    return;
  }
  const bool swapCase = capsLock_ != event.mods.capsLock;
  const std::string_view text = event.text;
  for (size_t i = 0; i < text.size();) {
    const int32_t codePoint = NextCodePoint(text, i);
    if (codePoint < 0) continue;
    const int code = Cp437FromUnicode(static_cast<char32_t>(codePoint));
    if (code < 0) continue;
    char c = static_cast<char>(code);
    if (swapCase) c = SwapCase(c);
    PushKey(std::string(1, c));
  }
}

void Keyboard::PushKey(std::string key) {
  if (static_cast<int>(buffer_.size()) >= kKeyBufferSize) return;
  buffer_.push_back(std::move(key));
}

// Break empties the buffer, so the program sees it next, and silences the
// speaker from the press on, whenever the program comes to read it.
void Keyboard::PushBreak(int64_t moment) {
  buffer_.clear();
  buffer_.push_back("\x03");
  speaker_.Break(moment);
}

std::string Keyboard::PopKey() {
  lastReadMicros_ = clock_.Now();
  if (buffer_.empty()) return {};
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

std::string Keyboard::ReadKey() {
  clock_.Spend(costs::kReadKey);
  clock_.Observe(clock_.SpendFrom());
  return PopKey();
}

std::string Keyboard::WaitForKey() {
  for (;;) {
    const int64_t pollStart = clock_.Now();
    std::string key = ReadKey();
    if (!key.empty()) return key;
    RepeatEmptyPoll(pollStart, INT64_MAX);
  }
}

int64_t Keyboard::RepeatEmptyPoll(int64_t pollStart, int64_t most) {
  if (!buffer_.empty() || lastReadMicros_ < pollStart) return 0;
  const int64_t pollMicros = clock_.Now() - pollStart;
  const int64_t passed = clock_.SpendQuietly(pollMicros, most);
  lastReadMicros_ += passed * pollMicros;
  return passed;
}

void Keyboard::SetKeyLine(bool shown) {
  screen_.SetKeyLineShown(shown);
  clock_.Spend(costs::kSetKeyLine);
}

bool Keyboard::CapsLock() const { return capsLock_; }
bool Keyboard::NumLock() const { return numLock_; }

void Keyboard::SetLocks(bool capsLock, bool numLock) {
  capsLock_ = capsLock;
  numLock_ = numLock;
}

}  // namespace vextron
