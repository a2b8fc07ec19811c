// The rendered sound itself: pitch as the timer gives it, level, and the
// absence of aliases on high tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/speaker/speaker_rig.h"

namespace vextron {
namespace {

using testing::SampleAt;
using testing::SpeakerRig;

constexpr int64_t kCost = 150;

class TonePitch : public ::testing::TestWithParam<int> {};

TEST_P(TonePitch, IsTheTimersFrequency) {
  const int frequency = GetParam();
  SpeakerRig rig;
  rig.speaker->PlayTone(frequency, 20);
  rig.PlayOut();
  const int64_t from = SampleAt(kCost + 30'000);
  const int64_t to = SampleAt(kCost + 20 * kTickMicros - 10'000);
  const double expected = testing::TimerHz(frequency);
  EXPECT_NEAR(testing::MeasuredHz(rig.samples(), from, to), expected, expected * 1e-4);
}

// 10000 Hz comes out as 10026.7 Hz: the divisor is a whole number.
INSTANTIATE_TEST_SUITE_P(Frequencies, TonePitch,
                         ::testing::Values(37, 100, 392, 440, 1000, 3000, 10000));

// Power of one frequency in a Hann-windowed stretch (Goertzel).
double Power(const std::vector<float>& s, int64_t from, int64_t to, double hz) {
  const double w = 2.0 * std::numbers::pi * hz / testing::kRate;
  const double coefficient = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  const double n = static_cast<double>(to - from);
  for (int64_t i = from; i < to; ++i) {
    const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i - from) / n);
    const double s0 = s[i] * window + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// A 3005 Hz square's 15th and 17th harmonics fold back to 2918 and 3093 Hz,
// right beside the tone: a whistle a plain square wave would make.
TEST(ToneSound, HighToneHasNoAudibleAliases) {
  SpeakerRig rig;
  rig.speaker->PlayTone(3000, 12);
  rig.PlayOut();
  const auto& s = rig.samples();
  const int64_t from = SampleAt(kCost + 50'000);
  const int64_t to = from + 24'000;
  const double hz = testing::TimerHz(3000);
  const double tone = Power(s, from, to, hz);
  for (int harmonic : {15, 17}) {
    const double alias = std::fabs(testing::kRate - harmonic * hz);
    EXPECT_LT(10.0 * std::log10(Power(s, from, to, alias) / tone), -45.0) << harmonic;
  }
  // The third harmonic is the square's own: -9.5 dB, less the speaker's treble roll-off.
  EXPECT_GT(10.0 * std::log10(Power(s, from, to, 3 * hz) / tone), -30.0);
}

TEST(ToneSound, PeaksNearAQuarterOfFullScale) {
  SpeakerRig rig;
  rig.speaker->PlayTone(1000, 10);
  rig.PlayOut();
  const auto& s = rig.samples();
  const auto [low, high] = std::minmax_element(s.begin(), s.end());
  EXPECT_GT(*high, 0.2f);
  EXPECT_LT(*high, 0.4f);
  EXPECT_LT(*low, -0.2f);
  EXPECT_GT(*low, -0.4f);
}

}  // namespace
}  // namespace vextron
