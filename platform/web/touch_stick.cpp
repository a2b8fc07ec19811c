#include "platform/web/touch_stick.h"

#include <algorithm>
#include <cmath>

#include "services/joystick.h"

namespace vextron {
namespace {

// Direct mode puts the ship at four times the reading.
constexpr double kPixelsPerReading = 4.0;

}  // namespace

double AxisForReading(int reading) {
  reading = std::clamp(reading, 0, 100);
  if (reading == 50) return 0.0;
  // The service's mapping has a dead zone and rounds: the smallest travel
  // that reads as `reading`, found by halving.
  const double sign = reading < 50 ? -1.0 : 1.0;
  double low = 0.0, high = 1.0;
  for (int i = 0; i < 40; ++i) {
    const double middle = (low + high) / 2;
    const int got = AxisReading(sign * middle);
    if (sign < 0 ? got <= reading : got >= reading) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return sign * high;
}

int ControlModeInSettings(std::string_view text) {
  for (int line = 1; line < 5; ++line) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return 0;
    text.remove_prefix(end + 1);
  }
  const size_t digit = text.find_first_not_of(' ');
  if (digit == std::string_view::npos || digit + 1 >= text.size()) return 0;
  const char c = text[digit];
  const char after = text[digit + 1];
  if (c < '1' || c > '3' || (after != ' ' && after != '\r' && after != '\n')) return 0;
  return c - '0';
}

JoystickSample TouchStickSample(int controlMode, const TouchFinger& finger) {
  JoystickSample sample;
  if (controlMode != kMomentumMode && controlMode != kDirectMode) return sample;
  sample.present = true;
  sample.button1 = finger.fire;
  if (controlMode == kDirectMode) {
    // The ship stays where the finger left it.
    const double reading = (finger.x - kShipHalfWidth) / kPixelsPerReading;
    sample.x = AxisForReading(static_cast<int>(std::lround(std::clamp(reading, 0.0, 100.0))));
  } else if (finger.down) {
    sample.x = std::clamp((finger.x - finger.startX) / kFullStickPixels, -1.0, 1.0);
  }
  return sample;
}

}  // namespace vextron
