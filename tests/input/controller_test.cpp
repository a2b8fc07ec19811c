// A game controller as the keyboard: what each button gives while the
// program asks, while the keyboard mode plays, while a joystick mode plays
// and while a line is typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

// Every key waiting in the buffer, one after another.
std::string Buffered(Keyboard& keyboard) {
  std::string keys;
  for (std::string key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) keys += key;
  return keys;
}

TEST(Controller, OutsidePlayTheButtonsAnswerTheQuestions) {
  struct Case {
    PadButton button;
    std::string key;
  };
  const std::vector<Case> cases = {
      {PadButton::Start, "\r"},
      {PadButton::A, "Y"},
      {PadButton::B, "N"},
      {PadButton::X, "K"},
      {PadButton::Y, "J"},
      {PadButton::LeftShoulder, "M"},
      {PadButton::RightShoulder, "D"},
      {PadButton::Back, "0"},
      {PadButton::Left, {'\0', 75}},
      {PadButton::Right, {'\0', 77}},
      {PadButton::Up, {'\0', 72}},
      {PadButton::Down, {'\0', 80}},
  };
  for (const Case& c : cases) {
    HeadlessSession session;
    Runtime& rt = *session.runtime;
    session.platform.PadAt(0, c.button);
    session.platform.PadAt(0, c.button, false);
    rt.Wait(10);
    EXPECT_EQ(Buffered(rt.keyboard()), c.key) << static_cast<int>(c.button);
  }
  // Caps Lock off, as the desktop may leave it: still the capital letter.
  HeadlessSession session;
  session.runtime->keyboard().SetLocks(false, false);
  session.platform.PadAt(0, PadButton::A);
  session.runtime->Wait(10);
  EXPECT_EQ(Buffered(session.runtime->keyboard()), "Y");
}

TEST(Controller, InTheKeyboardModesPlayTheDPadSteersAndAFires) {
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  Keyboard& keyboard = rt.keyboard();
  std::vector<int> runs(15, 0);
  for (int key : {kTrapF9, kTrapLeft, kTrapRight, kTrapDown}) {
    keyboard.TrapKey(key, [&runs, key] { ++runs[key]; });
    keyboard.SetKeyTrap(key, TrapState::Held);
  }
  // A tap of each, then Right held for a second: the game polls every 10 ms.
  session.platform.PadAt(0, PadButton::A);
  session.platform.PadAt(0, PadButton::Left);
  session.platform.PadAt(0, PadButton::Left, false);
  session.platform.PadAt(0, PadButton::Down);
  session.platform.PadAt(0, PadButton::B);  // no key of the game's
  session.platform.PadAt(0, PadButton::Start);
  session.platform.PadAt(100'000, PadButton::Right);
  session.platform.PadAt(1'100'000, PadButton::Right, false);
  for (int pass = 0; pass < 150; ++pass) {
    rt.Wait(200);
    for (int key : {kTrapF9, kTrapLeft, kTrapRight, kTrapDown}) {
      keyboard.SetKeyTrap(key, TrapState::On);
      keyboard.SetKeyTrap(key, TrapState::Held);
    }
  }
  EXPECT_EQ(runs[kTrapF9], 1);
  EXPECT_EQ(runs[kTrapLeft], 1);
  EXPECT_EQ(runs[kTrapDown], 1);
  // Held: the press, and after half a second a repeat every 55 ms until let go.
  EXPECT_GE(runs[kTrapRight], 9);
  EXPECT_LE(runs[kTrapRight], 11);
  EXPECT_EQ(Buffered(keyboard), "\r") << "B typed nothing, Start is Enter";
}

TEST(Controller, InTheJoystickModesPlayItIsOnlyTheJoystick) {
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  rt.joystick().EnableTriggers();
  // In play the game reads no keys: nothing waits for the next question.
  rt.Wait(10'000);
  for (PadButton button : {PadButton::A, PadButton::B, PadButton::Start, PadButton::Left}) {
    session.platform.PadAt(session.platform.now(), button);
    session.platform.PadAt(session.platform.now(), button, false);
  }
  rt.Wait(10'000);
  EXPECT_EQ(Buffered(rt.keyboard()), "");
  // At a question it polls the keyboard, and the buttons answer again.
  const int64_t asked = session.platform.now();
  session.platform.PadAt(asked + 300'000, PadButton::A);
  std::string answer;
  for (int poll = 0; poll < 1000 && answer.empty(); ++poll) {
    answer = rt.keyboard().ReadKey();
    rt.Wait(20);
  }
  EXPECT_EQ(answer, "Y");
}

TEST(Controller, StartEndsATypedLineInEveryMode) {
  for (const bool joystick : {false, true}) {
    SCOPED_TRACE(joystick);
    HeadlessSession session;
    Runtime& rt = *session.runtime;
    if (joystick) rt.joystick().EnableTriggers();
    Keyboard& keyboard = rt.keyboard();
    // The keyboard mode's traps are held while the starting score is asked.
    keyboard.TrapKey(kTrapF9, [] {});
    if (!joystick) keyboard.SetKeyTrap(kTrapF9, TrapState::Held);
    session.platform.PadAt(2'000'000, PadButton::A);  // not a character of the line
    session.platform.PadAt(3'000'000, PadButton::Start);
    EXPECT_EQ(keyboard.ReadLineInteger("STARTING SCORE "), 0);
    EXPECT_GE(session.now(), 3'000'000);
  }
}

}  // namespace
}  // namespace vextron
