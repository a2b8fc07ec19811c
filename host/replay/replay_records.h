// The three streams of a replay as bytes, written one record at a time (the
// recorder appends as the machine takes its inputs) and read back whole.
// Each writer keeps what the next record is told apart from.
#pragma once

#include <array>
#include <cstdint>

#include "host/replay/byte_codec.h"
#include "host/replay/replay.h"

namespace vextron {

// The caps of the format: beyond them a file is damaged, and a recorder
// shortens what it is given (no platform sends such texts).
constexpr size_t kMaxTextBytes = 256;
constexpr int64_t kMaxMicros = int64_t{1} << 40;  // about 12 days of play

class InputWriter {
 public:
  explicit InputWriter(const KeyModifiers& startLocks);
  // False, writing nothing, for what never reaches the machine (focus, clicks).
  bool Append(Bytes& out, const StampedInput& input);

 private:
  int64_t lastMicros_ = 0;
  KeyModifiers lastMods_;
};

class ClockWriter {
 public:
  void Append(Bytes& out, const ClockRead& read);

 private:
  int64_t lastMicros_ = 0;
};

class JoystickWriter {
 public:
  // The reading of `port` at its `sample`-th sample; a change is written.
  // Samples of a port come in order.
  void Sample(Bytes& out, int port, uint64_t sample, const JoystickReading& reading);
  void Append(Bytes& out, const JoystickChange& change);

 private:
  struct Port {
    int64_t lastChange = -1;  // the sample of the last change
    JoystickReading reading;
  };
  std::array<Port, 2> ports_;
};

void ReadInputs(ByteReader& in, const KeyModifiers& startLocks, std::vector<StampedInput>& out);
void ReadClockReads(ByteReader& in, std::vector<ClockRead>& out);
void ReadJoystick(ByteReader& in, std::vector<JoystickChange>& out);

}  // namespace vextron
