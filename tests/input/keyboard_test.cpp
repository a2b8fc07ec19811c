// The keyboard buffer: what each key gives, the character set, the emulated
// lock keys, the buffer's limit and Ctrl-Break.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

// Builds an event to hand straight to OnInput, so these tests need neither the platform's schedule
// nor the emulated clock.
InputEvent KeyDown(Key key, KeyModifiers mods = {}) {
  InputEvent event;
  event.type = InputEvent::Type::KeyDown;
  event.key = key;
  event.mods = mods;
  return event;
}

// The character of a key comes in its own event, apart from the key press. Tests that imitate a
// real key send KeyDown first and Text after it.
InputEvent Text(std::string text, KeyModifiers mods = {}) {
  InputEvent event;
  event.type = InputEvent::Type::Text;
  event.text = std::move(text);
  event.mods = mods;
  return event;
}

// Everything in the buffer, key by key.
std::vector<std::string> Drain(Keyboard& keyboard) {
  // An empty string from ReadKey means the buffer is empty, so it ends the loop and is never
  // stored. The keyboard is left empty for the next case.
  std::vector<std::string> keys;
  for (std::string key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) {
    keys.push_back(key);
  }
  return keys;
}

// The character list keeps the leading zero byte, so Scan(75) has length 2; a string made from a C
// literal would come out empty.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST(ReadKey, GivesCharacterCodesOrZeroAndTheScanCode) {
  struct Case {
    Key key;
    std::string expected;
  };
  // Space is expected to give nothing here because its character arrives with a Text event, which
  // this test does not send. Enter, Tab, Backspace and Escape give their characters from the key
  // press alone.
  const Case cases[] = {
      {Key::F1, Scan(59)},     {Key::F9, Scan(67)},       {Key::F10, Scan(68)},
      {Key::Up, Scan(72)},     {Key::Left, Scan(75)},     {Key::Right, Scan(77)},
      {Key::Down, Scan(80)},   {Key::Home, Scan(71)},     {Key::End, Scan(79)},
      {Key::PageUp, Scan(73)}, {Key::PageDown, Scan(81)}, {Key::Insert, Scan(82)},
      {Key::Delete, Scan(83)}, {Key::Enter, "\r"},        {Key::KeypadEnter, "\r"},
      {Key::Backspace, "\b"},  {Key::Tab, "\t"},          {Key::Escape, "\x1b"},
      {Key::F11, ""},          {Key::Other, ""},          {Key::Space, ""},
  };
  HeadlessSession session;
  Keyboard& keyboard = session.runtime->keyboard();
  // Reading an empty buffer returns at once with an empty string; it does not wait for a key.
  EXPECT_EQ(keyboard.ReadKey(), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    keyboard.OnInput(KeyDown(c.key));
    EXPECT_EQ(keyboard.ReadKey(), c.expected);
    // The second read shows that a two-byte code is taken out as one key, with no half left
    // behind.
    EXPECT_EQ(keyboard.ReadKey(), "");
  }
}

TEST(ReadKey, MapsTypedTextOntoTheCharacterSet) {
  struct Case {
    const char* typed;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"a", {"a"}},
      {"Zq~", {"Z", "q", "~"}},
      {"\u00e9", {"\x82"}},  // é
      {"\u00a3", {"\x9c"}},  // £
      {"\u00df", {"\xe1"}},  // ß
      {"\u2591", {"\xb0"}},  // light shade
      {"\u00a0", {"\xff"}},  // no-break space
      {"\u20ac", {}},        // the euro sign has no code
      {"x\u4e2dy", {"x", "y"}},
      {"\x7f", {}},
      {"\xc3", {}},  // a broken sequence
  };
  HeadlessSession session;
  Keyboard& keyboard = session.runtime->keyboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    keyboard.OnInput(Text(c.typed));
    EXPECT_EQ(Drain(keyboard), c.keys);
  }
}

TEST(ReadKey, LettersFollowTheEmulatedCapsLock) {
  struct Case {
    bool emulatedCaps;
    bool realCaps;
    const char* typed;  // as the platform sends it, with the real lock
    const char* expected;
  };
  // The text already carries the effect of the real lock, so a letter's case is flipped only when
  // the two locks differ: emulated on and real off turns "a" into "A", while both on leaves "A"
  // alone. Digits and accented letters are not changed.
  const Case cases[] = {
      {true, false, "a", "A"},  {true, false, "A", "a"},  // Shift gives lower case
      {true, true, "A", "A"},   {true, true, "a", "a"},  {false, true, "A", "a"},
      {false, false, "b", "b"}, {true, false, "1", "1"}, {true, false, "\u00e9", "\x82"},
  };
  HeadlessSession session;
  Keyboard& keyboard = session.runtime->keyboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.emulatedCaps ? " caps" : "") +
                 (c.realCaps ? " real caps" : ""));
    keyboard.SetLocks(c.emulatedCaps, false);
    KeyModifiers mods;
    mods.capsLock = c.realCaps;
    // Key::Other gives no key of its own, so the one entry expected below must come from the Text
    // event.
    keyboard.OnInput(KeyDown(Key::Other, mods));
    keyboard.OnInput(Text(c.typed, mods));
    EXPECT_EQ(Drain(keyboard), std::vector<std::string>{c.expected});
  }
}

TEST(ReadKey, TheKeypadFollowsTheEmulatedNumLock) {
  struct Case {
    bool emulatedNum;
    bool realNum;  // the platform sends the digit as text only then
    Key key;
    std::vector<std::string> expected;
  };
  // With emulated Num Lock off and the real one on, Keypad4 brings a press and the text "4"; only
  // the arrow code may remain. With the emulated lock on, "4" must appear exactly once, whether
  // the platform sends the digit or not. Keypad5 has no arrow code, so with the lock off it gives
  // nothing and its digit is dropped too.
  const Case cases[] = {
      {false, true, Key::Keypad4, {Scan(75)}},
      {false, false, Key::Keypad4, {Scan(75)}},
      {false, true, Key::Keypad8, {Scan(72)}},
      {false, true, Key::Keypad6, {Scan(77)}},
      {false, true, Key::Keypad2, {Scan(80)}},
      {false, true, Key::Keypad7, {Scan(71)}},
      {false, true, Key::Keypad9, {Scan(73)}},
      {false, true, Key::Keypad1, {Scan(79)}},
      {false, true, Key::Keypad3, {Scan(81)}},
      {false, true, Key::Keypad0, {Scan(82)}},
      {false, true, Key::KeypadPeriod, {Scan(83)}},
      {false, true, Key::Keypad5, {}},
      {true, true, Key::Keypad4, {"4"}},
      {true, false, Key::Keypad4, {"4"}},
      {true, false, Key::KeypadPeriod, {"."}},
  };
  HeadlessSession session;
  Keyboard& keyboard = session.runtime->keyboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    SCOPED_TRACE(std::string(c.emulatedNum ? "num" : "no num") + (c.realNum ? ", real num" : ""));
    keyboard.SetLocks(false, c.emulatedNum);
    KeyModifiers mods;
    mods.numLock = c.realNum;
    keyboard.OnInput(KeyDown(c.key, mods));
    if (c.realNum) {
      // Works out the digit from the key's distance to Keypad0, which needs Keypad0 to Keypad9 to
      // be consecutive in Key. The period lies outside that rule and is chosen separately.
      const char digit =
          c.key == Key::KeypadPeriod
              ? '.'
              : static_cast<char>('0' + static_cast<int>(c.key) - static_cast<int>(Key::Keypad0));
      keyboard.OnInput(Text(std::string(1, digit), mods));
    }
    EXPECT_EQ(Drain(keyboard), c.expected);
  }
  // A swallowed digit never costs the next key its character.
  keyboard.SetLocks(false, false);
  // No digit text follows this press. If the keyboard kept waiting to drop one, the "k" would be
  // lost in its place; the press of another key in between must end that.
  keyboard.OnInput(KeyDown(Key::Keypad4));
  keyboard.OnInput(KeyDown(Key::Other));
  keyboard.OnInput(Text("k"));
  EXPECT_EQ(Drain(keyboard), (std::vector<std::string>{Scan(75), "k"}));
}

TEST(ReadKey, TheLocksStartAsTheRealOnes) {
  for (bool caps : {false, true}) {
    // Built by hand instead of through HeadlessSession because the locks have to be set before the
    // Runtime is constructed.
    HeadlessPlatform platform;
    KeyModifiers locks;
    locks.capsLock = caps;
    // The opposite of capsLock, so a mix-up of the two locks would fail in both rounds.
    locks.numLock = !caps;
    platform.SetInitialLocks(locks);
    Runtime runtime(platform);
    EXPECT_EQ(runtime.keyboard().CapsLock(), caps);
    EXPECT_EQ(runtime.keyboard().NumLock(), !caps);
  }
}

TEST(ReadKey, TheBufferHoldsFifteenKeys) {
  HeadlessSession session;
  // Twenty letters are typed and none read meanwhile. A to O fill the fifteen places and P to T
  // are lost: a full buffer refuses new keys and keeps the old ones.
  session.platform.TypeAt(1000, "ABCDEFGHIJKLMNOPQRST");
  session.runtime->Wait(100);
  const std::vector<std::string> keys = Drain(session.runtime->keyboard());
  ASSERT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.front(), "A");
  EXPECT_EQ(keys.back(), "O");
}

TEST(ReadKey, CtrlBreakStopsTheSoundWhenPressedAndGivesCodeThree) {
  for (Key key : {Key::LetterC, Key::Pause}) {
    SCOPED_TRACE(static_cast<int>(key));
    HeadlessSession session;
    Runtime& rt = *session.runtime;
    rt.speaker().PlayTone(440, 100);  // 5.5 s, played while the program goes on
    // Makes sure there is sound left to stop; without it the silence checked later could come from
    // a tone that had simply ended.
    ASSERT_GT(rt.speaker().QueueEndMicros(), rt.clock().Now() + 5'000'000);
    // The letters come a millisecond before the break, so there is something in the buffer for it
    // to clear.
    session.platform.TypeAt(rt.clock().Now() + 1000, "ab");
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    session.platform.KeyAt(rt.clock().Now() + 2000, key, ctrl);
    rt.Wait(100);
    rt.Wait(1);  // the press is taken by the service after it
    // Silent from then on, before the program reads any key.
    EXPECT_LE(rt.speaker().QueueEndMicros(), rt.clock().Now());
    // Drops what was rendered up to the break, so the loop below judges only sound made
    // afterwards.
    session.platform.ClearSamples();
    rt.Wait(2000);
    // The audio side plays a few milliseconds behind; then nothing.
    const std::vector<float>& samples = session.platform.samples();
    // Guards the loop, which would pass without checking anything if too few samples had been
    // produced.
    ASSERT_GT(samples.size(), 4000u);
    // A fiftieth of the sample rate is 20 ms, the allowance for audio that was already on its way.
    for (size_t i = HeadlessPlatform::kSampleRate / 50; i < samples.size(); ++i) {
      ASSERT_EQ(samples[i], 0.0f) << "sample " << i;
    }
    EXPECT_EQ(rt.keyboard().ReadKey(), "\x03");  // the keys before it are gone
    EXPECT_EQ(rt.keyboard().ReadKey(), "");
  }
}

// A program waiting in PlayTone or PlayTune for the tone before: the break
// is taken during the wait, the sound stops then, and the rest is given up.
TEST(ReadKey, CtrlBreakDuringAToneWaitStopsTheSoundThen) {
  struct Case {
    const char* what;
    std::function<void(Runtime&)> play;
  };
  // Each case has to be blocked when the break comes at 0.5 s. In the second, the first tone lasts
  // about 2.2 s (100 units are 5.5 s, so 40 are 2.2 s), and the second PlayTone is still waiting
  // for it.
  const Case cases[] = {
      {"a tune of five two-second notes",
       [](Runtime& rt) { rt.speaker().PlayTune("MFT120L1CDEFG"); }},
      {"a tone after a long one",
       [](Runtime& rt) {
         rt.speaker().PlayTone(440, 40);
         rt.speaker().PlayTone(880, 40);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessSession session;
    Runtime& rt = *session.runtime;
    KeyModifiers ctrl;
    ctrl.ctrl = true;
    session.platform.KeyAt(500'000, Key::Pause, ctrl);
    c.play(rt);
    // The call must return no earlier than the break and less than 20 ms after it. Without the
    // break, either case would hold the program for about two seconds or more.
    EXPECT_GE(rt.clock().Now(), 500'000);
    EXPECT_LT(rt.clock().Now(), 520'000) << "the wait went on after the break";
    // Stricter than the end lying in the past: the queue is emptied, so the notes not yet played
    // are gone as well.
    EXPECT_EQ(rt.speaker().QueueEndMicros(), 0);
    session.platform.ClearSamples();
    rt.Wait(2000);
    const std::vector<float>& samples = session.platform.samples();
    for (size_t i = HeadlessPlatform::kSampleRate / 50; i < samples.size(); ++i) {
      ASSERT_EQ(samples[i], 0.0f) << "sample " << i;
    }
    EXPECT_EQ(rt.keyboard().ReadKey(), "\x03");
    // The next tone plays again.
    rt.speaker().PlayTone(440, 1);
    EXPECT_GT(rt.speaker().QueueEndMicros(), rt.clock().Now());
  }
}

}  // namespace
}  // namespace vextron
