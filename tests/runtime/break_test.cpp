// Ctrl-Break and the speaker: the sound stops at the press wherever the
// program is, on every host's pacing, and a tone called after the press
// sounds only if it was called after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "services/runtime.h"
#include "tests/support/every_pacing.h"

namespace vextron {
namespace {

class BreakPacing : public ::testing::TestWithParam<HeadlessPacing> {};

constexpr int64_t kPress = 300'000;

void PressBreak(HeadlessPlatform& platform, int64_t at) {
  KeyModifiers ctrl;
  ctrl.ctrl = true;
  platform.KeyAt(at, Key::LetterC, ctrl);
}

struct Case {
  const char* where;
  int64_t pressAt;
  // Runs the program; the press comes while it does.
  std::function<void(Runtime&)> program;
  // Whether a tone called after the press is still queued.
  bool laterToneSounds;
  // Whether the program reads the break itself.
  bool readsBreak = false;
};

TEST_P(BreakPacing, TheSoundStopsAtThePress) {
  const double oneSecond = 18.2;
  const Case cases[] = {
      {"in a tone wait", kPress,
       [&](Runtime& rt) {
         rt.speaker().PlayTone(440, oneSecond);
         rt.speaker().PlayTone(880, oneSecond);  // waits for the first, cut short
       },
       false},
      {"in a tone wait's last milliseconds", 1'000'000 - 3'000,
       [&](Runtime& rt) {
         rt.speaker().PlayTone(440, oneSecond);
         rt.speaker().PlayTone(880, oneSecond);
       },
       false},
      {"in a counted wait", kPress,
       [&](Runtime& rt) {
         rt.speaker().PlayTone(440, oneSecond);
         rt.Wait(10'000);  // half a second
         rt.speaker().PlayTone(880, 1);
       },
       true},
      {"polling the keyboard", kPress,
       [&](Runtime& rt) {
         rt.speaker().PlayTone(440, oneSecond);
         std::string key;
         while ((key = rt.keyboard().ReadKey()).empty()) {
         }
         EXPECT_EQ(key, "\x03");
         rt.speaker().PlayTone(880, 1);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    HeadlessPlatform platform(GetParam());
    Runtime rt(platform);
    const int64_t start = rt.clock().Now();
    const int64_t press = start + c.pressAt;
    PressBreak(platform, press);
    c.program(rt);
    const double end = rt.speaker().SoundEndMicros();
    if (c.laterToneSounds) {
      // The first tone was cut at the press; the one called after it sounds.
      EXPECT_GT(end, static_cast<double>(rt.clock().Now()));
      EXPECT_GE(rt.clock().Now(), press);
    } else {
      EXPECT_GE(end, static_cast<double>(press));
      EXPECT_LE(end, static_cast<double>(press + 2'000));
      // The wait ends soon after the press, not when the tone would have.
      EXPECT_LE(rt.clock().Now(), press + 25'000);
    }
    if (!c.readsBreak) {
      EXPECT_EQ(rt.keyboard().ReadKey(), "\x03");
    }
  }
}

TEST_P(BreakPacing, ATuneIsCutAtThePressAndItsRestGivenUp) {
  HeadlessPlatform platform(GetParam());
  Runtime rt(platform);
  const int64_t press = rt.clock().Now() + kPress;
  PressBreak(platform, press);
  rt.speaker().PlayTune("MF T120 L4 CDEFGABCDEFGAB");  // a note a half second, in the foreground
  EXPECT_GE(rt.speaker().SoundEndMicros(), static_cast<double>(press));
  EXPECT_LE(rt.speaker().SoundEndMicros(), static_cast<double>(press + 2'000));
  EXPECT_LE(rt.clock().Now(), press + 25'000);
}

VEXTRON_ON_EVERY_PACING(BreakPacing);

}  // namespace
}  // namespace vextron
