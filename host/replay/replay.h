// One run of the game as its inputs: everything the emulated machine took
// from outside, each at the emulated moment it took it. The file format is
// docs/replay-format.md; replay_file.h reads and writes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/replay/joystick_reading.h"
#include "host/replay/sha256.h"
#include "services/platform.h"

namespace vextron {

// What the recorder saw of the game, for listing and for checking.
struct ReplayClaim {
  int64_t recordedAt = 0;  // wall clock at the start, seconds since 1970 (UTC)
  std::string playerName;
  int controlMode = 0;  // 1 keyboard, 2 joystick Momentum, 3 joystick Direct
  int slot = 0;
  int score = 0;
  int level = 0;
  int64_t lengthMicros = 0;  // emulated time from the start to the end
  bool ended = false;        // the run ended or handed back (else killed mid-way)
  bool enteredScoreFile = false;
  // A file the game read is not kept as it read it (it changed under the
  // run between two readings, or it was too large): playback cannot be exact.
  bool filesInexact = false;
  friend bool operator==(const ReplayClaim&, const ReplayClaim&) = default;
};

struct ReplayFileContents {
  std::string name;   // as the program opened it
  std::string bytes;  // the whole file as it lay when first read
  friend bool operator==(const ReplayFileContents&, const ReplayFileContents&) = default;
};

// Inputs taken at one emulated microsecond by more than one intake are told
// apart by `point`, the intake's number within that microsecond (0 first).
struct StampedInput {
  int64_t micros = 0;
  uint32_t point = 0;
  InputEvent event;  // KeyDown, Text, PadButton or Quit
  // A key or button takes effect this long before its intake: it came while
  // the machine ran ahead of real time (a Ctrl-Break cuts the sound there).
  int64_t earlier = 0;
};

struct ClockRead {
  int64_t micros = 0;
  LocalTime time;
};

// The reading of a port changed at its `sample`-th sample (counted from 0
// for each port); it holds until the next change of that port.
struct JoystickChange {
  int port = 0;
  uint64_t sample = 0;
  JoystickReading reading;
  friend bool operator==(const JoystickChange&, const JoystickChange&) = default;
};

struct Replay {
  std::string build;  // the version of the program that recorded it
  ReplayClaim claim;
  bool capsLock = false;  // the emulated locks at the start
  bool numLock = false;
  std::optional<Sha256Digest> spriteFileHash;
  std::vector<ReplayFileContents> files;
  std::vector<ClockRead> clockReads;
  std::vector<StampedInput> inputs;
  std::vector<JoystickChange> joystick;
};

bool SameInput(const InputEvent& a, const InputEvent& b);

}  // namespace vextron
