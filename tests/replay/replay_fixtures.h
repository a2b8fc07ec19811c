// Replays the tests share: a tiny one with every section (its bytes are the
// golden file of replay_file_test.cpp) and a full one with every kind of record.
#pragma once

#include <string>

#include "host/replay/byte_codec.h"
#include "host/replay/replay.h"

namespace vextron::testing {

// Builds input events, stick readings and whole replays in memory for tests to encode, compare or
// play back. The small builders set just the fields they name and leave the rest at their
// defaults; KeyPress relies on that for the event's type. FullReplay starts from TinyReplay, so a
// change to the tiny one reaches both, while Reseal works on bytes that are already encoded.
inline InputEvent KeyPress(Key key, KeyModifiers mods = {}, bool repeat = false) {
  InputEvent event;
  event.key = key;
  event.mods = mods;
  event.repeat = repeat;
  return event;
}

inline InputEvent Typed(std::string text, KeyModifiers mods = {}) {
  InputEvent event;
  event.type = InputEvent::Type::Text;
  event.text = std::move(text);
  event.mods = mods;
  return event;
}

inline InputEvent Pad(PadButton button, bool pressed) {
  InputEvent event;
  event.type = InputEvent::Type::PadButton;
  event.button = button;
  event.pressed = pressed;
  return event;
}

inline InputEvent WindowClosed() {
  InputEvent event;
  event.type = InputEvent::Type::Quit;
  return event;
}

inline JoystickReading Stick(int x, int y, bool button1 = false, bool present = true) {
  JoystickReading reading;
  reading.present = present;
  reading.x = static_cast<uint8_t>(x);
  reading.y = static_cast<uint8_t>(y);
  reading.button1 = button1;
  return reading;
}

inline Replay TinyReplay() {
  Replay replay;
  replay.build = "1.0.0";
  replay.claim = {1'800'000'000, "ACE", 1, 2, 12340, 3, 1'500'000, true, true, false};
  replay.capsLock = true;
  replay.files = {{"VEXTRONA.DAT", "1\r\n"}};
  replay.clockReads = {{200, {5, 10, 22}}};
  KeyModifiers caps;
  caps.capsLock = true;
  KeyModifiers shiftCaps = caps;
  shiftCaps.shift = true;
  // The second and third inputs share a microsecond and are told apart by their point, 0 then 1.
  // The last falls on the claim's length, 1'500'000.
  replay.inputs = {{300'000, 0, KeyPress(Key::Left, caps)},
                   {1'200'000, 0, Typed("y", shiftCaps)},
                   {1'200'000, 1, Pad(PadButton::A, true)},
                   {1'500'000, 0, WindowClosed()}};
  // An entry holds a port, a sample number on that port and the reading from there on: sample 1
  // still reads 50, 50, and samples 2 to 8 read 40, 50.
  replay.joystick = {{0, 0, Stick(50, 50)}, {0, 2, Stick(40, 50)}, {0, 9, Stick(40, 50, true)}};
  return replay;
}

// Every key and button, modifiers changing, texts of one to the most bytes,
// joystick changes of every form on both ports, far-apart samples.
inline Replay FullReplay() {
  Replay replay = TinyReplay();
  replay.claim = {-5, std::string(64, 'n'), 3, 9, -32768, 6, 9'000'000'000, false, false, true};
  replay.numLock = true;
  Sha256Digest digest;
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(i * 37);
  replay.spriteFileHash = digest;
  // The length is given because a plain literal would end at its zero byte and lose the 0xff.
  replay.files.push_back({"SCORES3.VEX", std::string(730, '\x1a') + std::string("\0\xff", 2)});
  replay.clockReads.push_back({9'000'000'000, {-1, 99, 2147483647}});
  // Later than TinyReplay's last input at 1'500'000, so the times in the list never step back.
  int64_t micros = 2'000'000;
  const Key keys[] = {Key::Other,       Key::Enter,   Key::F9,      Key::F12,
                      Key::Up,          Key::Delete,  Key::Keypad0, Key::Keypad9,
                      Key::KeypadEnter, Key::LetterC, Key::Pause};
  int m = 0;
  for (Key key : keys) {
    KeyModifiers mods;
    mods.shift = m & 1;
    mods.ctrl = m & 2;
    mods.alt = m & 4;
    mods.capsLock = m & 8;
    mods.numLock = m & 16;
    // The modifiers come from the old m, the repeat flag and the last field from the new one.
    // First key: m is 0, so no modifiers, then 3, so a repeat with 16. Second key: shift and ctrl
    // from 3, then 24, so no repeat and 16 again.
    m = (m * 7 + 3) % 32;
    replay.inputs.push_back({micros += 17, 0, KeyPress(key, mods, m & 1), m % 3 == 0 ? 16 : 0});
  }
  replay.inputs.push_back({micros += 1, 4'000'000'000u, Typed("\xc3\xa9\xe2\x82\xac")});
  replay.inputs.push_back({micros += 1 << 30, 0, Typed(std::string(256, 'z'))});
  for (PadButton button : {PadButton::A, PadButton::Start, PadButton::Right, PadButton::Back}) {
    // A press that came while the machine ran ahead takes effect before its intake.
    replay.inputs.push_back({micros += 55'000, 0, Pad(button, true), 3'000});
    // The same microsecond as the press; point 1 puts the release after it.
    replay.inputs.push_back({micros, 1, Pad(button, false)});
  }
  replay.inputs.push_back({micros + 1, 0, WindowClosed()});
  replay.joystick = {{0, 0, Stick(50, 50)},
                     {1, 0, Stick(50, 50, false, false)},
                     {0, 1, Stick(19, 50)},
                     {0, 2, Stick(50, 50)},
                     {0, 3, Stick(0, 50)},
                     {0, 4, Stick(100, 50)},
                     {0, 5, Stick(100, 0)},
                     {0, 300, Stick(100, 0, true)},
                     {1, 1'000'000, Stick(3, 97, true)},
                     {0, 301, Stick(100, 0, false, false)}};
  replay.joystick.back().reading.button2 = true;
  return replay;
}

// The checksum made right again after a test changed the bytes before it.
inline void Reseal(Bytes& bytes) {
  // The last four bytes hold the CRC of all those before them, lowest byte first: 0xCBF43926 is
  // stored as 26 39 F4 CB. The buffer must have at least four bytes, or the unsigned subtraction
  // wraps.
  const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

}  // namespace vextron::testing
