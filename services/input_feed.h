// The machine's inputs from somewhere other than the platform (a replay):
// the runtime asks here instead, at the same intakes, in the same order. The
// platform's own events then reach only the window.
#pragma once

#include <cstdint>
#include <vector>

#include "services/input_tap.h"
#include "services/platform.h"

namespace vextron {

struct FedInput {
  int64_t moment = 0;  // where it takes effect (at or before its intake)
  InputEvent event;
};

class InputFeed {
 public:
  virtual ~InputFeed() = default;
  virtual KeyModifiers StartingLocks() = 0;
  // The emulated microsecond of the next input's intake; INT64_MAX when none is left.
  virtual int64_t NextInputMicros() = 0;
  // Appends the inputs taken at intake `at` and any left before it, in order.
  virtual void TakeDue(const IntakePoint& at, std::vector<FedInput>& out) = 0;
  virtual LocalTime TimeOfDay() = 0;
  virtual JoystickSample SampleJoystick(int port) = 0;
};

// Where a runtime takes the machine's inputs from and who hears them.
struct MachineInputs {
  InputTap* tap = nullptr;
  InputFeed* feed = nullptr;  // none: the platform
};

}  // namespace vextron
