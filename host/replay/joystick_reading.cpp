#include "host/replay/joystick_reading.h"

#include "services/joystick.h"

namespace vextron {
namespace {

// The middle of the range of axis values AxisReading turns into `reading`,
// so rounding cannot pull it to a neighbour.
double AxisFor(int reading) {
  if (reading == 50) return 0.0;
  const int offset = reading < 50 ? 50 - reading : reading - 50;
  constexpr double kDeadZone = 0.08;  // as the machine's own
  const double travel = static_cast<double>(offset) / 50.0;
  const double magnitude = kDeadZone + travel * (1.0 - kDeadZone);
  return reading < 50 ? -magnitude : magnitude;
}

}  // namespace

JoystickReading ReadingOf(const JoystickSample& sample) {
  JoystickReading reading;
  reading.present = sample.present;
  if (sample.present) {
    reading.x = static_cast<uint8_t>(AxisReading(sample.x));
    reading.y = static_cast<uint8_t>(AxisReading(sample.y));
  }
  reading.button1 = sample.button1;
  reading.button2 = sample.button2;
  return reading;
}

JoystickSample SampleOf(const JoystickReading& reading) {
  JoystickSample sample;
  sample.present = reading.present;
  sample.x = AxisFor(reading.x);
  sample.y = AxisFor(reading.y);
  sample.button1 = reading.button1;
  sample.button2 = reading.button2;
  return sample;
}

}  // namespace vextron
