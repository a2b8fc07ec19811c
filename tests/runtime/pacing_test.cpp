// The runtime's pacing, input delivery, endings and error report on the
// headless platform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "services/costs.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

TEST(Pacing, CountedWaitsCostFiftyMicrosecondsACount) {
  HeadlessSession session;
  const int64_t start = session.now();
  session.runtime->Wait(500);
  EXPECT_EQ(session.now() - start, 25'000);
  session.runtime->Wait(0);
  session.runtime->Wait(-3);
  EXPECT_EQ(session.now() - start, 25'000);
  // Virtual time follows emulated time exactly.
  EXPECT_EQ(session.platform.now(), session.runtime->clock().ToPlatform(session.now()));
}

TEST(Pacing, ClockTicksAreDerivedFromEmulatedTime) {
  HeadlessSession session;
  session.runtime->Wait(1098);  // 54.9 ms: just short of one tick
  EXPECT_EQ(session.runtime->clock().Ticks(), 0);
  session.runtime->Wait(2);
  EXPECT_EQ(session.runtime->clock().Ticks(), 1);
  session.runtime->Wait(20 * 1099);
  EXPECT_EQ(session.runtime->clock().Ticks(), 21);
}

TEST(Pacing, ScriptedKeysArriveAtTheirEmulatedTime) {
  HeadlessSession session;
  session.platform.TypeAt(100'000, "A");
  Keyboard& keyboard = session.runtime->keyboard();
  session.runtime->Wait(1000);  // 50 ms
  EXPECT_EQ(keyboard.ReadKey(), "");
  session.runtime->Wait(1000);  // 100 ms
  EXPECT_EQ(keyboard.ReadKey(), "A");
  EXPECT_EQ(keyboard.ReadKey(), "");
}

// A host that stalls: its clock jumps ahead once, as when a window is dragged.
class StallingPlatform : public HeadlessPlatform {
 public:
  int64_t MonotonicMicros() override { return HeadlessPlatform::MonotonicMicros() + stall; }
  void WaitUntil(int64_t micros) override {
    lastTarget = micros;
    HeadlessPlatform::WaitUntil(micros - stall);
  }
  int64_t stall = 0;
  int64_t lastTarget = 0;
};

TEST(Pacing, AStalledHostBuildsUpNoDebt) {
  StallingPlatform platform;
  Runtime runtime(platform);
  runtime.Wait(200);
  platform.stall = 2'000'000;  // two seconds lost
  runtime.Wait(200);           // the pacer notices and starts afresh from now
  const int64_t afterStall = platform.MonotonicMicros();
  runtime.Wait(1000);
  // The next wait is paced in full from the new present, not skipped to catch up.
  EXPECT_EQ(platform.lastTarget, afterStall + 50'000);
}

// Counts the looks at the input; the display may be hidden.
class PollCountingPlatform : public HeadlessPlatform {
 public:
  explicit PollCountingPlatform(bool visible) : visible_(visible) {}
  bool DisplayVisible() override { return visible_; }
  void PollEvents(std::vector<InputEvent>& out) override {
    ++polls;
    HeadlessPlatform::PollEvents(out);
  }
  int polls = 0;

 private:
  bool visible_;
};

TEST(Pacing, WithNothingToShowOrHearTheRuntimeLooksAtInputOnlyWhenItIsDue) {
  struct Seen {
    std::vector<std::pair<int64_t, std::string>> keys;  // emulated time, key
    int64_t closedAt = -1;
  };
  // A program polling the keyboard until the window closes.
  auto run = [](HeadlessPlatform& platform) {
    platform.TypeAt(10'000, "AB");
    platform.TypeAt(250'333, "C");
    platform.QuitAt(400'000);
    Runtime runtime(platform);
    Seen seen;
    try {
      for (;;) {
        const std::string key = runtime.keyboard().ReadKey();
        if (!key.empty()) seen.keys.push_back({runtime.clock().Now(), key});
      }
    } catch (const ProgramExit&) {
      seen.closedAt = runtime.clock().Now();
    }
    return seen;
  };
  PollCountingPlatform shown(true);
  PollCountingPlatform hidden(false);
  hidden.SetAudioAvailable(false);
  PollCountingPlatform hiddenWithSound(false);
  const Seen reference = run(shown);
  ASSERT_EQ(reference.keys.size(), 3u);
  // The same keys at the same moments, and the same end, however often it looks.
  for (PollCountingPlatform* platform : {&hidden, &hiddenWithSound}) {
    const Seen seen = run(*platform);
    EXPECT_EQ(seen.keys, reference.keys);
    EXPECT_EQ(seen.closedAt, reference.closedAt);
  }
  // About 1300 polls of 300 us each; a look at every one while a picture or
  // sound could come, else one around each scripted moment.
  EXPECT_EQ(hiddenWithSound.polls, shown.polls);
  EXPECT_GT(shown.polls, 1000);
  EXPECT_LE(hidden.polls, 10);
}

// A host whose pacer may run ahead while nothing changes, as the window's:
// it counts its sleeps and notes when each picture came.
class LeadingPlatform : public HeadlessPlatform {
 public:
  explicit LeadingPlatform(int64_t granularity = 4'000, int64_t audioLead = 4'000)
      : granularity_(granularity), audioLead_(audioLead) {}
  // As the platform itself paces (0: no lead, as the visible one).
  explicit LeadingPlatform(HeadlessPacing pacing)
      : HeadlessPlatform(pacing),
        granularity_(HeadlessPlatform::PacingGranularityMicros()),
        audioLead_(HeadlessPlatform::AudioLeadMicros()),
        idleLead_(HeadlessPlatform::IdleLeadMicros()) {}
  int64_t IdleLeadMicros() const override { return idleLead_; }
  int64_t PacingGranularityMicros() const override { return granularity_; }
  int64_t AudioLeadMicros() const override { return audioLead_; }
  void WaitUntil(int64_t micros) override {
    if (micros > now()) ++sleeps;
    HeadlessPlatform::WaitUntil(micros);
  }
  void Present(const Frame& frame) override {
    presentedAt = now();
    if (clock != nullptr) shownAhead.push_back(clock->ToPlatform(clock->Now()) - now());
    HeadlessPlatform::Present(frame);
  }
  int sleeps = 0;
  int64_t presentedAt = -1;
  const MachineClock* clock = nullptr;
  std::vector<int64_t> shownAhead;  // per picture: how far the program was ahead of it

 private:
  int64_t granularity_;
  int64_t audioLead_;
  int64_t idleLead_ = 100'000;
};

TEST(Pacing, AStillSilentProgramWaitsInRealTimeAndTakesAKeyAtItsMoment) {
  // A program waiting for a key as the programs do; on the window's pacing
  // the key comes at its real time, which the emulated clock maps to.
  struct Taken {
    int64_t at = -1;     // emulated
    int64_t real = -1;   // the platform's time then
    int64_t ahead = -1;  // how far emulated time was ahead of real time
    int64_t offset = -1;
    int sleeps = 0;
  };
  auto run = [](HeadlessPacing pacing) {
    LeadingPlatform platform(pacing);
    Runtime rt(platform);
    rt.screen().SetScreenMode(1, 0);
    rt.Wait(200);
    platform.TypeAt(1'234'567, "A");
    const int sleepsBefore = platform.sleeps;
    const int64_t offset = rt.clock().PlatformOffset();
    EXPECT_EQ(rt.keyboard().WaitForKey(), "A");
    Taken taken{rt.clock().Now(), platform.now(),
                rt.clock().ToPlatform(rt.clock().Now()) - platform.now(),
                rt.clock().PlatformOffset() - offset, platform.sleeps - sleepsBefore};
    // While a tone is queued the pacer keeps within a burst of real time.
    rt.speaker().PlayTone(440, 18.2);  // about a second
    for (int i = 0; i < 500; ++i) {
      rt.Wait(20);
      EXPECT_LE(rt.clock().ToPlatform(rt.clock().Now()) - platform.now(),
                platform.PacingGranularityMicros() + 1'000);
    }
    return taken;
  };
  const Taken reference = run(HeadlessPacing::Visible);
  const Taken window = run(HeadlessPacing::Window);
  // Taken by the same poll at the same moment, emulated time no further on
  // real time for it.
  EXPECT_EQ(window.at, reference.at);
  EXPECT_GE(window.at, 1'234'567);
  EXPECT_LE(window.at, 1'234'567 + 1'000);
  EXPECT_GE(window.real, 1'234'567);
  EXPECT_LE(window.real, window.at);
  EXPECT_EQ(window.offset, 0);
  EXPECT_LE(std::abs(window.ahead), 1'000);
  // One wait for the whole second, cut by the key: no hundreds of naps.
  EXPECT_LE(window.sleeps, 3);
}

TEST(Pacing, AChangeMadeWhileRunningAheadIsShownAtItsOwnTime) {
  LeadingPlatform platform;
  Runtime rt(platform);
  rt.screen().SetScreenMode(1, 0);
  rt.Wait(200);
  for (int i = 0; i < 537; ++i) rt.Wait(20);
  const int64_t drawnFrom = rt.clock().ToPlatform(rt.clock().Now());
  EXPECT_GT(drawnFrom - platform.now(), 4'000);  // the program ran ahead
  rt.graphics().PlotPoint(5, 5, 2);
  const int64_t drawnTo = rt.clock().ToPlatform(rt.clock().Now());
  rt.Wait(20);
  EXPECT_GE(platform.presentedAt, drawnFrom);
  EXPECT_LE(platform.presentedAt, drawnTo);
  EXPECT_NE(platform.lastFrame().pixels[5 * 320 + 5], platform.lastFrame().pixels[5 * 320 + 6]);
}

TEST(Pacing, ABusyProgramInTheWindowWakesOnceAPictureAndTakesAKeyAtItsMoment) {
  // Drawing every millisecond, looking at the keyboard every 20, as a level's
  // pass does; the key arrives in the middle of a burst.
  struct Seen {
    int64_t look = -1;  // the look that took the key
    int64_t at = -1;    // emulated
    int64_t offset = 0;
  };
  auto run = [](LeadingPlatform& platform) {
    Runtime rt(platform);
    platform.clock = &rt.clock();
    rt.screen().SetScreenMode(1, 0);
    rt.Wait(200);
    rt.speaker().PlayTone(440, 9.1);  // half a second of sound, half of silence
    platform.TypeAt(600'005, "K");
    const int64_t start = platform.now();
    const int64_t offset = rt.clock().PlatformOffset();
    Seen seen;
    for (int i = 0; rt.clock().Now() < 1'000'000 + start; ++i) {
      rt.graphics().PlotPoint(i % 320, 10, 1 + i % 3);
      rt.Wait(20);
      EXPECT_LE(rt.clock().ToPlatform(rt.clock().Now()) - platform.now(), 16'000 + 1'000);
      if (i % 20 == 19 && seen.look < 0 && !rt.keyboard().ReadKey().empty()) {
        seen.look = i / 20;
        seen.at = rt.clock().Now();
      }
    }
    seen.offset = rt.clock().PlatformOffset() - offset;
    return seen;
  };
  LeadingPlatform visible(HeadlessPacing::Visible);
  const Seen reference = run(visible);
  LeadingPlatform platform(16'000);
  const int sleepsBefore = platform.sleeps;
  const int picturesBefore = platform.presentCount();
  const Seen seen = run(platform);
  // About 63 bursts of 16 ms, each ending in its picture, and a wake for each
  // of the 50 looks at the keyboard, not 250 naps.
  EXPECT_LE(platform.sleeps - sleepsBefore, 66 + 50);
  EXPECT_GE(platform.presentCount() - picturesBefore, 60);
  // Each picture shows its burst's end, never more than a burst early and
  // never behind.
  for (size_t k = 1; k < platform.shownAhead.size(); ++k) {
    EXPECT_GE(platform.shownAhead[k], 0) << "picture " << k;
    EXPECT_LE(platform.shownAhead[k], 16'000 + 1'000) << "picture " << k;
  }
  // The key is taken by the look the machine's would take it at, however far
  // the burst ran ahead; the pace is kept.
  ASSERT_GE(reference.look, 0);
  EXPECT_EQ(seen.look, reference.look);
  EXPECT_EQ(seen.at, reference.at);
  EXPECT_EQ(seen.offset, 0);
}

// A question's polling loop: read the buffer, echo what came, until the
// window closes. With `batched`, the empty polls that follow pass at once.
// A D-pad direction held for 0.7 s repeats as a held key does.
struct PollingSeen {
  std::vector<std::vector<int64_t>> keys;  // per key: poll, emulated time, ticks, last read
  std::vector<int64_t> tickTimes;
  int64_t closedAt = -1;
  int64_t loops = 0;
};

PollingSeen PollUntilClosed(HeadlessPlatform& platform, bool batched) {
  platform.TypeAt(10'000, "AB");
  platform.TypeAt(250'333, "C");
  platform.PadAt(400'000, PadButton::Up);
  platform.PadAt(1'100'000, PadButton::Up, false);
  platform.TypeAt(1'700'001, "D");
  platform.QuitAt(2'000'000);
  Runtime rt(platform);
  HostComforts comforts(rt);  // the controller's D-pad as keys
  PollingSeen seen;
  rt.clock().AddTickListener([&] { seen.tickTimes.push_back(rt.clock().Now()); });
  rt.screen().SetScreenMode(1, 0);
  try {
    for (int64_t poll = 1;; ++poll, ++seen.loops) {
      const int64_t pollStart = rt.clock().Now();
      const std::string key = rt.keyboard().ReadKey();
      rt.screen().LocateText(5, 5);
      rt.screen().PrintText({key}, PrintEnd::Stay);
      if (!key.empty()) {
        seen.keys.push_back(
            {poll, rt.clock().Now(), rt.clock().Ticks(), rt.keyboard().LastReadMicros()});
      } else if (batched) {
        poll += rt.keyboard().RepeatEmptyPoll(pollStart, INT64_MAX);
      }
    }
  } catch (const ProgramExit&) {
    seen.closedAt = rt.clock().Now();
  }
  return seen;
}

TEST(Pacing, EmptyPollsPassAtOnceYetEveryKeyComesAtTheSamePollAndMoment) {
  // The reference looks at every poll. Hidden and silent, as the fuzz
  // targets run, nothing is due between the scripted moments; on the
  // window's pacing the polls run ahead, or wait in real time when batched.
  PollCountingPlatform visible(true);
  const PollingSeen reference = PollUntilClosed(visible, false);
  ASSERT_EQ(reference.keys.size(), 4u + 5u);  // the held Up: a press and four repeats
  EXPECT_GT(reference.loops, 2'000);
  struct Case {
    const char* what;
    HeadlessPacing pacing;
    bool batched;
    int64_t fewerLoops;
  };
  int presented = -1;  // by the window's unbatched run
  for (const Case& c : {Case{"hidden", HeadlessPacing::Hidden, false, 1},
                        Case{"hidden, batched", HeadlessPacing::Hidden, true, 20},
                        Case{"window", HeadlessPacing::Window, false, 1},
                        Case{"window, batched", HeadlessPacing::Window, true, 20}}) {
    SCOPED_TRACE(c.what);
    LeadingPlatform platform(c.pacing);
    const PollingSeen seen = PollUntilClosed(platform, c.batched);
    EXPECT_EQ(seen.keys, reference.keys);
    EXPECT_EQ(seen.tickTimes, reference.tickTimes);
    if (c.pacing == HeadlessPacing::Window && !c.batched) {
      // Closing is taken at the next look, not at any step.
      EXPECT_GE(seen.closedAt, reference.closedAt);
      EXPECT_LE(seen.closedAt, reference.closedAt + 1'000);
    } else {
      EXPECT_EQ(seen.closedAt, reference.closedAt);
    }
    // The same pictures, batched or not (two changes within a display
    // refresh make one picture in the window).
    if (c.pacing == HeadlessPacing::Window && !c.batched) presented = platform.presentCount();
    if (c.pacing == HeadlessPacing::Window && c.batched) {
      EXPECT_EQ(platform.presentCount(), presented);
    }
    // Thousands of polls of a few hundred microseconds each, in far fewer steps.
    EXPECT_LE(seen.loops * c.fewerLoops, reference.loops);
  }
}

TEST(Pacing, PollsEndingExactlyOnATickOrAKeysArrivalSeeThemAtTheSamePoll) {
  // Polls that only read the buffer, from a start that puts a poll's end on
  // the first tick's first microsecond (54926); keys arrive exactly at a
  // poll's end, at its start plus one, and a microsecond before it ends.
  const int64_t poll = costs::kReadKey;
  const int64_t tickStart = static_cast<int64_t>(std::ceil(kTickMicros));
  const int64_t first = tickStart % poll;
  struct Seen {
    std::vector<std::pair<int64_t, int64_t>> keys;  // poll, emulated time
    std::vector<int64_t> tickTimes;
    bool operator==(const Seen&) const = default;
  };
  auto run = [&](HeadlessPacing pacing, bool batched) {
    LeadingPlatform platform(pacing);
    const int64_t ends = first + 200 * poll;
    platform.TypeAt(ends, "A");
    platform.TypeAt(ends + 4'001 * poll + 1, "B");
    platform.TypeAt(ends + 9'001 * poll - 1, "C");
    Runtime rt(platform);
    Seen seen;
    rt.clock().AddTickListener([&] { seen.tickTimes.push_back(rt.clock().Now()); });
    rt.clock().Spend(first);
    for (int64_t n = 1; seen.keys.size() < 3 && n < 20'000; ++n) {
      const int64_t pollStart = rt.clock().Now();
      if (const std::string key = rt.keyboard().ReadKey(); !key.empty()) {
        seen.keys.push_back({n, rt.clock().Now()});
      } else if (batched) {
        n += rt.keyboard().RepeatEmptyPoll(pollStart, INT64_MAX);
      }
    }
    return seen;
  };
  const Seen reference = run(HeadlessPacing::Visible, false);
  ASSERT_EQ(reference.keys.size(), 3u);
  ASSERT_GE(reference.tickTimes.size(), 1u);
  EXPECT_EQ(reference.tickTimes[0], tickStart);
  for (HeadlessPacing pacing : {HeadlessPacing::Hidden, HeadlessPacing::Window}) {
    for (bool batched : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(pacing)) + (batched ? " batched" : ""));
      EXPECT_EQ(run(pacing, batched), reference);
    }
  }
}

TEST(Pacing, TicksFollowEmulatedTimeAtEveryStep) {
  MachineClock clock;
  int64_t listened = 0;
  clock.AddTickListener([&] { ++listened; });
  for (int64_t step = 1; clock.Now() < 20'000'000; step = step * 7 % 100'003 + 1) {
    clock.Spend(step);
    const auto expected =
        static_cast<int64_t>(std::floor(static_cast<double>(clock.Now()) / kTickMicros));
    ASSERT_EQ(clock.Ticks(), expected) << "at " << clock.Now();
    ASSERT_EQ(listened, expected);
  }
}

TEST(Pacing, AStillScreenIsNotPresentedAgain) {
  HeadlessSession session;
  session.runtime->screen().SetScreenMode(1, 0);
  session.runtime->Wait(2000);
  const int presented = session.platform.presentCount();
  EXPECT_GE(presented, 1);
  session.runtime->Wait(20000);
  EXPECT_EQ(session.platform.presentCount(), presented);
  session.runtime->graphics().PlotPoint(5, 5, 2);
  session.runtime->Wait(2000);
  EXPECT_EQ(session.platform.presentCount(), presented + 1);
  EXPECT_EQ(session.platform.lastFrame().width, 320);
}

TEST(Pacing, PicturesComeAtMostOncePerRefreshYetAPictureBeforeAWaitIsShown) {
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  rt.screen().SetScreenMode(1, 0);
  rt.Wait(1000);
  // A busy stretch: a change every millisecond gives a picture per refresh.
  const int before = session.platform.presentCount();
  const int64_t start = session.now();
  for (int i = 0; i < 160; ++i) {
    rt.graphics().PlotPoint(i, 0, 1 + i % 3);
    rt.Wait(20);
  }
  const int busy = session.platform.presentCount() - before;
  const int64_t refreshes = (session.now() - start) / 16'000;
  EXPECT_GE(busy, refreshes - 1);
  EXPECT_LE(busy, refreshes + 1);
  // A ray drawn right after a picture still shows during its 25 ms.
  rt.graphics().DrawLine(100, 166, 100, 17, 3);
  rt.Wait(500);
  EXPECT_EQ(session.platform.lastFrame().pixels[17 * 320 + 100],
            session.platform.lastFrame().pixels[166 * 320 + 100]);
  EXPECT_NE(session.platform.lastFrame().pixels[100 * 320 + 100],
            session.platform.lastFrame().pixels[100 * 320 + 101]);
}

TEST(Endings, EndChainQuitAndErrorsGiveTheirOutcomes) {
  TempWorkDir dir(false);
  dir.WriteProgram("vtr");
  dir.WriteFile("VTR1", "#!/bin/sh\n");  // not runnable
  struct Case {
    const char* what;
    std::function<void(Runtime&)> body;
    int status;
    bool chains;
    std::string message;
  };
  const Case cases[] = {
      {"end", [](Runtime& rt) { rt.EndProgram(); }, 0, false, ""},
      {"chain, any case, .EXE optional", [](Runtime& rt) { rt.ChainProgram("Vtr.exe"); }, 0, true,
       ""},
      {"chain to a program that cannot be run", [](Runtime& rt) { rt.ChainProgram("VTR1.EXE"); }, 1,
       false, "File not found"},
      {"chain with a path", [](Runtime& rt) { rt.ChainProgram("../VTR.EXE"); }, 1, false,
       "Bad file number"},
      {"a failing service", [](Runtime& rt) { rt.screen().LocateText(26, 1); }, 1, false,
       "Illegal function call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessSession session;
    session.platform.SetProgramDirectory(dir.path().string());
    const ProgramOutcome outcome = session.Run(c.body);
    EXPECT_EQ(outcome.exitStatus, c.status);
    EXPECT_EQ(!outcome.chainPath.empty(), c.chains);
    if (c.chains) {
      EXPECT_EQ(std::filesystem::path(outcome.chainPath).filename(), os::ProgramFileName("vtr"));
    }
    EXPECT_EQ(outcome.errorMessage, c.message);
  }
}

TEST(Endings, ClosingTheWindowEndsTheProgramLikeEndProgram) {
  HeadlessSession session;
  session.platform.QuitAt(1'000'000);
  int64_t endedAt = 0;
  const ProgramOutcome outcome = session.Run([&](Runtime& rt) {
    for (;;) {
      endedAt = rt.clock().Now();
      rt.Wait(100);
    }
  });
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_TRUE(outcome.chainPath.empty());
  EXPECT_GE(endedAt, 995'000);
  EXPECT_LE(endedAt, 1'000'000);
}

TEST(Endings, AWindowClosedWhileAFileIsWrittenLeavesTheOldFileWhole) {
  TempWorkDir dir(false);
  dir.WriteFile("SCORES1.VEX", "old scores\r\n");
  HeadlessSession session;
  session.platform.QuitAt(500'000);
  const ProgramOutcome outcome = session.Run([](Runtime& rt) {
    rt.files().OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
    for (;;) rt.files().WriteLine(1, {"new line"}, WriteForm::Quoted);
  });
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), "old scores\r\n");
}

TEST(ErrorReport, ShowsTheMessageOnANewLineAndWaitsForAKeyAtMostTenSeconds) {
  for (bool pressKey : {false, true}) {
    SCOPED_TRACE(pressKey ? "a key ends the report" : "the report times out");
    HeadlessSession session;
    if (pressKey) session.platform.TypeAt(2'000'000, "x");
    int64_t failedAt = 0;
    const ProgramOutcome outcome = session.Run([&](Runtime& rt) {
      rt.screen().SetScreenMode(1, 0);
      rt.screen().SetKeyLineShown(false);
      rt.screen().LocateText(3, 5);
      rt.screen().PrintText({"LOADING"}, PrintEnd::Stay);
      failedAt = rt.clock().Now();
      rt.files().OpenTextFile("NOSUCH.DAT", FileMode::Input, 1);
    });
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(session.runtime->screen().TextAt(4, 1, 14), "File not found");
    const int64_t shown = session.now() - failedAt;
    if (pressKey) {
      EXPECT_LT(shown, 2'100'000);
    } else {
      EXPECT_GE(shown, 9'000'000);
      EXPECT_LE(shown, 11'000'000);
    }
  }
}

TEST(MachineMemory, TheAdapterAnswersAndTheStatusByteSetsTheLocks) {
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  rt.PokeByte(0xB800, 0, 0x75);
  EXPECT_EQ(rt.PeekByte(0xB800, 0), 0x75);
  rt.PokeByte(0, 0x410, rt.PeekByte(0, 0x410) & ~0x20);
  EXPECT_EQ(rt.PeekByte(0, 0x410) & 0x30, 0x00);
  rt.PokeByte(0, 0x417, (rt.PeekByte(0, 0x417) | 0x40) & ~0x20);
  EXPECT_TRUE(rt.keyboard().CapsLock());
  EXPECT_FALSE(rt.keyboard().NumLock());
  EXPECT_EQ(rt.PeekByte(0, 0x417) & 0x60, 0x40);
}

TEST(ClockText, GivesTheLocalTimeAsEightCharacters) {
  HeadlessSession session;
  session.platform.SetLocalClock({7, 5, 9});
  EXPECT_EQ(session.runtime->ClockText(), "07:05:09");
}

}  // namespace
}  // namespace vextron
