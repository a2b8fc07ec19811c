// The PC speaker: a timeline of square-wave tones on the machine clock, the
// music macro language, and the audio source that renders the timeline.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/machine_clock.h"
#include "services/platform.h"

namespace vextron {

// One slice is 1/32 of a clock tick (about 1.716 ms).
constexpr double kSliceMicros = kTickMicros / 32.0;

class Speaker {
 public:
  Speaker(MachineClock& clock, Platform& platform);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // frequency 37..32767 Hz; duration in ticks (fractions allowed).
  void PlayTone(int frequency, double durationTicks);
  void PlayTune(std::string_view text);

  // Silences the speaker and empties the queue (Ctrl-Break, end, chaining).
  void StopAndFlush();

  // Emulated time at which the last queued element ends (0 if none).
  int64_t QueueEndMicros() const;
};

}  // namespace vextron
