// A finger as joystick A: Direct mode's ship under the finger, Momentum's
// stick from the finger's offset, nothing in the keyboard mode.
#include "platform/web/touch_stick.h"

#include <gtest/gtest.h>

#include "services/joystick.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

TEST(TouchStick, AxisForReadingIsReadBackAsThatReading) {
  for (int reading = 0; reading <= 100; ++reading) {
    EXPECT_EQ(AxisReading(AxisForReading(reading)), reading) << reading;
  }
}

// Direct mode: the game puts the ship at 4 x the reading, clamped to 3..276.
TEST(TouchStick, DirectModePutsTheShipUnderTheFinger) {
  const struct {
    double fingerX;
    int shipX;  // before the game's clamp and its one pixel of jitter
  } cases[] = {{0, 0}, {7, 0}, {27, 20}, {167, 160}, {283, 276}, {319, 312}};
  for (const auto& c : cases) {
    for (bool down : {true, false}) {  // a lifted finger leaves the ship there
      TouchFinger finger;
      finger.down = down;
      finger.x = c.fingerX;
      const JoystickSample sample = TouchStickSample(kDirectMode, finger);
      EXPECT_TRUE(sample.present);
      EXPECT_EQ(4 * AxisReading(sample.x), c.shipX) << c.fingerX;
    }
  }
}

TEST(TouchStick, MomentumModeReadsTheOffsetFromTheTouchDown) {
  const struct {
    bool down;
    double startX, x;
    int reading;
  } cases[] = {
      {true, 100, 100, 50},  {true, 100, 60, 0},   {true, 100, 20, 0},
      {true, 100, 140, 100}, {true, 200, 220, 73}, {false, 100, 20, 50},
  };
  for (const auto& c : cases) {
    TouchFinger finger;
    finger.down = c.down;
    finger.startX = c.startX;
    finger.x = c.x;
    const JoystickSample sample = TouchStickSample(kMomentumMode, finger);
    EXPECT_TRUE(sample.present);
    EXPECT_EQ(AxisReading(sample.x), c.reading) << c.startX << " to " << c.x;
    EXPECT_EQ(AxisReading(sample.y), 50);
  }
}

TEST(TouchStick, FireIsButtonOneAndTheKeyboardModeHasNoStick) {
  TouchFinger finger;
  finger.fire = true;
  EXPECT_TRUE(TouchStickSample(kDirectMode, finger).button1);
  EXPECT_TRUE(TouchStickSample(kMomentumMode, finger).button1);
  EXPECT_FALSE(TouchStickSample(kDirectMode, finger).button2);
  for (int mode : {0, 1}) EXPECT_FALSE(TouchStickSample(mode, finger).present) << mode;
}

TEST(TouchStick, ControlModeComesFromTheSettingsFilesFifthLine) {
  using vextron::testing::SettingsFileBytes;
  for (int mode : {1, 2, 3}) {
    EXPECT_EQ(ControlModeInSettings(SettingsFileBytes(44, 1, mode, 1, 0, 1, 0, "ACE")), mode);
  }
  for (const char* text : {"", " 0\r\n 1\r\n 44\r\n 1\r\n", " 0\r\n 1\r\n 44\r\n 1\r\n 7\r\n",
                           " 0\r\n 1\r\n 44\r\n 1\r\n 12\r\n"}) {
    EXPECT_EQ(ControlModeInSettings(text), 0) << text;
  }
}

}  // namespace
}  // namespace vextron
