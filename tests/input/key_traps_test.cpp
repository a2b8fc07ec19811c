// Key traps: which presses a trap keeps, and when its handler runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/costs.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

// A runtime with a counting handler on one trap key; presses go through the
// platform and the pacer, as a player's would.
struct TrapFixture {
  // Members initialise in declaration order, and rt and keyboard refer into the runtime that
  // session owns, so session has to stay first.
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  Keyboard& keyboard = rt.keyboard();
  int runs = 0;
  std::function<void()> during;  // what the handler does besides counting

  // Registers the handler without touching the trap's state, so a case has to call SetKeyTrap
  // itself before anything can run. The handler captures this, which ties it to the address of
  // this fixture.
  explicit TrapFixture(int key = kTrapLeft) {
    keyboard.TrapKey(key, [this] {
      ++runs;
      if (during) during();
    });
  }
  // Schedules the press at the current emulated time; the Wait is what gets it delivered, so the
  // press has been handled when this returns. Handlers call it too, which nests the Wait inside
  // the poll.
  void Press(Key key, bool repeat = false) {
    session.platform.KeyAt(rt.clock().Now(), key, {}, repeat);
    rt.Wait(1);
  }
};

TEST(KeyTraps, HandlersRunOnlyWhenSwitchedOnAndOncePerPoll) {
  struct Case {
    const char* what;
    std::function<void(TrapFixture&)> steps;
    int runs;
    std::string left;  // what reaches the buffer
  };
  // Built from a character list because a plain literal would end at the zero byte. The result is
  // two characters long, zero and 75, and counts as one key.
  const std::string left = std::string{'\0', 75};
  const Case cases[] = {
      {"three presses while Held run one handler",
       [](TrapFixture& f) {
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         // The three presses merge into a single pending one. The first switch to On uses it up,
         // and the second Held and On pair finds nothing, so the count is 1 and not 2 or 3.
         for (int i = 0; i < 3; ++i) f.Press(Key::Left);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       1, ""},
      {"automatic repeats are presses",
       [](TrapFixture& f) {
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Left, true);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       1, ""},
      {"Off forgets a pending press",
       [](TrapFixture& f) {
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Left);
         // Dropping the pending press does not hand it back to the buffer either: the case expects
         // no run and nothing to read.
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Off);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       0, ""},
      {"a press while Off reaches the buffer",
       [](TrapFixture& f) {
         // No SetKeyTrap comes first, so this also shows that a trap with a handler starts Off.
         // Switching it On later does not take the key back out of the buffer.
         f.Press(Key::Left);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       0, left},
      {"a press while On waits for the next switch to On",
       [](TrapFixture& f) {
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
         f.Press(Key::Left);
         // Time passing does not run the handler, however long the wait; the press stays pending
         // until the trap goes through Held to On again.
         f.rt.Wait(100);
         EXPECT_EQ(f.runs, 0);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       1, ""},
      {"the keypad's 4 is Left while Num Lock is off",
       [](TrapFixture& f) {
         f.keyboard.SetLocks(false, false);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Keypad4);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       1, ""},
      {"another key's press does not run this handler",
       [](TrapFixture& f) {
         // The right key has no handler here, yet Held still takes its press, which is why the
         // buffer is expected to be empty.
         f.keyboard.SetKeyTrap(kTrapRight, TrapState::Held);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Right);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       0, ""},
      {"a press during the handler runs it again",
       [](TrapFixture& f) {
         // The handler counts before it calls during, so runs is 1 in the first call and 2 in the
         // second. The test on runs keeps the handler from pressing again without end.
         f.during = [&f] {
           if (f.runs == 1) f.Press(Key::Left);
         };
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Left);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
       },
       2, ""},
      {"a press landing in the handler's own ReadKey runs it again before the poll ends",
       [](TrapFixture& f) {
         // Half of ReadKey's cost from now is a time inside the ReadKey call below, so the press
         // arrives while that call is under way and not before it.
         f.during = [&f] {
           if (f.runs == 1) {
             f.session.platform.KeyAt(f.rt.clock().Now() + costs::kReadKey / 2, Key::Left);
           }
           f.keyboard.ReadKey();  // the game's handlers empty the buffer
         };
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Left);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
         // Checked here as well as at the end: if the second run came only with the next switch to
         // On, the final count would still be 2 and hide the delay.
         EXPECT_EQ(f.runs, 2);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);  // nothing left for this poll
       },
       2, ""},
      {"the trap is Held during the handler and On after it",
       [](TrapFixture& f) {
         // The first run makes two presses, which merge into one pending press and cause one more
         // run. With during cleared, that run only counts, so the total is 2.
         f.during = [&f] {
           f.Press(Key::Left);
           f.Press(Key::Left);  // absorbed into one
           f.during = nullptr;
         };
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Left);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
         f.Press(Key::Left);  // On: consumed, kept for the next poll
       },
       2, ""},
      {"a handler that switches its trap Off leaves it Off",
       [](TrapFixture& f) {
         // Going back to On after a handler must not undo this Off. The later press proves it: it
         // lands in the buffer as the left key's code and the count stays at 1.
         f.during = [&f] { f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Off); };
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::Held);
         f.Press(Key::Left);
         f.keyboard.SetKeyTrap(kTrapLeft, TrapState::On);
         f.Press(Key::Left);
       },
       1, left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case, so no pending press, trap state or buffered key carries over.
    TrapFixture fixture;
    c.steps(fixture);
    EXPECT_EQ(fixture.runs, c.runs);
    std::string buffered;
    // ReadKey gives an empty string once the buffer is empty, which ends the loop. Keys are joined
    // with their zero bytes, and std::string compares those too.
    for (std::string key = fixture.keyboard.ReadKey(); !key.empty();
         key = fixture.keyboard.ReadKey()) {
      buffered += key;
    }
    EXPECT_EQ(buffered, c.left);
  }
}

TEST(KeyTraps, TheSpaceBarIsFireOnlyWhileFireIsTrapped) {
  struct Case {
    bool trapped;
    int runs;
    std::string buffered;
  };
  for (const Case& c : {Case{false, 0, " "}, Case{true, 1, ""}}) {
    SCOPED_TRACE(c.trapped ? "F9 trapped" : "F9 not trapped");
    TrapFixture fixture(kTrapF9);
    if (c.trapped) fixture.keyboard.SetKeyTrap(kTrapF9, TrapState::Held);
    // The untrapped case expects a character, so the space is typed as text and not sent as a bare
    // key.
    fixture.session.platform.TypeAt(fixture.rt.clock().Now(), " ");
    fixture.rt.Wait(1);
    fixture.keyboard.SetKeyTrap(kTrapF9, c.trapped ? TrapState::On : TrapState::Off);
    EXPECT_EQ(fixture.runs, c.runs);
    // With the trap Held, the space's character has to be swallowed along with the press;
    // otherwise a blank would be left here after the handler ran.
    EXPECT_EQ(fixture.keyboard.ReadKey(), c.buffered);
  }
}

TEST(KeyTraps, KeyNumbersOutsideOneToFourteenAreIllegal) {
  HeadlessSession session;
  Keyboard& keyboard = session.runtime->keyboard();
  // Returns the code of a RuntimeError, or 0 when the call returns normally. Any other exception
  // passes through and fails the test.
  auto errorOf = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const RuntimeError& error) {
      return static_cast<int>(error.code());
    }
    return 0;
  };
  for (int key : {0, 15, -1}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(errorOf([&] { keyboard.TrapKey(key, [] {}); }), 5);
    EXPECT_EQ(errorOf([&] { keyboard.SetKeyTrap(key, TrapState::On); }), 5);
  }
  // Both ends of the range are accepted. There is no expectation because a RuntimeError thrown
  // here would fail the test by itself.
  for (int key : {1, 14}) {
    keyboard.TrapKey(key, [] {});
    keyboard.SetKeyTrap(key, TrapState::On);
  }
}

}  // namespace
}  // namespace vextron
