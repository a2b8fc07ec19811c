// What the machine takes from outside, as the runtime takes it: a recorder
// listens here, the programs never know. Without a tap nothing is done.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/platform.h"

namespace vextron {

// Where an input was taken: the emulated microsecond and which of that
// microsecond's intakes (MachineClock::Intake) it was, counted from 0.
struct IntakePoint {
  int64_t micros = 0;
  uint32_t point = 0;
};

class InputTap {
 public:
  virtual ~InputTap() = default;
  // The emulated locks the run starts with.
  virtual void StartingLocks(const KeyModifiers& locks) = 0;
  // An event as it reaches the keyboard or the controller (past the pause),
  // or the window's end; it takes effect at emulated `moment` (at or before
  // the intake).
  virtual void Input(const IntakePoint& at, int64_t moment, const InputEvent& event) = 0;
  virtual void TimeOfDay(int64_t micros, const LocalTime& time) = 0;
  // Every sample of a port (0 or 1), in order.
  virtual void JoystickSampled(int64_t micros, int port, const JoystickSample& sample) = 0;
  // A file opened for reading, its whole bytes as they lie.
  virtual void FileRead(std::string_view name, std::string_view bytes) = 0;
  // A new version of an output file was put in place.
  virtual void FileWritten(std::string_view name) = 0;
};

}  // namespace vextron
