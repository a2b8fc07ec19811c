// The paused machine on the headless platform: the clock stands still, the
// key that goes on is the pause's own, the speaker's queue keeps its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/speaker/speaker_rig.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

constexpr int64_t kSecond = 1'000'000;

InputEvent Event(InputEvent::Type type) {
  InputEvent event;
  event.type = type;
  return event;
}

// Two seconds of counted waits in 10 ms pieces, and every key they let through.
std::string WaitTwoSeconds(Runtime& runtime) {
  std::string keys;
  for (int i = 0; i < 200; ++i) {
    runtime.Wait(200);
    keys += runtime.keyboard().ReadKey();
  }
  return keys;
}

TEST(Pause, NothingMovesWhilePausedAndTheKeyThatGoesOnIsThePausesOwn) {
  struct Case {
    const char* what;
    std::function<void(HeadlessPlatform&)> script;
    int64_t paused;  // platform time that passed with the machine paused
    int pauses;
    std::string keys;  // what the program read
  };
  const KeyModifiers ctrl{false, true, false, false, false};
  const std::vector<Case> cases = {
      {"Pause, then a letter",
       [](HeadlessPlatform& p) {
         p.KeyAt(kSecond, Key::Pause);
         p.TypeAt(11 * kSecond, "y");
       },
       10 * kSecond, 1, ""},
      {"focus lost, then a click",
       [](HeadlessPlatform& p) {
         p.EventAt(kSecond, Event(InputEvent::Type::FocusLost));
         p.EventAt(31 * kSecond, Event(InputEvent::Type::Click));
       },
       30 * kSecond, 1, ""},
      {"Pause twice",
       [](HeadlessPlatform& p) {
         p.KeyAt(kSecond, Key::Pause);
         p.KeyAt(3 * kSecond, Key::Pause);
       },
       2 * kSecond, 1, ""},
      {"a held key's repeats do not go on, a controller button does",
       [](HeadlessPlatform& p) {
         p.EventAt(kSecond, Event(InputEvent::Type::FocusLost));
         p.KeyAt(2 * kSecond, Key::Left, {}, true);
         p.PadAt(4 * kSecond, PadButton::Start);
       },
       3 * kSecond, 1, ""},
      {"the keys behind the one that goes on are the program's",
       [](HeadlessPlatform& p) {
         p.KeyAt(kSecond, Key::Pause);
         p.TypeAt(5 * kSecond, "yn");
       },
       4 * kSecond, 1, "n"},
      {"focus lost while paused changes nothing",
       [](HeadlessPlatform& p) {
         p.KeyAt(kSecond, Key::Pause);
         p.EventAt(2 * kSecond, Event(InputEvent::Type::FocusLost));
         p.KeyAt(6 * kSecond, Key::Enter);
       },
       5 * kSecond, 1, ""},
      {"Ctrl-Pause is Break, not a pause",
       [ctrl](HeadlessPlatform& p) { p.KeyAt(kSecond, Key::Pause, ctrl); }, 0, 0, "\x03"},
      {"a click alone is nothing",
       [](HeadlessPlatform& p) { p.EventAt(kSecond, Event(InputEvent::Type::Click)); }, 0, 0, ""},
  };
  HeadlessSession undisturbed;
  WaitTwoSeconds(*undisturbed.runtime);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessSession session;
    c.script(session.platform);
    const std::string keys = WaitTwoSeconds(*session.runtime);
    EXPECT_EQ(keys, c.keys);
    // As if nothing had happened...
    EXPECT_EQ(session.now(), undisturbed.now());
    EXPECT_EQ(session.runtime->clock().Ticks(), undisturbed.runtime->clock().Ticks());
    // ... while the host's time went on (the pause begins at the first
    // statement boundary after its key, within one 10 ms wait).
    EXPECT_NEAR(static_cast<double>(session.platform.now()),
                static_cast<double>(undisturbed.platform.now() + c.paused), 10'500.0);
    EXPECT_EQ(session.platform.pauses(), c.pauses);
    EXPECT_FALSE(session.platform.paused());
    EXPECT_FALSE(session.runtime->paused());
  }
}

TEST(Pause, WithNobodyToPressAKeyTheWindowCloses) {
  HeadlessSession session;
  session.platform.KeyAt(kSecond, Key::Pause);
  const ProgramOutcome outcome = session.Run([](Runtime& runtime) { WaitTwoSeconds(runtime); });
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_LT(session.now(), 1'100'000);
}

TEST(Pause, TheToneQueueKeepsItsPlaceAndNothingSoundsWhilePaused) {
  // A tone of about a second, paused half way through it for nine and a half
  // seconds, then a second tone: against the same without the pause.
  const auto play = [](bool pause) {
    auto session = std::make_unique<HeadlessSession>();
    if (pause) {
      session->platform.KeyAt(500'000, Key::Pause);
      session->platform.KeyAt(10 * kSecond, Key::Enter);
    }
    Speaker& speaker = session->runtime->speaker();
    EXPECT_TRUE(speaker.audible());
    speaker.PlayTone(440, 18.2);
    session->runtime->Wait(12'000);  // 0.6 s
    speaker.PlayTone(880, 1);        // waits for the end of the first
    EXPECT_NEAR(static_cast<double>(session->now()), 18.2 * kTickMicros, 2'000.0);
    session->runtime->Wait(2'000);
    return session;
  };
  const auto plain = play(false);
  const auto paused = play(true);
  ASSERT_EQ(paused->platform.pauses(), 1);
  const auto edges = [](const std::vector<float>& s) {
    return testing::Crossings(s, 0, static_cast<int64_t>(s.size()), true).size();
  };
  const std::vector<float>& heard = paused->platform.samples();
  const std::vector<float>& expected = plain->platform.samples();
  // Every edge of both tones sounded, none in the pause: no sample was made
  // in those nine and a half seconds.
  EXPECT_NEAR(static_cast<double>(edges(heard)), static_cast<double>(edges(expected)), 1.0);
  EXPECT_NEAR(static_cast<double>(heard.size()), static_cast<double>(expected.size()), 48.0);
  EXPECT_GT(paused->platform.now() - plain->platform.now(), 9 * kSecond);
}

}  // namespace
}  // namespace vextron
