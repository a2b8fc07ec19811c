#include "services/joystick.h"

#include <algorithm>
#include <cmath>

#include "services/costs.h"
#include "services/errors.h"

namespace vextron {
namespace {

// A resting stick seldom reports exactly 0: this much either side reads as the centre.
constexpr double kDeadZone = 0.08;

// Button b of ReadTrigger's order (A 1, B 1, A 2, B 2) in a device's sample.
bool Pressed(const JoystickSample& sample, int button) {
  return button < 2 ? sample.button1 : sample.button2;
}

}  // namespace

int AxisReading(double axis) {
  if (!(std::fabs(axis) > kDeadZone)) return 50;  // also NaN
  const double travel = (std::min(std::fabs(axis), 1.0) - kDeadZone) / (1.0 - kDeadZone);
  // Rounded as a distance from the centre, so left and right mirror each other.
  const int offset = static_cast<int>(std::lround(50.0 * travel));
  return axis < 0 ? 50 - offset : 50 + offset;
}

JoystickSample Joystick::Ports::Sample(int port) const {
  const JoystickSample sample =
      inputs.feed ? inputs.feed->SampleJoystick(port) : platform.SampleJoystick(port);
  if (inputs.tap) inputs.tap->JoystickSampled(clock.Now(), port, sample);
  return sample;
}

Joystick::Joystick(Platform& platform, MachineClock& clock, const MachineInputs& inputs)
    : ports_(std::make_shared<const Ports>(Ports{platform, clock, inputs})), clock_(clock) {
  clock_.AddTickListener(
      [ports = ports_, triggers = triggers_] {
        if (!triggers->enabled) return;
        const JoystickSample devices[2] = {ports->Sample(0), ports->Sample(1)};
        for (int button = 0; button < 4; ++button) {
          if (Pressed(devices[button % 2], button)) triggers->latched[button] = true;
        }
      },
      [triggers = triggers_] { return triggers->enabled; });
}

int Joystick::ReadStick(int n) {
  if (n < 0 || n > 3) IllegalFunctionCall();
  if (n == 0) {
    for (int device = 0; device < 2; ++device) {
      const JoystickSample sample = ports_->Sample(device);
      // A port without a stick never answers: its readings stay as they were.
      if (!sample.present) continue;
      axes_[device * 2] = AxisReading(sample.x);
      axes_[device * 2 + 1] = AxisReading(sample.y);
    }
  }
  const int reading = axes_[n];
  clock_.Spend(costs::kReadStick);
  return reading;
}

void Joystick::EnableTriggers() {
  triggers_->enabled = true;
  clock_.Spend(costs::kEnableTriggers);
}

int Joystick::ReadTrigger(int n) {
  if (!triggers_->enabled || n < 0 || n > 7) IllegalFunctionCall();
  // Spent first: a press at a tick during the call still counts.
  clock_.Spend(costs::kReadTrigger);
  const int button = n / 2;
  if (n % 2 == 1) {
    const JoystickSample sample = ports_->Sample(button % 2);
    return sample.present && Pressed(sample, button) ? -1 : 0;
  }
  const bool latched = triggers_->latched[button];
  triggers_->latched[button] = false;
  return latched ? -1 : 0;
}

void Joystick::DisableTriggers() {
  triggers_->enabled = false;
  triggers_->latched.fill(false);
}

}  // namespace vextron
