// The PC speaker: a timeline of square-wave tones on the machine clock, the
// music macro language, and the audio source that renders the timeline.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/machine_clock.h"
#include "services/platform.h"
#include "services/speaker_renderer.h"
#include "services/speaker_timeline.h"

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

  // Silences the speaker and empties the queue (end, chaining).
  void StopAndFlush();
  // Ctrl-Break pressed at emulated `moment`: silent from then on, and the
  // tone or tune being queued, if called by then, is given up.
  void Break(int64_t moment);

  // The paused machine: the audio device goes, the queue keeps its place on
  // the stopped clock, and the sound goes on from there when it comes back.
  void Pause(bool paused);

  // Emulated time at which the last queued element ends (0 when nothing is
  // left to sound).
  int64_t QueueEndMicros() const;
  // Where what was queued ends, past or not (after a cut, no later than it).
  double SoundEndMicros() const { return lastEnd_; }

  // False when the platform had no audio device: the timeline runs silently.
  bool audible() const { return audible_; }

 private:
  enum class Articulation { Normal, Staccato, Legato };
  // The music macro's settings, kept for the program run.
  struct MusicState {
    int octave = 4;
    int tempo = 120;
    int length = 4;
    Articulation articulation = Articulation::Normal;
    bool foreground = true;
  };

  // Queues a tone (divisor) or a silence (0) of `slices`. In the foreground
  // it first waits for everything queued before; in the background only
  // while the queue is full.
  void Queue(int divisor, int slices, bool foreground);
  // A note or pause of the music macro, split by the articulation.
  void QueueNote(int divisor, int slices, bool pause);

  MachineClock& clock_;
  Platform& platform_;
  ToneTimeline timeline_;
  ToneRenderer renderer_;
  bool audible_ = false;
  // A Ctrl-Break came during this PlayTone or PlayTune.
  bool Broken() const { return breakAt_ >= callStart_; }
  int64_t breakAt_ = INT64_MIN;    // the latest Ctrl-Break's press
  int64_t callStart_ = INT64_MAX;  // when this PlayTone or PlayTune was called
  // Where the last queued element ends (after a cut, no later than the cut),
  // kept here so the pacer's look at every step takes no lock.
  double lastEnd_ = 0.0;
  MusicState music_;
};

}  // namespace vextron
