// PlayTone: the waiting rule, stops, the duration rules, and what the
// captured samples show of back-to-back tones.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "services/errors.h"
#include "tests/speaker/speaker_rig.h"

namespace vextron {
namespace {

using testing::AllCrossings;
using testing::SampleAt;
using testing::SpeakerRig;

constexpr int64_t kCost = 150;  // one PlayTone

// The clock after a wait is expected rounded down, the queue's end rounded up; slice ends need not
// fall on whole microseconds.
int64_t Floor(double micros) { return static_cast<int64_t>(std::floor(micros)); }
int64_t Ceil(double micros) { return static_cast<int64_t>(std::ceil(micros)); }

TEST(PlayTone, SecondOfTwoOneTickTonesReturnsOneTickLaterWithNoGap) {
  SpeakerRig two;
  two.speaker->PlayTone(440, 1);
  const int64_t first = two.now();
  EXPECT_EQ(first, kCost);  // returns while its tone sounds
  two.speaker->PlayTone(440, 1);
  const int64_t second = two.now();
  // The second call's own cost does not show: it is absorbed in the wait for the first tone to
  // end.
  EXPECT_EQ(second, Floor(kCost + kTickMicros));
  EXPECT_EQ(two.speaker->QueueEndMicros(), Ceil(kCost + 2 * kTickMicros));
  two.PlayOut();

  // Heard as one unbroken two-tick tone.
  SpeakerRig one;
  one.speaker->PlayTone(440, 2);
  one.PlayOut();
  // Both rigs play 50 ms past the same queue end, so the captures must match in length before
  // their samples can be compared.
  ASSERT_EQ(two.samples().size(), one.samples().size());
  EXPECT_EQ(two.samples(), one.samples());
  EXPECT_EQ(testing::Onsets(two.samples()), std::vector<int64_t>{SampleAt(kCost)});
}

// A tone that follows another carries on from the phase where the first
// stopped: the first edge of the second comes where that phase says.
struct PhaseCase {
  int first, second;
};
// Names the case in test output.
void PrintTo(const PhaseCase& c, std::ostream* os) {
  *os << c.first << " then " << c.second << " Hz";
}
class PhaseAtAChange : public ::testing::TestWithParam<PhaseCase> {};

// Predicts where the second tone's first edge falls from the phase reached at the change, then
// looks for an edge there, for the next one half a cycle later, and for none too early.
TEST_P(PhaseAtAChange, SecondToneContinuesTheFirstOnesCycle) {
  const PhaseCase c = GetParam();
  SpeakerRig rig;
  rig.speaker->PlayTone(c.first, 1);
  rig.speaker->PlayTone(c.second, 1);
  rig.PlayOut();
  const auto& s = rig.samples();
  const int64_t a = SampleAt(kCost);
  const int64_t b = SampleAt(kCost + kTickMicros);
  // Cycles per sample, at the pitch the timer really gives rather than the one requested.
  const double incA = testing::TimerHz(c.first) / testing::kRate;
  const double incB = testing::TimerHz(c.second) / testing::kRate;

  // The filters delay every edge alike: learn the delay from the first tone.
  const std::vector<double> edgesA = AllCrossings(s, a, b - 8);
  ASSERT_GT(edgesA.size(), 10u);
  double delay = 0.0;
  for (double edge : edgesA) {
    // Counted in half cycles from the start, an undelayed edge falls on a whole number. A value of
    // 3.02 therefore means a delay of 0.02 half cycles, turned into samples below. This works only
    // while the delay stays under a quarter of a cycle.
    const double half = (edge - a) * incA * 2.0;
    delay += (half - std::round(half)) / (2.0 * incA);
  }
  delay /= static_cast<double>(edgesA.size());

  const double phase = std::fmod((b - a) * incA, 1.0);
  // If the change fell within a tenth of a cycle of an edge, a tone restarting its cycle would
  // look much like one carrying on, so such a pair is refused.
  ASSERT_GT(std::fabs(phase - std::round(phase * 2.0) / 2.0), 0.1) << "case shows nothing";
  // Edges lie at phases 0.5 and 1.0: from 0.3 the next is 0.5, from 0.7 it is 1.0. The rest of the
  // way is covered at the second tone's pitch.
  const double next = (std::floor(phase * 2.0) + 1.0) / 2.0;
  const double expected = b + (next - phase) / incB + delay;
  const std::vector<double> edgesB = AllCrossings(s, b - 4, b + Ceil(1.5 / incB));
  auto nearest = [&](double wanted) {
    // With no edges found this far-off value is returned, and the comparison fails.
    double best = -1e9;
    for (double edge : edgesB) {
      if (std::fabs(edge - wanted) < std::fabs(best - wanted)) best = edge;
    }
    return best;
  };
  EXPECT_NEAR(nearest(expected), expected, 2.0);
  EXPECT_NEAR(nearest(expected + 0.5 / incB), expected + 0.5 / incB, 2.0);
  for (double edge : edgesB) {
    EXPECT_FALSE(edge > b + delay + 2.0 && edge < expected - 2.0) << "extra edge at " << edge;
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PhaseAtAChange,
                         ::testing::Values(PhaseCase{440, 660}, PhaseCase{523, 300},
                                           PhaseCase{587, 1200}, PhaseCase{262, 392}));

struct StopCase {
  double ticks;
  bool stops;
};
// Names the case in test output.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.ticks << " ticks"; }
class ShortDuration : public ::testing::TestWithParam<StopCase> {};

// The long tone is still sounding when the short one is requested, so the two outcomes differ in
// time: a stop returns after its own cost, while a real tone first waits for the long one to end.
TEST_P(ShortDuration, BelowHalfASliceSilencesTheToneAtOnce) {
  const StopCase c = GetParam();
  SpeakerRig rig;
  rig.speaker->PlayTone(440, 100);
  rig.clock.Spend(100'000);
  rig.speaker->PlayTone(660, c.ticks);
  const int64_t after = rig.now();
  const double longEnd = kCost + 100 * kTickMicros;
  if (!c.stops) {
    EXPECT_EQ(after, Floor(longEnd));  // waited for the long tone, then queued
    EXPECT_EQ(rig.speaker->QueueEndMicros(), Ceil(longEnd + kSliceMicros));
    return;
  }
  EXPECT_EQ(after, kCost + 100'000 + kCost);
  // An empty queue reports 0 as its end, not the time of the cut.
  EXPECT_EQ(rig.speaker->QueueEndMicros(), 0);
  rig.clock.Spend(100'000);
  const auto& s = rig.samples();
  const int64_t cut = SampleAt(after);
  EXPECT_GT(AllCrossings(s, cut - 200, cut).size(), 2u);  // it sounded until then
  EXPECT_TRUE(AllCrossings(s, cut + 4, static_cast<int64_t>(s.size())).empty());
  // After 25 ms the filters' tail must have reached exact zero, not just a low level.
  for (int64_t i = SampleAt(after + 25'000); i < static_cast<int64_t>(s.size()); ++i) {
    ASSERT_EQ(s[i], 0.0f) << "sample " << i;
  }
  // Nothing is left to wait for.
  rig.speaker->PlayTone(440, 1);
  EXPECT_EQ(rig.now(), after + 100'000 + kCost);
}

// A tick has 32 slices, so half a slice is 0.015625 tick. 0.0156 gives 0.4992 slices and stops the
// tone; 0.015625 gives exactly 0.5 and rounds up to one slice.
INSTANTIATE_TEST_SUITE_P(Durations, ShortDuration,
                         ::testing::Values(StopCase{0.0, true}, StopCase{0.01, true},
                                           StopCase{0.0156, true}, StopCase{0.015625, false}));

struct LengthCase {
  int frequency;
  double ticks;
  int slices;
};
// Names the case in test output.
void PrintTo(const LengthCase& c, std::ostream* os) {
  *os << c.frequency << " Hz for " << c.ticks << " ticks";
}
class ToneLength : public ::testing::TestWithParam<LengthCase> {};

// Runs with audio unavailable: the call's cost and the queue's end must come out the same without
// a device.
TEST_P(ToneLength, TicksBecomeRoundedSlicesUpToTheLimit) {
  const LengthCase c = GetParam();
  SpeakerRig rig(false);
  rig.speaker->PlayTone(c.frequency, c.ticks);
  EXPECT_EQ(rig.now(), kCost);
  EXPECT_EQ(rig.speaker->QueueEndMicros(), Ceil(kCost + c.slices * kSliceMicros));
}

INSTANTIATE_TEST_SUITE_P(Durations, ToneLength,
                         ::testing::Values(LengthCase{37, 1, 32}, LengthCase{32767, 0.1, 3},
                                           LengthCase{440, 0.016, 1}, LengthCase{440, 0.5, 16},
                                           LengthCase{440, 2047.98, 65535},
                                           LengthCase{440, 65535.99, 65535}));

struct BadTone {
  int frequency;
  double ticks;
};
// Names the case in test output.
void PrintTo(const BadTone& c, std::ostream* os) {
  *os << c.frequency << " Hz for " << c.ticks << " ticks";
}
class ToneOutOfRange : public ::testing::TestWithParam<BadTone> {};

TEST_P(ToneOutOfRange, IsAnIllegalFunctionCall) {
  SpeakerRig rig;
  // Queued first so that the last check can show a refused call leaves waiting tones alone.
  rig.speaker->PlayTone(440, 1);
  try {
    rig.speaker->PlayTone(GetParam().frequency, GetParam().ticks);
    FAIL() << "accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
  }
  EXPECT_EQ(rig.speaker->QueueEndMicros(), Ceil(kCost + kTickMicros));  // queue untouched
}

// The nearest values on the wrong side of the accepted 37 to 32767 Hz, and durations outside the
// range. NaN compares false with every bound, so a test for too low or too high alone would let it
// through.
INSTANTIATE_TEST_SUITE_P(Arguments, ToneOutOfRange,
                         ::testing::Values(BadTone{36, 1}, BadTone{32768, 1}, BadTone{-440, 1},
                                           BadTone{440, -0.5}, BadTone{440, 65536},
                                           BadTone{440, std::numeric_limits<double>::quiet_NaN()}));

// The rising warning: fifty tones of 0.1 tick, each heard for its 3 slices.
TEST(PlayTone, FiftyShortTonesTakeFiftyTimesThreeSlices) {
  SpeakerRig rig;
  for (int i = 0; i < 50; ++i) {
    rig.speaker->PlayTone(1000 + 100 * i, 0.1);
    // Call i returns when tone i - 1 ends, 3 * i slices after the first tone began; only the first
    // call shows its own cost.
    ASSERT_EQ(rig.now(), i == 0 ? kCost : Floor(kCost + 3 * i * kSliceMicros)) << "tone " << i;
  }
  rig.PlayOut();
  const auto& s = rig.samples();
  EXPECT_EQ(testing::Onsets(s), std::vector<int64_t>{SampleAt(kCost)});
  for (int i = 0; i < 50; ++i) {
    const int64_t from = SampleAt(kCost + 3 * i * kSliceMicros);
    const int64_t to = SampleAt(kCost + 3 * (i + 1) * kSliceMicros);
    // Two edges per cycle over the tone's stretch. The tolerance covers a stretch that begins or
    // ends partway through a cycle, and edges the filters delay past its end.
    const double edges = 2.0 * testing::TimerHz(1000 + 100 * i) * (to - from) / testing::kRate;
    EXPECT_NEAR(static_cast<double>(AllCrossings(s, from, to).size()), edges, 2.0) << "tone " << i;
  }
  const int64_t end = SampleAt(kCost + 150 * kSliceMicros);
  EXPECT_TRUE(AllCrossings(s, end + 4, static_cast<int64_t>(s.size())).empty());
}

}  // namespace
}  // namespace vextron
