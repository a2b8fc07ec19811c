// An audio device that asks for its buffers ahead of time, as a real one
// does: short tones must still sound for their whole length, back to back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/speaker.h"
#include "tests/speaker/speaker_rig.h"

namespace vextron {
namespace {

using testing::AllCrossings;
using testing::kRate;

// Virtual time; the source is asked for buffers of kFrames a fixed latency
// before they sound, while the program sleeps towards its target time.
class AheadPlatform : public Platform {
 public:
  explicit AheadPlatform(int64_t granularity = 2000, int64_t audioLead = 2000)
      : granularity_(granularity), audioLead_(audioLead) {}
  static constexpr int kFrames = 512;  // 10.7 ms
  static constexpr double kLatencyMicros = 2 * kFrames * 1e6 / kRate;

  int64_t MonotonicMicros() override { return now_; }
  void WaitUntil(int64_t micros) override {
    while (source_ != nullptr && BufferStart(next_) - kLatencyMicros <= micros) {
      now_ = std::max(now_, static_cast<int64_t>(BufferStart(next_) - kLatencyMicros));
      std::vector<float> buffer(kFrames);
      source_->Render(buffer.data(), kFrames, BufferStart(next_));
      samples.insert(samples.end(), buffer.begin(), buffer.end());
      ++next_;
    }
    now_ = std::max(now_, micros);
  }
  int64_t PacingGranularityMicros() const override { return granularity_; }
  int64_t AudioLeadMicros() const override { return audioLead_; }
  LocalTime LocalClock() override { return {}; }
  void PollEvents(std::vector<InputEvent>&) override {}
  void Present(const Frame&) override {}
  bool StartAudio(AudioSource* source) override {
    source_ = source;
    return true;
  }
  void StopAudio() override { source_ = nullptr; }
  JoystickSample SampleJoystick(int) override { return {}; }
  std::string ProgramDirectory() override { return "."; }
  void ReplaceProcess(const std::string&) override {}

  std::vector<float> samples;  // sample i sounds at i / kRate

 private:
  static double BufferStart(int64_t k) { return static_cast<double>(k) * kFrames * 1e6 / kRate; }
  int64_t granularity_;
  int64_t audioLead_;
  int64_t now_ = 0;
  AudioSource* source_ = nullptr;
  int64_t next_ = 0;
};

// The program sleeps at every step, or (burst > 0) runs that far ahead of
// real time before it sleeps until real time catches up, as the window's.
struct AheadRig {
  explicit AheadRig(int64_t burst = 0, int64_t audioLead = 2000)
      : platform(burst > 0 ? burst : 2000, audioLead) {
    clock.SetPlatformOffset(0);
    clock.SetPacer([this, burst] {
      const int64_t target = clock.ToPlatform(clock.Now());
      if (burst == 0 || target - platform.MonotonicMicros() >= burst) platform.WaitUntil(target);
    });
    speaker = std::make_unique<Speaker>(clock, platform);
  }
  AheadPlatform platform;
  MachineClock clock;
  std::unique_ptr<Speaker> speaker;
};

// Fifty tones of three slices each, queued at `from` after a silence.
void ExpectFiftyShortTonesBackToBack(const std::vector<float>& s, double from) {
  const std::vector<int64_t> onsets = testing::Onsets(s);
  ASSERT_EQ(onsets.size(), 1u);  // one unbroken run of fifty tones
  // Played behind the program by the device's lead and a few milliseconds.
  const double lag = onsets[0] - from * kRate / 1e6;
  EXPECT_GE(lag, 0.0);
  EXPECT_LT(lag, 3 * AheadPlatform::kFrames + 8e-3 * kRate);
  for (int i = 0; i < 50; ++i) {
    const int64_t from = onsets[0] + std::llround(3 * i * kSliceMicros * kRate / 1e6);
    const int64_t to = onsets[0] + std::llround(3 * (i + 1) * kSliceMicros * kRate / 1e6);
    const double edges = 2.0 * testing::TimerHz(1000 + 100 * i) * (to - from) / kRate;
    EXPECT_NEAR(static_cast<double>(AllCrossings(s, from, to).size()), edges, 2.5) << "tone " << i;
  }
  const int64_t end = onsets[0] + std::llround(150 * kSliceMicros * kRate / 1e6);
  EXPECT_TRUE(AllCrossings(s, end + 4, static_cast<int64_t>(s.size())).empty());
}

TEST(AheadDevice, ShortTonesKeepTheirLengthAndOrder) {
  AheadRig rig;
  rig.clock.Spend(300'000);  // the device has been running for a while
  for (int i = 0; i < 50; ++i) rig.speaker->PlayTone(1000 + 100 * i, 0.1);
  rig.clock.Spend(300'000);
  ExpectFiftyShortTonesBackToBack(rig.platform.samples, 300'000.0 + 150.0);
}

// A program that runs 16 ms ahead in bursts, its lead coming and going:
// the tones sound as soon and as long as with short naps.
TEST(AheadDevice, BurstsOfRunningAheadLeaveTheTonesAsTheyWere) {
  AheadRig rig(16'000);
  for (int i = 0; i < 3000; ++i) rig.clock.Spend(100);  // a program polling in silence
  const auto from = static_cast<double>(rig.clock.Now()) + 150.0;
  for (int i = 0; i < 50; ++i) rig.speaker->PlayTone(1000 + 100 * i, 0.1);
  for (int i = 0; i < 3000; ++i) rig.clock.Spend(100);
  ExpectFiftyShortTonesBackToBack(rig.platform.samples, from);
}

TEST(AheadDevice, ANoteSoundsForItsSlices) {
  AheadRig rig;
  rig.clock.Spend(300'000);
  rig.speaker->PlayTune("MST120L6O2E");  // 145 slices of 330 Hz
  rig.clock.Spend(500'000);
  const std::vector<float>& s = rig.platform.samples;
  const std::vector<int64_t> onsets = testing::Onsets(s);
  ASSERT_EQ(onsets.size(), 1u);
  const std::vector<double> edges = AllCrossings(s, onsets[0], static_cast<int64_t>(s.size()));
  ASSERT_FALSE(edges.empty());
  const double end = onsets[0] + 145 * kSliceMicros * kRate / 1e6;
  EXPECT_LE(edges.back(), end + 4);
  EXPECT_GE(edges.back(), end - kRate / testing::TimerHz(330) / 2 - 4);
}

}  // namespace
}  // namespace vextron
