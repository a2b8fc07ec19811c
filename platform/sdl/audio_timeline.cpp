/*
 * Predicts when each audio buffer sounds by counting delivered samples, and falls back on the
 * clock plus latency when the prediction strays.
 */
#include "platform/sdl/audio_timeline.h"

#include <cmath>

namespace vextron {

AudioTimeline::AudioTimeline(int sampleRate, double latencyMicros, double maxDriftMicros)
    : sampleRate_(sampleRate), latencyMicros_(latencyMicros), maxDriftMicros_(maxDriftMicros) {}

double AudioTimeline::Next(int64_t nowMicros, int frames) {
  const double realMicros = static_cast<double>(nowMicros) + latencyMicros_;
  // Counted from the anchor in whole samples, so no rounding builds up.
  double first = anchorMicros_ + static_cast<double>(framesSinceAnchor_) * 1e6 / sampleRate_;
  if (anchors_ == 0 || std::fabs(first - realMicros) > maxDriftMicros_) {
    anchorMicros_ = realMicros;
    framesSinceAnchor_ = 0;
    first = realMicros;
    ++anchors_;
  }
  // Added after the start time is taken: 480 frames at 48000 put the next buffer 10,000
  // microseconds later.
  framesSinceAnchor_ += frames;
  return first;
}

}  // namespace vextron
