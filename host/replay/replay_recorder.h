// Records a run as the runtime takes its inputs: call OnStart first, then the
// On... calls at the intake, in the order the machine takes things, and
// OnEnd. The replay goes to the sink (a whole file each time) every
// flushEveryMicros of emulated time in which something was recorded, and at
// the end, so a killed game keeps its replay up to its last flush. Recording
// costs a comparison per joystick sample and a few appended bytes per input.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/replay/replay.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_records.h"

namespace vextron {

struct RecorderOptions {
  // Kept by its digest: it ships with the game.
  std::string spriteFileName = "VEXTRON.DAT";
  int64_t flushEveryMicros = 2'000'000;
};

class ReplayRecorder {
 public:
  // Given the whole replay file each time; it must not throw.
  using Sink = std::function<void(const Bytes& replay)>;

  explicit ReplayRecorder(Sink sink, RecorderOptions options = {});

  // The start of the run: the emulated locks as the run begins, the digest of
  // the sprite file when it is known ahead (else its reading gives it), the
  // build's version and the wall clock (seconds since 1970).
  void OnStart(const KeyModifiers& locks, const std::optional<Sha256Digest>& spriteFileHash,
               std::string_view build, int64_t recordedAt);
  // A file opened for reading, as it lies (the whole file). Kept at its first
  // reading unless this run wrote it before.
  void OnFileRead(std::string_view name, std::string_view bytes);
  // The run put a new version of the file in place: reading it again needs nothing.
  void OnFileWritten(std::string_view name);
  void OnLocalTime(int64_t micros, const LocalTime& time);
  // An event as it reaches the keyboard or the controller (after the pause),
  // or the window's end. `point` and `earlier`: see StampedInput.
  void OnInput(int64_t micros, const InputEvent& event, uint32_t point = 0, int64_t earlier = 0);
  // Every sample the machine takes of a port (0 or 1), in order.
  void OnJoystick(int64_t micros, int port, const JoystickSample& sample);
  // What the caller knows of the game so far (name, mode, slot, score, level,
  // whether it entered a score file); the date, length and flags stay the
  // recorder's.
  void SetClaim(const ReplayClaim& claim);
  // The run ended or handed back at `micros`: the last write.
  void OnEnd(int64_t micros, const ReplayClaim& claim);

  // Writes now if anything changed since the last write.
  void Flush();
  // The replay as it would be written now.
  const Bytes& Snapshot();

 private:
  void Saw(int64_t micros);
  void Write();

  Sink sink_;
  RecorderOptions options_;
  Replay header_;  // all but the streams
  ReplayStreams streams_;
  InputWriter inputs_{KeyModifiers{}};
  ClockWriter clock_;
  JoystickWriter joystick_;
  std::array<uint64_t, 2> samples_{};
  std::vector<std::string> written_;  // upper case
  std::vector<std::string> read_;     // upper case, as header_.files
  int64_t nextFlushMicros_ = 0;
  bool dirty_ = false;
  Bytes file_;
};

}  // namespace vextron
