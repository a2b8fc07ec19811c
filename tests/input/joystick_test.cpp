// The game port: axis readings, sampling, trigger latches over clock ticks.
#include "services/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/headless/headless_platform.h"
#include "services/errors.h"

namespace vextron {
namespace {

// Drives the joystick service through a simulated platform whose stick positions and buttons the
// tests set directly. Axis values are converted to readings from 0 to 100, and ReadStick(0) takes
// the sample that the other stick readings come from. Button presses are latched at clock ticks,
// so tests must advance the clock between pressing and reading a latch. Stick builds the connected
// samples they feed in.
JoystickSample Stick(double x, double y, bool button1 = false, bool button2 = false) {
  JoystickSample sample;
  sample.present = true;
  sample.x = x;
  sample.y = y;
  sample.button1 = button1;
  sample.button2 = button2;
  return sample;
}

struct PortFixture {
  HeadlessPlatform platform;
  MachineClock clock;
  // Must stay below the platform and clock: members are built in declaration order, and the
  // joystick is constructed from both.
  Joystick joystick{platform, clock};
  // The cast drops any fraction of the product; the extra 1 makes up for it, so that the nth tick
  // is really reached.
  void Ticks(int n) { clock.Spend(static_cast<int64_t>(n * kTickMicros) + 1); }
};

TEST(AxisReading, MapsFullTravelOntoZeroToHundredWithARestingCentre) {
  struct Case {
    double axis;
    int reading;
  };
  // Small deflections such as 0.05 still read 50. A straight scale would turn 0.54 into 77, but 75
  // is expected. Values beyond full travel are clamped, and NAN reads as a stick at rest.
  const Case cases[] = {{-1.0, 0},  {1.0, 100},  {0.0, 50},  {0.05, 50}, {-0.05, 50},
                        {0.54, 75}, {-0.54, 25}, {2.0, 100}, {-3.0, 0},  {NAN, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    EXPECT_EQ(AxisReading(c.axis), c.reading);
  }
  // Monotonic, symmetric, and out of the game's resting band once pushed halfway.
  for (double a = -1.0; a < 1.0; a += 0.01) {
    EXPECT_LE(AxisReading(a), AxisReading(a + 0.01)) << a;
    // Rounding has to mirror around 50: rounding halves up on both sides would turn 62.5 and 37.5
    // into 63 and 38, a sum of 101.
    EXPECT_EQ(AxisReading(a) + AxisReading(-a), 100) << a;
  }
  EXPECT_GT(AxisReading(0.5), 56);
  EXPECT_LT(AxisReading(-0.5), 44);
}

TEST(ReadStick, SamplesAtZeroAndKeepsReadingsOfAMissingStick) {
  PortFixture f;
  EXPECT_EQ(f.joystick.ReadStick(1), 0);  // nothing sampled yet
  f.platform.SetJoystick(0, Stick(1.0, -1.0));
  f.platform.SetJoystick(1, Stick(-1.0, 1.0));
  EXPECT_EQ(f.joystick.ReadStick(1), 0);  // 1..3 do not sample
  // Reading 0 samples both sticks. Readings 0 and 1 are x and y of the first, 2 and 3 those of the
  // second.
  EXPECT_EQ(f.joystick.ReadStick(0), 100);
  EXPECT_EQ(f.joystick.ReadStick(1), 0);
  EXPECT_EQ(f.joystick.ReadStick(2), 0);
  EXPECT_EQ(f.joystick.ReadStick(3), 100);
  f.platform.SetJoystick(0, Stick(0.0, 0.0));
  // The stick is now centred, but without a new sample its old y reading of 0 stands instead of
  // 50.
  EXPECT_EQ(f.joystick.ReadStick(1), 0);
  JoystickSample unplugged = Stick(-1.0, -1.0);
  unplugged.present = false;
  f.platform.SetJoystick(1, unplugged);
  EXPECT_EQ(f.joystick.ReadStick(0), 50);
  EXPECT_EQ(f.joystick.ReadStick(1), 50);
  EXPECT_EQ(f.joystick.ReadStick(2), 0);
  // The absent stick's sample has y -1, which would read 0; 100 shows that the earlier reading was
  // kept.
  EXPECT_EQ(f.joystick.ReadStick(3), 100);
}

TEST(ReadStick, WithoutAJoystickEveryReadingIsZero) {
  PortFixture f;
  // A stick that was never present reads 0, not the resting 50.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(f.joystick.ReadStick(n), 0);
}

TEST(ReadTrigger, LatchesAPressSeenAtAClockTickUntilItIsRead) {
  struct Case {
    int n;  // the latch; n + 1 is the current state of the same button
    int device;
    bool secondButton;
  };
  // Latches 0 and 2 are the first button of the two devices, 4 and 6 the second button.
  for (const Case& c : {Case{0, 0, false}, Case{2, 1, false}, Case{4, 0, true}, Case{6, 1, true}}) {
    SCOPED_TRACE(c.n);
    PortFixture f;
    f.joystick.EnableTriggers();
    f.Ticks(1);
    f.platform.SetJoystick(c.device, Stick(0, 0, !c.secondButton, c.secondButton));
    // The odd number reports the button as it is now, with no tick needed; -1 means pressed.
    EXPECT_EQ(f.joystick.ReadTrigger(c.n + 1), -1);
    EXPECT_EQ(f.joystick.ReadTrigger(c.n), 0);  // no tick since the press
    f.Ticks(1);
    f.platform.SetJoystick(c.device, Stick(0, 0));
    EXPECT_EQ(f.joystick.ReadTrigger(c.n + 1), 0);
    for (int other = 0; other < 8; other += 2) {
      // The latch under test is skipped because reading it here would clear it before the check
      // below.
      if (other != c.n) {
        EXPECT_EQ(f.joystick.ReadTrigger(other), 0) << other;
      }
    }
    EXPECT_EQ(f.joystick.ReadTrigger(c.n), -1);  // released since, still latched
    EXPECT_EQ(f.joystick.ReadTrigger(c.n), 0);   // the read cleared it
  }
}

TEST(ReadTrigger, EnablingTwiceKeepsTheLatchesAndDisablingEndsThem) {
  PortFixture f;
  f.joystick.EnableTriggers();
  f.platform.SetJoystick(0, Stick(0, 0, true));
  f.Ticks(1);
  f.platform.SetJoystick(0, Stick(0, 0));
  // Enabling again while enabled must not clear the press latched by the tick above.
  f.joystick.EnableTriggers();
  EXPECT_EQ(f.joystick.ReadTrigger(0), -1);
  f.platform.SetJoystick(0, Stick(0, 0, true));
  f.Ticks(1);
  f.joystick.DisableTriggers();
  f.Ticks(3);  // no latching while disabled
  // Released before enabling, so a latch found below could come only from the earlier press.
  f.platform.SetJoystick(0, Stick(0, 0));
  f.joystick.EnableTriggers();
  EXPECT_EQ(f.joystick.ReadTrigger(0), 0);
}

TEST(Joystick, ArgumentsOutOfRangeAndTriggersNotEnabledAreIllegal) {
  PortFixture f;
  // The calls run in order and share one joystick. The fourth enables the triggers, which leaves
  // the fifth with nothing wrong but its argument; the last disables them again.
  const std::function<void()> calls[] = {
      [&] { f.joystick.ReadStick(4); },
      [&] { f.joystick.ReadStick(-1); },
      [&] { f.joystick.ReadTrigger(1); },  // not enabled
      [&] {
        f.joystick.EnableTriggers();
        f.joystick.ReadTrigger(8);
      },
      [&] { f.joystick.ReadTrigger(-1); },
      [&] {
        f.joystick.DisableTriggers();
        f.joystick.ReadTrigger(0);
      },
  };
  int i = 0;
  for (const auto& call : calls) {
    SCOPED_TRACE(i++);
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
    }
  }
}

}  // namespace
}  // namespace vextron
