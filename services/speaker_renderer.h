// The audio source of the speaker: renders the tone timeline as a clean
// square wave shaped like a small speaker.
#pragma once

#include <cstdint>

#include "services/machine_clock.h"
#include "services/platform.h"
#include "services/speaker_timeline.h"

namespace vextron {

class ToneRenderer : public AudioSource {
 public:
  // delayMarginMicros: headroom added whenever the audio side has to fall
  // back behind the program (see Render). With leadClock, emulated time is
  // counted on no further than leadMicros ahead of its real time.
  ToneRenderer(const ToneTimeline& timeline, const MachineClock& clock, int sampleRate,
               double delayMarginMicros, Platform* leadClock = nullptr, double leadMicros = 0.0);

  void Render(float* mono, int frames, double firstSampleMicros) override;
  bool Silent() const override { return silent_; }

 private:
  void AdjustDelay(double base, double length);
  double CountedNow() const;
  void Synthesize(float* out, int frames, double firstTime);
  void Tone(float* out, int count, double increment);
  void Silence(float* out, int count);
  void Shape(float* samples, int frames);

  const ToneTimeline& timeline_;
  const MachineClock& clock_;
  double sampleMicros_;
  double margin_;
  Platform* leadClock_;
  double lead_;

  // Timing: the timeline is played `delay_` behind the device's time, so a
  // buffer never covers emulated time the program has not reached yet.
  double delay_ = 0.0;
  bool started_ = false;
  double expectedBase_ = 0.0;

  // The oscillator: phase in cycles, and the second half of the last edge's
  // band-limiting correction, due in the next sample.
  double phase_ = 0.0;
  double carry_ = 0.0;
  bool sounding_ = false;
  bool silent_ = false;

  // The speaker's shape: one-pole high-pass, then a two-pole low-pass.
  double highPassCoefficient_;
  double highPassIn_ = 0.0;
  double highPassOut_ = 0.0;
  double lowB0_, lowB1_, lowB2_, lowA1_, lowA2_;
  double lowZ1_ = 0.0;
  double lowZ2_ = 0.0;
};

}  // namespace vextron
