// PlayTune: the music macro's lengths, articulation, state and errors, and
// the worked tunes as the samples and the emulated clock show them.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "services/errors.h"
#include "tests/speaker/speaker_rig.h"

namespace vextron {
namespace {

using testing::AllCrossings;
using testing::SampleAt;
using testing::SpeakerRig;

constexpr int64_t kElement = 200;  // the cost of one note or pause

int64_t Floor(double micros) { return static_cast<int64_t>(std::floor(micros)); }
int64_t Ceil(double micros) { return static_cast<int64_t>(std::ceil(micros)); }
double Slices(double n) { return n * kSliceMicros; }

// One note as heard: it starts `start` slices after the tune's first element,
// sounds for `sounding` slices at `hz` and is then silent until the next.
struct HeardNote {
  int start, sounding;
  double hz;
};

void ExpectHeard(const std::vector<float>& s, double origin, const HeardNote& note,
                 int64_t nextOnset) {
  const int64_t from = SampleAt(origin + Slices(note.start));
  const int64_t end = SampleAt(origin + Slices(note.start + note.sounding));
  EXPECT_NEAR(testing::MeasuredHz(s, from + 480, end - 48), note.hz, note.hz * 1e-3);
  // Its edges run up to the end of the sounding part and stop there.
  const std::vector<double> edges = AllCrossings(s, from, static_cast<int64_t>(s.size()));
  ASSERT_FALSE(edges.empty());
  double last = edges.front();
  for (double edge : edges) {
    if (edge < static_cast<double>(nextOnset - 2)) last = edge;
  }
  EXPECT_LE(last, static_cast<double>(end + 4));
  EXPECT_GE(last, static_cast<double>(end) - testing::kRate / note.hz / 2 - 4);
  // Then true silence once the speaker's short tail has died.
  for (int64_t i = end + SampleAt(25'000); i < nextOnset; ++i) ASSERT_EQ(s[i], 0.0f) << i;
}

class WorkedExample : public ::testing::TestWithParam<bool> {};

TEST_P(WorkedExample, StaccatoNotesAtTempo120) {
  SpeakerRig rig(GetParam());
  rig.speaker->PlayTune("L6MST120O2EE16A1");
  const double origin = kElement;  // the first note starts after its own cost
  // Returns as the last silence (291 slices) begins.
  EXPECT_EQ(rig.now(), Floor(origin + Slices(145 + 48 + 54 + 18 + 873)));
  EXPECT_EQ(rig.speaker->QueueEndMicros(), Ceil(origin + Slices(1429)));
  rig.PlayOut();
  const auto& s = rig.samples();
  if (!GetParam()) {
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(rig.speaker->audible());
    return;
  }
  const HeardNote notes[] = {{0, 145, testing::TimerHz(330)},
                             {193, 54, testing::TimerHz(330)},
                             {265, 873, testing::TimerHz(440)}};
  std::vector<int64_t> expected;
  for (const HeardNote& note : notes) expected.push_back(SampleAt(origin + Slices(note.start)));
  ASSERT_EQ(testing::Onsets(s), expected);
  for (int i = 0; i < 3; ++i) {
    ExpectHeard(s, origin, notes[i], i < 2 ? expected[i + 1] : static_cast<int64_t>(s.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(AudioDevice, WorkedExample, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Present" : "Absent"; });

TEST(PlayTune, ChampionTuneOpensWithAWholeG) {
  SpeakerRig rig;
  rig.speaker->PlayTune("L8MST200O2G1F#4G4A2E1D1C1O1B4O2C4D2O1A1B1O2C#4D4E2A1D1O3C2C2C4O2B2A4G1");
  rig.PlayOut();
  const auto& s = rig.samples();
  const std::vector<int64_t> onsets = testing::Onsets(s);
  ASSERT_EQ(onsets.size(), 23u);  // every note ends in a silence
  const double origin = kElement;
  EXPECT_EQ(onsets[0], SampleAt(origin));
  EXPECT_EQ(onsets[1], SampleAt(origin + Slices(523 + 174)));  // the split drops a slice
  ExpectHeard(s, origin, {0, 523, testing::TimerHz(392)}, onsets[1]);
  // The thirteenth note, a quarter: C sharp of octave 2.
  EXPECT_EQ(onsets[12], SampleAt(origin + Slices(5570)));
  EXPECT_EQ(onsets[13], SampleAt(origin + Slices(5570 + 130 + 43)));
  ExpectHeard(s, origin, {5570, 130, testing::TimerHz(277)}, onsets[13]);
}

// The time a tune takes, in slices from the start of its first element: when
// the call returns and when its last element ends.
struct TimingCase {
  const char* before;  // played first, for the state it leaves
  const char* tune;
  int returns, ends;
};
// Names the case in test output.
void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << '"' << c.before << "\" then \"" << c.tune << '"';
}
class TuneTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TuneTiming, LengthsArticulationAndState) {
  const TimingCase c = GetParam();
  SpeakerRig rig(false);
  rig.speaker->PlayTune(c.before);
  const double origin = static_cast<double>(rig.now()) + kElement;
  rig.speaker->PlayTune(c.tune);
  EXPECT_EQ(rig.now(), Floor(origin + Slices(c.returns)));
  EXPECT_EQ(rig.speaker->QueueEndMicros(), Ceil(origin + Slices(c.ends)));
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneTiming,
    ::testing::Values(TimingCase{"", "C", 254, 290},        // normal: 7/8 and 1/8 of 291
                      TimingCase{"", "MSC", 218, 290},      // staccato: 3/4 and 1/4
                      TimingCase{"", "MLC", 0, 291},        // legato: one element
                      TimingCase{"", "C4.", 381, 435},      // a dot: 291 * 3 / 2
                      TimingCase{"", "C4..", 572, 653},     // two: 436 * 3 / 2
                      TimingCase{"", "P4.", 0, 436},        // pauses are not split
                      TimingCase{"", "CP8", 290, 435},      // a pause waits like a note
                      TimingCase{"", "C64", 15, 17},        // 18 slices
                      TimingCase{"", "MST255C64", 6, 8},    // the shortest note
                      TimingCase{"", "T32C", 955, 1091},    // the slowest tempo
                      TimingCase{"", "L16C", 63, 72},       // default length
                      TimingCase{"", "MLL2CC", 582, 1164},  // legato notes back to back
                      TimingCase{"T200", "C", 152, 173},    // the tempo stays set
                      TimingCase{"MSL8", "C", 108, 144},    // so do articulation and length
                      TimingCase{"MSMN", "C", 254, 290},    // and the last one wins
                      // dots stop at the longest element, 65535 slices
                      TimingCase{"", "MLT32L1C.......", 0, 65535},
                      TimingCase{"", "T32P1........................................", 0, 65535}));

// Spellings that must give the same sound, sample for sample.
struct SameSound {
  const char* a;
  const char* b;
};
// Names the case in test output.
void PrintTo(const SameSound& c, std::ostream* os) {
  *os << '"' << c.a << "\" as \"" << c.b << '"';
}
class Spelling : public ::testing::TestWithParam<SameSound> {};

TEST_P(Spelling, SoundsTheSame) {
  SpeakerRig first;
  SpeakerRig second;
  first.speaker->PlayTune(GetParam().a);
  second.speaker->PlayTune(GetParam().b);
  EXPECT_EQ(first.now(), second.now());
  first.PlayOut();
  second.PlayOut();
  EXPECT_FALSE(first.samples().empty());
  EXPECT_EQ(first.samples(), second.samples());
}

INSTANTIATE_TEST_SUITE_P(Tunes, Spelling,
                         ::testing::Values(SameSound{"L6MST120O2EE16A1", "l6 ms;t120 o2 e e16 a1"},
                                           SameSound{"O2C#4", "O2C+4"}, SameSound{"O2C#4", "O2D-4"},
                                           SameSound{"O3G#", "O3A-"}, SameSound{"EE-E", "ED#E"},
                                           SameSound{"C", "T120L4MNO4MFC4"}, SameSound{"L8C", "C8"},
                                           SameSound{"P8.C", "L8P8.L4C"}));

// Notes of each octave, from the samples.
struct NoteCase {
  const char* tune;
  int hz;
};
// Names the case in test output.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << '"' << c.tune << '"'; }
class NotePitch : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NotePitch, OctaveSixDividedAndRoundedHalvesUp) {
  SpeakerRig rig;
  rig.speaker->PlayTune(std::string("MLT120L1") + GetParam().tune);
  rig.PlayOut();
  const int64_t from = SampleAt(kElement + 20'000);
  const int64_t to = SampleAt(kElement + Slices(1164) - 20'000);
  const double expected = testing::TimerHz(GetParam().hz);
  EXPECT_NEAR(testing::MeasuredHz(rig.samples(), from, to), expected, expected * 2e-4);
}

INSTANTIATE_TEST_SUITE_P(Octaves, NotePitch,
                         ::testing::Values(NoteCase{"O0C", 65}, NoteCase{"O0B", 123},
                                           NoteCase{"O1B", 247}, NoteCase{"O2C", 262},
                                           NoteCase{"O2A", 440}, NoteCase{"O3D-", 554},
                                           NoteCase{"O4D#", 1245}, NoteCase{"O5C#", 2218},
                                           NoteCase{"O6B", 7902}, NoteCase{"A", 1760}));

TEST(PlayTune, BackgroundQueuesWithoutWaiting) {
  SpeakerRig rig(false);
  rig.speaker->PlayTune("MBCCCC");
  EXPECT_EQ(rig.now(), 4 * kElement);
  EXPECT_EQ(rig.speaker->QueueEndMicros(), Ceil(kElement + Slices(4 * 290)));
  rig.speaker->PlayTune("MFC");  // the foreground waits for all four
  EXPECT_EQ(rig.now(), Floor(kElement + Slices(4 * 290 + 254)));
}

struct BadTune {
  const char* tune;
  bool playsFirst;  // a valid note before the fault is already queued
};
// Names the case in test output.
void PrintTo(const BadTune& c, std::ostream* os) { *os << '"' << c.tune << '"'; }
class TuneError : public ::testing::TestWithParam<BadTune> {};

TEST_P(TuneError, IsAnIllegalFunctionCall) {
  SpeakerRig rig(false);
  try {
    rig.speaker->PlayTune(GetParam().tune);
    FAIL() << "accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
  }
  EXPECT_EQ(rig.speaker->QueueEndMicros() > 0, GetParam().playsFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Tunes, TuneError,
    ::testing::Values(
        BadTune{"X", false}, BadTune{"CX", true}, BadTune{"H", false}, BadTune{"O", false},
        BadTune{"O7", false}, BadTune{"O-1", false}, BadTune{"O+", false}, BadTune{"L", false},
        BadTune{"L0", false}, BadTune{"L65", false}, BadTune{"T", false}, BadTune{"T31", false},
        BadTune{"T256", false}, BadTune{"P", false}, BadTune{"P0", false}, BadTune{"P65", false},
        BadTune{"C0", false}, BadTune{"C65", false}, BadTune{"C#-", false}, BadTune{"B#", false},
        BadTune{"C-", false}, BadTune{"E#", false}, BadTune{"F-", false}, BadTune{"E+", false},
        BadTune{"M", false}, BadTune{"MX", false}, BadTune{"C4,", true}, BadTune{"O2A4O9", true}));

TEST(PlayTune, TempoLimits) {
  SpeakerRig rig(false);
  EXPECT_THROW(rig.speaker->PlayTune("T31C"), RuntimeError);
  EXPECT_EQ(rig.speaker->QueueEndMicros(), 0);
  rig.speaker->PlayTune("T32C");
  EXPECT_GT(rig.speaker->QueueEndMicros(), 0);
}

}  // namespace
}  // namespace vextron
