#include "services/speaker_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vextron {
namespace {

constexpr double kAmplitude = 0.25;  // -12 dBFS: loud enough, far from clipping
constexpr double kHighPassHz = 120.0;
constexpr double kLowPassHz = 5000.0;
constexpr double kLowPassQ = 0.7071;
// Beyond this the audio side stops falling back and lets the program's stall show.
constexpr double kMaxDelayMicros = 250'000.0;
// A step of the device's time larger than this is a re-anchored clock.
constexpr double kJumpMicros = 1'000.0;
// Below this the speaker's tail is inaudible: the output becomes exact silence.
constexpr double kSilenceFloor = 1e-7;
// Sample times and boundaries are compared with this slack, so a sample that
// falls on a boundary belongs to the later entry despite rounding.
constexpr double kBoundaryMicros = 1e-4;

}  // namespace

ToneRenderer::ToneRenderer(const ToneTimeline& timeline, const MachineClock& clock, int sampleRate,
                           double delayMarginMicros, Platform* leadClock, double leadMicros)
    : timeline_(timeline),
      clock_(clock),
      sampleMicros_(1e6 / sampleRate),
      margin_(delayMarginMicros),
      leadClock_(leadClock),
      lead_(leadMicros) {
  const double rc = 1.0 / (2.0 * std::numbers::pi * kHighPassHz);
  const double dt = 1.0 / sampleRate;
  highPassCoefficient_ = rc / (rc + dt);

  const double w0 = 2.0 * std::numbers::pi * std::min(kLowPassHz, 0.45 * sampleRate) / sampleRate;
  const double alpha = std::sin(w0) / (2.0 * kLowPassQ);
  const double cosw = std::cos(w0);
  const double a0 = 1.0 + alpha;
  lowB0_ = (1.0 - cosw) / 2.0 / a0;
  lowB1_ = (1.0 - cosw) / a0;
  lowB2_ = lowB0_;
  lowA1_ = -2.0 * cosw / a0;
  lowA2_ = (1.0 - alpha) / a0;
}

void ToneRenderer::Render(float* mono, int frames, double firstSampleMicros) {
  if (frames <= 0) return;
  const double base = firstSampleMicros + static_cast<double>(clock_.FromPlatform(0));
  const double length = frames * sampleMicros_;
  AdjustDelay(base, length);
  Synthesize(mono, frames, base - delay_);
  Shape(mono, frames);
  silent_ = !sounding_ && carry_ == 0.0 && highPassIn_ == 0.0 && highPassOut_ == 0.0 &&
            lowZ1_ == 0.0 && lowZ2_ == 0.0 &&
            timeline_.NextStartAfter(base - delay_ + length) == ToneTimeline::kNever;
}

// The device asks for sound ahead of time, but the timeline is only complete
// up to the program's emulated now: a tone queued now starts now. So the
// timeline is played just far enough behind for every buffer to lie in the
// past. The delay grows at once when a buffer would reach beyond now (in a
// silence that costs nothing; inside a tone it stretches the tone a little)
// and shrinks only while nothing is queued, where skipping changes nothing.
void ToneRenderer::AdjustDelay(double base, double length) {
  if (started_ && std::fabs(base - expectedBase_) > kJumpMicros) {
    // The device's clock was anchored again or the mapping to emulated time
    // moved: carry on where we were rather than cut or repeat a tone.
    delay_ = std::clamp(delay_ + (base - expectedBase_), 0.0, kMaxDelayMicros);
  }
  started_ = true;
  expectedBase_ = base + length;

  const double needed = base + length - CountedNow();
  if (needed > delay_) {
    delay_ = std::min(needed + margin_, kMaxDelayMicros);
    return;
  }
  const double wanted = std::max(needed + margin_, 0.0);
  if (wanted >= delay_) return;
  const double from = base - delay_;
  const double to = std::min(base - wanted, timeline_.NextStartAfter(from));
  if (to > from) delay_ = base - to;
}

// A lead that comes and goes in long bursts would pull the delay down in a
// silence and stretch the next tone when it has gone again; counted only up
// to its usual size it keeps the delay where short naps would.
double ToneRenderer::CountedNow() const {
  const auto now = static_cast<double>(clock_.Now());
  if (leadClock_ == nullptr) return now;
  const auto real = static_cast<double>(clock_.FromPlatform(leadClock_->MonotonicMicros()));
  return std::min(now, real + lead_);
}

void ToneRenderer::Synthesize(float* out, int frames, double firstTime) {
  int i = 0;
  while (i < frames) {
    const ToneTimeline::Span span = timeline_.At(firstTime + i * sampleMicros_ + kBoundaryMicros);
    int end = frames;
    if (span.until != ToneTimeline::kNever) {
      const double boundary = std::ceil((span.until - kBoundaryMicros - firstTime) / sampleMicros_);
      end = static_cast<int>(
          std::clamp(boundary, static_cast<double>(i + 1), static_cast<double>(frames)));
    }
    if (span.divisor == 0) {
      Silence(out + i, end - i);
    } else {
      Tone(out + i, end - i, kTimerHz / static_cast<double>(span.divisor) * sampleMicros_ * 1e-6);
    }
    i = end;
  }
}

// A square wave with two-point polynomial band-limited steps: each edge
// inside a sample interval is spread over the samples on either side of it,
// which removes the aliases that make high tones whistle. The phase carries
// on from tone to tone, so back-to-back tones join without a click; a tone
// after a silence starts at the beginning of its cycle.
void ToneRenderer::Tone(float* out, int count, double increment) {
  if (!sounding_) phase_ = 0.0;
  sounding_ = true;
  for (int k = 0; k < count; ++k) {
    double value = (phase_ < 0.5 ? 1.0 : -1.0) + carry_;
    carry_ = 0.0;
    const double reach = phase_ + increment;
    double edge = phase_ < 0.5 ? 0.5 : 1.0;
    double step = phase_ < 0.5 ? -2.0 : 2.0;
    for (; edge <= reach; edge += 0.5, step = -step) {
      const double d = (edge - phase_) / increment;  // where in the interval
      value += step * (1.0 - d) * (1.0 - d) / 2.0;
      carry_ -= step * d * d / 2.0;
    }
    phase_ = reach - std::floor(reach);
    out[k] = static_cast<float>(kAmplitude * value);
  }
}

void ToneRenderer::Silence(float* out, int count) {
  sounding_ = false;
  std::fill(out, out + count, 0.0f);
  if (count > 0) {
    out[0] = static_cast<float>(kAmplitude * carry_);
    carry_ = 0.0;
  }
}

// A small speaker: no deep bass, no sharp treble. The tail after a tone dies
// away naturally and then settles on exact zero.
void ToneRenderer::Shape(float* samples, int frames) {
  for (int k = 0; k < frames; ++k) {
    const double x = samples[k];
    highPassOut_ = highPassCoefficient_ * (highPassOut_ + x - highPassIn_);
    highPassIn_ = x;
    const double h = highPassOut_;
    const double y = lowB0_ * h + lowZ1_;
    lowZ1_ = lowB1_ * h - lowA1_ * y + lowZ2_;
    lowZ2_ = lowB2_ * h - lowA2_ * y;
    if (x == 0.0 && std::fabs(h) < kSilenceFloor && std::fabs(lowZ1_) < kSilenceFloor &&
        std::fabs(lowZ2_) < kSilenceFloor) {
      highPassOut_ = lowZ1_ = lowZ2_ = 0.0;
      samples[k] = 0.0f;
      continue;
    }
    samples[k] = static_cast<float>(y);
  }
}

}  // namespace vextron
