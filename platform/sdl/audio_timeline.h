// The time line of the audio callbacks: when the first sample of each buffer
// will sound, on MonotonicMicros' scale. Anchored once and then advanced by
// exactly the samples delivered, so the rendered tones are as smooth as the
// sample clock, whatever the jitter of the callback.
#pragma once

#include <cstdint>

namespace vextron {

class AudioTimeline {
 public:
  // latencyMicros: how long a sample handed over now takes to sound.
  // maxDriftMicros: how far the line may stray from the real clock before
  // it is anchored again (a stalled device, a suspended machine).
  AudioTimeline(int sampleRate, double latencyMicros, double maxDriftMicros = 20'000.0);

  // For a buffer of `frames` requested at nowMicros: the time its first
  // sample sounds. Advances the line by the buffer.
  double Next(int64_t nowMicros, int frames);

  int anchors() const { return anchors_; }

 private:
  int sampleRate_;
  double latencyMicros_;
  double maxDriftMicros_;
  double anchorMicros_ = 0.0;
  int64_t framesSinceAnchor_ = 0;
  int anchors_ = 0;
};

}  // namespace vextron
