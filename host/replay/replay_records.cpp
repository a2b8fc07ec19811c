/*
 * Packs the inputs, clock reads and joystick changes of a run into bytes, and unpacks them.
 * Records hold differences: the time since the last record, modifiers when they changed, a port's
 * reading against its last one. So a writer and its reader go through the same running state, and
 * records make sense only in order from the stream's start. The writers bend times and samples
 * into order; the readers report what does not fit through ByteReader::Damaged.
 */
#include "host/replay/replay_records.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vextron {
namespace {

// Record kinds of the inputs stream (the low three bits of a record's first byte).
enum InputKind : uint8_t {
  kKeyDown = 0,
  kText = 1,
  kPadDown = 2,
  kPadUp = 3,
  kQuit = 4,
  // A prefix, not an input: it carries `earlier` for the record right after it.
  kEarlier = 5
};
// Bit 3 means the same for each input kind. Bits 4 and 5 are flags for the keyboard kinds alone:
// in a pad record bits 4-7 hold the button number.
constexpr uint8_t kPointFollows = 0x08;
constexpr uint8_t kRepeat = 0x10;
constexpr uint8_t kModsFollow = 0x20;

// The numbers the format gives keys and buttons, whatever order the enums take.
constexpr std::array kKeys = {
    Key::Other,   Key::Enter,    Key::Backspace,    Key::Tab,         Key::Escape,  Key::Space,
    Key::F1,      Key::F2,       Key::F3,           Key::F4,          Key::F5,      Key::F6,
    Key::F7,      Key::F8,       Key::F9,           Key::F10,         Key::F11,     Key::F12,
    Key::Up,      Key::Down,     Key::Left,         Key::Right,       Key::Home,    Key::End,
    Key::PageUp,  Key::PageDown, Key::Insert,       Key::Delete,      Key::Keypad0, Key::Keypad1,
    Key::Keypad2, Key::Keypad3,  Key::Keypad4,      Key::Keypad5,     Key::Keypad6, Key::Keypad7,
    Key::Keypad8, Key::Keypad9,  Key::KeypadPeriod, Key::KeypadEnter, Key::LetterC, Key::Pause};
// A button's place here is its number in the file, so new ones go at the end; its four bits leave
// room for 16.
constexpr std::array kButtons = {PadButton::A,
                                 PadButton::B,
                                 PadButton::X,
                                 PadButton::Y,
                                 PadButton::Back,
                                 PadButton::Start,
                                 PadButton::LeftShoulder,
                                 PadButton::RightShoulder,
                                 PadButton::Up,
                                 PadButton::Down,
                                 PadButton::Left,
                                 PadButton::Right};

// The place of `value` in the table, or N when it is not there. ReadInputs refuses N, so each
// value to be recorded needs a place.
template <typename T, size_t N>
uint8_t CodeOf(const std::array<T, N>& table, T value) {
  return static_cast<uint8_t>(std::find(table.begin(), table.end(), value) - table.begin());
}

// Five bits, so 31 at most, the limit ReadInputs checks. Ctrl with num lock on gives 2 + 16 = 18.
uint8_t ModsByte(const KeyModifiers& mods) {
  return static_cast<uint8_t>((mods.shift ? 1 : 0) | (mods.ctrl ? 2 : 0) | (mods.alt ? 4 : 0) |
                              (mods.capsLock ? 8 : 0) | (mods.numLock ? 16 : 0));
}

KeyModifiers ModsOf(uint8_t byte) {
  KeyModifiers mods;
  mods.shift = byte & 1;
  mods.ctrl = byte & 2;
  mods.alt = byte & 4;
  mods.capsLock = byte & 8;
  mods.numLock = byte & 16;
  return mods;
}

bool SameMods(const KeyModifiers& a, const KeyModifiers& b) { return ModsByte(a) == ModsByte(b); }

// Shift, ctrl and alt count as released at the start of a stream. InputWriter and ReadInputs must
// both begin from this, as the first record may leave its modifiers out.
KeyModifiers Locks(const KeyModifiers& locks) {
  KeyModifiers mods;
  mods.capsLock = locks.capsLock;
  mods.numLock = locks.numLock;
  return mods;
}

// A text cut to at most kMaxTextBytes without splitting a character.
std::string_view CappedText(std::string_view text) {
  if (text.size() <= kMaxTextBytes) return text;
  // text[end] is the first byte left out. While it is a UTF-8 continuation byte the cut lies
  // inside a character, so it moves back: with a two-byte character at 255 and 256 the text keeps
  // 255 bytes.
  size_t end = kMaxTextBytes;
  while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The joystick stream. The first byte of a record holds the samples since
// the port's last change less one (bits 0-1; 3: a varint of the rest follows)
// and, in bits 2-7, what changed on port 0: 1..62 x alone by -31..-1, 1..31;
// 63 button 1 alone. 0: a flags byte and the axes that changed follow.
constexpr uint8_t kFull = 0, kXAlone = 1, kButton1 = 63;
constexpr int kMostXStep = 31;
constexpr uint8_t kFlagPresent = 1, kFlagButton1 = 2, kFlagButton2 = 4, kFlagX = 8, kFlagY = 16,
                  kFlagPort1 = 32;

// The short form of a change of port 0, or kFull.
uint8_t ShortForm(const JoystickReading& was, const JoystickReading& now) {
  if (now.present != was.present || now.button2 != was.button2 || now.y != was.y) return kFull;
  const int dx = now.x - was.x;
  // A short form tells one change, so a press during a move of x takes the full form.
  if (now.button1 != was.button1) return dx == 0 ? kButton1 : kFull;
  if (dx == 0 || std::abs(dx) > kMostXStep) return kFull;
  // No code is spent on a step of 0, so positive steps move down by one: -31 gives 1, -1 gives 31,
  // 1 gives 32 and 31 gives 62.
  return static_cast<uint8_t>(kXAlone + kMostXStep + dx - (dx > 0 ? 1 : 0));
}

}  // namespace

// Compares what the stream keeps for each type and ignores the other fields; the remaining types
// match by type alone.
bool SameInput(const InputEvent& a, const InputEvent& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case InputEvent::Type::KeyDown:
      return a.key == b.key && a.repeat == b.repeat && SameMods(a.mods, b.mods);
    case InputEvent::Type::Text: return a.text == b.text && SameMods(a.mods, b.mods);
    case InputEvent::Type::PadButton: return a.button == b.button && a.pressed == b.pressed;
    default: return true;
  }
}

InputWriter::InputWriter(const KeyModifiers& startLocks) : lastMods_(Locks(startLocks)) {}

// Byte order: any moment record, the head, time step, intake number, key number, modifiers, text.
// ReadInputs takes them in the same order, so the two must change together.
bool InputWriter::Append(Bytes& out, const StampedInput& input) {
  const InputEvent& event = input.event;
  uint8_t head = 0;
  switch (event.type) {
    case InputEvent::Type::KeyDown: head = kKeyDown | (event.repeat ? kRepeat : 0); break;
    case InputEvent::Type::Text: head = kText; break;
    case InputEvent::Type::PadButton:
      head = static_cast<uint8_t>((event.pressed ? kPadDown : kPadUp) |
                                  CodeOf(kButtons, event.button) << 4);
      break;
    case InputEvent::Type::Quit: head = kQuit; break;
    case InputEvent::Type::FocusLost:
    // Leaves before any byte is written or the last time moves, so the next record is unaffected.
    case InputEvent::Type::Click: return false;
  }
  const bool keyed =
      event.type == InputEvent::Type::KeyDown || event.type == InputEvent::Type::Text;
  // Only for keyed events: in a pad record kModsFollow would alter the button number.
  const bool modsFollow = keyed && !SameMods(event.mods, lastMods_);
  if (modsFollow) head |= kModsFollow;
  if (input.point != 0) head |= kPointFollows;
  // A time behind the last record's is taken as equal to it, since the step is written unsigned:
  // 900 after 1000 is kept as 1000 with step 0.
  const int64_t micros = std::clamp(input.micros, lastMicros_, kMaxMicros);
  // Only keys and buttons act at their moment; a text's is its key's.
  const bool timed =
      event.type == InputEvent::Type::KeyDown || event.type == InputEvent::Type::PadButton;
  if (timed && input.earlier > 0) {
    PutByte(out, kEarlier);
    PutVarint(out, static_cast<uint64_t>(std::min(input.earlier, micros)));
  }
  PutByte(out, head);
  PutVarint(out, static_cast<uint64_t>(micros - lastMicros_));
  lastMicros_ = micros;
  if (input.point != 0) PutVarint(out, input.point);
  if (event.type == InputEvent::Type::KeyDown) PutByte(out, CodeOf(kKeys, event.key));
  if (modsFollow) {
    PutByte(out, ModsByte(event.mods));
    lastMods_ = event.mods;
  }
  if (event.type == InputEvent::Type::Text) PutBlob(out, CappedText(event.text));
  return true;
}

// Undoes InputWriter::Append, so `startLocks` must be those the writer was given. The code after a
// Damaged call counts on it not returning: a refused key number would otherwise index kKeys.
void ReadInputs(ByteReader& in, const KeyModifiers& startLocks, std::vector<StampedInput>& out) {
  int64_t micros = 0;
  KeyModifiers mods = Locks(startLocks);
  int64_t earlier = 0;
  while (!in.AtEnd()) {
    const uint8_t head = in.Byte();
    const uint8_t kind = head & 7;
    if (kind == kEarlier) {
      // The prefix takes no flags, and two in a row are refused, as `earlier` can wait for one
      // record only.
      if (head != kEarlier || earlier != 0) in.Damaged("a misplaced moment record");
      earlier = static_cast<int64_t>(in.Varint(static_cast<uint64_t>(kMaxMicros), "a moment"));
      if (earlier == 0) in.Damaged("an empty moment record");
      continue;
    }
    StampedInput input;
    // The limit is what is left up to kMaxMicros, so the sum stays within it.
    micros += static_cast<int64_t>(in.Varint(static_cast<uint64_t>(kMaxMicros - micros), "a time"));
    input.micros = micros;
    if (head & kPointFollows) {
      input.point = static_cast<uint32_t>(in.Varint(UINT32_MAX, "an intake number"));
    }
    InputEvent& event = input.event;
    const uint8_t extra = head & 0xF0;
    switch (kind) {
      case kKeyDown: {
        if (extra & ~(kRepeat | kModsFollow)) in.Damaged("a key record's unknown flags");
        event.type = InputEvent::Type::KeyDown;
        event.repeat = head & kRepeat;
        const uint8_t code = in.Byte();
        if (code >= kKeys.size()) in.Damaged("key number " + std::to_string(code));
        event.key = kKeys[code];
        break;
      }
      case kText:
        if (extra & ~kModsFollow) in.Damaged("a text record's unknown flags");
        event.type = InputEvent::Type::Text;
        break;
      case kPadDown:
      case kPadUp: {
        event.type = InputEvent::Type::PadButton;
        event.pressed = kind == kPadDown;
        const uint8_t code = extra >> 4;
        if (code >= kButtons.size()) in.Damaged("button number " + std::to_string(code));
        event.button = kButtons[code];
        break;
      }
      case kQuit:
        if (extra) in.Damaged("a window close record's unknown flags");
        event.type = InputEvent::Type::Quit;
        break;
      default: in.Damaged("record kind " + std::to_string(kind));
    }
    if (kind == kKeyDown || kind == kText) {
      if (head & kModsFollow) {
        const uint8_t byte = in.Byte();
        if (byte > 31) in.Damaged("modifier bits " + std::to_string(byte));
        // Holds for later keys and texts too, until a record brings other modifiers.
        mods = ModsOf(byte);
      }
      event.mods = mods;
    }
    if (kind == kText) {
      event.text = in.Blob(kMaxTextBytes, "a text");
      if (event.text.empty()) in.Damaged("an empty text");
    }
    if (earlier != 0) {
      if (kind != kKeyDown && kind != kPadDown && kind != kPadUp) {
        in.Damaged("a moment record before a record of kind " + std::to_string(kind));
      }
      if (earlier > micros) in.Damaged("a moment before the start");
      // Cleared as it is taken, or the next record would get it too.
      input.earlier = std::exchange(earlier, 0);
    }
    out.push_back(std::move(input));
  }
  if (earlier != 0) in.Damaged("a moment record at the end");
}

// Keeps its own last time, apart from the inputs' one. The time parts are signed and written as
// they come, with no check against a clock's range.
void ClockWriter::Append(Bytes& out, const ClockRead& read) {
  const int64_t micros = std::clamp(read.micros, lastMicros_, kMaxMicros);
  PutVarint(out, static_cast<uint64_t>(micros - lastMicros_));
  lastMicros_ = micros;
  PutSigned(out, read.time.hours);
  PutSigned(out, read.time.minutes);
  PutSigned(out, read.time.seconds);
}

void ReadClockReads(ByteReader& in, std::vector<ClockRead>& out) {
  int64_t micros = 0;
  while (!in.AtEnd()) {
    ClockRead read;
    micros += static_cast<int64_t>(in.Varint(static_cast<uint64_t>(kMaxMicros - micros), "a time"));
    read.micros = micros;
    read.time.hours = static_cast<int>(in.Signed(INT32_MIN, INT32_MAX, "hours"));
    read.time.minutes = static_cast<int>(in.Signed(INT32_MIN, INT32_MAX, "minutes"));
    read.time.seconds = static_cast<int>(in.Signed(INT32_MIN, INT32_MAX, "seconds"));
    out.push_back(read);
  }
}

void JoystickWriter::Sample(Bytes& out, int port, uint64_t sample, const JoystickReading& reading) {
  // A port starts from the default JoystickReading, as in ReadJoystick, so samples equal to it
  // write nothing until the first change.
  if (ports_[port & 1].reading == reading) return;
  Append(out, {port & 1, sample, reading});
}

void JoystickWriter::Append(Bytes& out, const JoystickChange& change) {
  const int portNumber = change.port & 1;
  Port& port = ports_[portNumber];
  // Changes of a port come in order, one a sample at most.
  const int64_t sample = std::max(static_cast<int64_t>(change.sample), port.lastChange + 1);
  // lastChange starts at -1, so a first change at sample 9 has step 10: 3 in the low bits and a
  // varint of 6, which the reader adds to 4.
  const uint64_t step = static_cast<uint64_t>(sample - port.lastChange);
  const JoystickReading& was = port.reading;
  const JoystickReading& now = change.reading;
  // The short forms carry no port number and stand for port 0, so port 1 takes the full form each
  // time.
  const uint8_t form = portNumber == 0 ? ShortForm(was, now) : kFull;
  PutByte(out, static_cast<uint8_t>(std::min<uint64_t>(step - 1, 3) | form << 2));
  if (step - 1 >= 3) PutVarint(out, step - 4);
  if (form == kFull) {
    const bool xFollows = now.x != was.x, yFollows = now.y != was.y;
    PutByte(out, static_cast<uint8_t>(
                     (now.present ? kFlagPresent : 0) | (now.button1 ? kFlagButton1 : 0) |
                     (now.button2 ? kFlagButton2 : 0) | (xFollows ? kFlagX : 0) |
                     (yFollows ? kFlagY : 0) | (portNumber == 1 ? kFlagPort1 : 0)));
    if (xFollows) PutByte(out, now.x);
    if (yFollows) PutByte(out, now.y);
  }
  port.lastChange = sample;
  port.reading = now;
}

void ReadJoystick(ByteReader& in, std::vector<JoystickChange>& out) {
  struct Port {
    uint64_t next = 0;  // the first sample a change may have
    JoystickReading reading;
  };
  std::array<Port, 2> ports{};
  constexpr uint64_t kMostSamples = uint64_t{1} << 40;
  while (!in.AtEnd()) {
    const uint8_t head = in.Byte();
    uint64_t step = (head & 3) + 1;
    if (step == 4) step += in.Varint(kMostSamples, "a sample count");
    const uint8_t form = head >> 2;
    uint8_t flags = 0;
    if (form == kFull) {
      flags = in.Byte();
      if (flags > 63) in.Damaged("joystick bits " + std::to_string(flags));
    }
    JoystickChange change;
    // Flags stay 0 in the short forms, which makes them port 0's.
    change.port = flags & kFlagPort1 ? 1 : 0;
    Port& port = ports[change.port];
    if (port.next + step - 1 > kMostSamples) in.Damaged("a sample beyond 2^40");
    change.sample = port.next + step - 1;
    JoystickReading reading = port.reading;
    int x = reading.x, y = reading.y;
    if (form == kFull) {
      reading.present = flags & kFlagPresent;
      reading.button1 = flags & kFlagButton1;
      reading.button2 = flags & kFlagButton2;
      if (flags & kFlagX) x = static_cast<int>(in.Varint(100, "an axis reading"));
      if (flags & kFlagY) y = static_cast<int>(in.Varint(100, "an axis reading"));
    } else if (form < kButton1) {
      const int offset = form - kXAlone;
      // Undoes ShortForm, stepping over 0: code 1 gives -31, 31 gives -1, 32 gives 1 and 62 gives
      // 31.
      x += offset < kMostXStep ? offset - kMostXStep : offset - kMostXStep + 1;
    } else {
      // This form says only that the button changed, so the last reading gives its new state.
      reading.button1 = !reading.button1;
    }
    // Checked as int before the narrowing: x at 5 with a step of -31 is -26, which a uint8_t would
    // turn into 230.
    if (x < 0 || x > 100 || y < 0 || y > 100) {
      in.Damaged("an axis reading of " + std::to_string(x < 0 || x > 100 ? x : y));
    }
    reading.x = static_cast<uint8_t>(x);
    reading.y = static_cast<uint8_t>(y);
    change.reading = reading;
    port.reading = reading;
    port.next = change.sample + 1;
    out.push_back(change);
  }
}

}  // namespace vextron
