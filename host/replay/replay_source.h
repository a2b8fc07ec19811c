// Playback: a decoded replay answered the way the runtime's intake asks. The
// pacer runs the machine up to NextInputMicros and takes what is due there;
// the clock reads and the joystick samples are answered in the order the
// machine makes them, which is the order they were recorded in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "host/replay/replay.h"
#include "host/replay/replay_file.h"

namespace vextron {

class ReplaySource {
 public:
  explicit ReplaySource(Replay replay);

  const Replay& replay() const { return replay_; }
  // The emulated locks to start the machine with.
  KeyModifiers StartingLocks() const;
  // The files to lay out in the scratch folder before the start.
  const std::vector<ReplayFileContents>& Files() const { return replay_.files; }
  // Where the recording ends (emulated microseconds).
  int64_t EndMicros() const { return replay_.claim.lengthMicros; }

  // The emulated moment of the next input not yet taken; INT64_MAX when none is left.
  int64_t NextInputMicros() const;
  // Appends the inputs due at `micros` (stamped before it, or at it with a
  // point up to `point`) not yet taken, in their order.
  void TakeInputsDue(int64_t micros, std::vector<InputEvent>& out, uint32_t point = 0);
  // The same, with their stamps.
  void TakeStampedDue(int64_t micros, std::vector<StampedInput>& out, uint32_t point = 0);
  bool InputsLeft() const { return nextInput_ < replay_.inputs.size(); }

  // The time of day the n-th read (from 0) gave; none past the recorded ones.
  std::optional<LocalTime> TimeOfDay(size_t n) const;
  // The next read's answer, counting the reads; past the recorded ones the
  // last answer again (a playback gone astray ends at its claim's check).
  LocalTime NextTimeOfDay();

  // The reading the `sample`-th sample (from 0) of a port gives.
  JoystickReading ReadingAt(int port, uint64_t sample) const;
  // The next sample of a port, counting the samples: what the machine reads.
  JoystickSample NextJoystickSample(int port);

 private:
  Replay replay_;
  size_t nextInput_ = 0;
  size_t clockReadsTaken_ = 0;
  // The changes of each port, in order, and a cursor into them.
  std::array<std::vector<JoystickChange>, 2> joystick_;
  std::array<size_t, 2> joystickCursor_{};
  std::array<uint64_t, 2> samplesTaken_{};
};

// Writes the replay's files into `folder` (which should be empty): the
// scratch folder a playback runs in. Throws std::filesystem::filesystem_error.
void LayOutFiles(const Replay& replay, const std::filesystem::path& folder);

// ReplayError unless the replay was recorded with this sprite file.
void RequireSpriteFile(const Replay& replay, std::string_view replayName,
                       std::string_view spriteFileBytes,
                       std::string_view spriteFileName = "VEXTRON.DAT");

}  // namespace vextron
