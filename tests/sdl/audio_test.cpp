// The audio time line and the audio device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/audio_timeline.h"
#include "tests/sdl/sdl_session.h"

namespace vextron {
namespace {

TEST(AudioTimeline, AnchorsOnceThenAdvancesByTheSamplesDelivered) {
  AudioTimeline line(48000, 10'000.0);
  EXPECT_DOUBLE_EQ(line.Next(1'000'000, 240), 1'010'000.0);
  // Callbacks come early, late and in bursts; the line does not care.
  const int64_t jitteredNow[] = {1'001'000, 1'015'000, 1'015'100, 1'012'000, 1'035'000};
  double expected = 1'010'000.0;
  for (int64_t now : jitteredNow) {
    expected += 5000.0;
    EXPECT_DOUBLE_EQ(line.Next(now, 240), expected);
  }
  EXPECT_EQ(line.anchors(), 1);
}

TEST(AudioTimeline, ReanchorsWhenItStraysTooFarFromRealTime) {
  struct Case {
    int64_t secondCallAt;
    bool reanchored;
  };
  // The second buffer is due at 5 ms; it may be up to 20 ms off either way.
  for (const Case& c : std::vector<Case>{{5'000, false},
                                         {24'999, false},
                                         {25'001, true},
                                         {-14'999, false},
                                         {-15'001, true},
                                         {500'000, true}}) {
    SCOPED_TRACE(c.secondCallAt);
    AudioTimeline line(48000, 2'000.0);
    line.Next(0, 240);
    const double second = line.Next(c.secondCallAt, 240);
    EXPECT_DOUBLE_EQ(second, c.reanchored ? c.secondCallAt + 2'000.0 : 7'000.0);
    EXPECT_EQ(line.anchors(), c.reanchored ? 2 : 1);
    // After a new anchor the line runs on from it.
    EXPECT_DOUBLE_EQ(line.Next(c.secondCallAt + 5'000, 240), second + 5'000.0);
  }
}

TEST(AudioTimeline, NoRoundingBuildsUpOverAnHour) {
  // 256 frames are 5333.33 microseconds: not a whole number.
  AudioTimeline line(48000, 0.0);
  const int calls = 48000 * 3600 / 256;
  double first = 0.0;
  for (int i = 0; i < calls; ++i) {
    const int64_t now = static_cast<int64_t>(i) * 256 * 1'000'000 / 48000;
    first = line.Next(now, 256);
  }
  EXPECT_NEAR(first, (calls - 1) * 256.0 * 1e6 / 48000.0, 1e-3);
  EXPECT_EQ(line.anchors(), 1);
}

// Records what the device asked for.
class RecordingSource : public AudioSource {
 public:
  void Render(float* mono, int frames, double firstSampleMicros) override {
    for (int i = 0; i < frames; ++i) mono[i] = 0.25f;
    std::lock_guard lock(mutex);
    calls.push_back({frames, firstSampleMicros});
    arrived.notify_all();
  }
  struct Call {
    int frames;
    double firstSampleMicros;
  };
  bool WaitForCalls(size_t count) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return calls.size() >= count; });
  }
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<Call> calls;
};

TEST(SdlAudio, TheDeviceRendersSmallBuffersOnASmoothTimeLine) {
  testing::SdlSession sdl;
  ASSERT_TRUE(sdl.library.audio());
  RecordingSource source;
  const int64_t before = sdl.platform.MonotonicMicros();
  ASSERT_TRUE(sdl.platform.StartAudio(&source));
  EXPECT_EQ(sdl.platform.AudioSampleRate(), 48000);
  ASSERT_TRUE(source.WaitForCalls(20));
  sdl.platform.StopAudio();
  std::vector<RecordingSource::Call> calls;
  {
    std::lock_guard lock(source.mutex);
    calls = source.calls;
  }
  EXPECT_GT(calls.front().firstSampleMicros, static_cast<double>(before));
  int exactSteps = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_GE(calls[i].frames, 128);
    EXPECT_LE(calls[i].frames, 256);
    if (i == 0) continue;
    EXPECT_GT(calls[i].firstSampleMicros, calls[i - 1].firstSampleMicros);
    if (calls[i].firstSampleMicros - calls[i - 1].firstSampleMicros ==
        calls[i - 1].frames * 1e6 / 48000) {
      ++exactSteps;
    }
  }
  // Only a stall of the machine running the test may re-anchor the line.
  EXPECT_GE(exactSteps, static_cast<int>(calls.size()) / 2);
  // Closed: the source is called no more.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::lock_guard lock(source.mutex);
  EXPECT_EQ(source.calls.size(), calls.size());
}

// Renders exact silence unless told to sound.
class QuietSource : public RecordingSource {
 public:
  void Render(float* mono, int frames, double firstSampleMicros) override {
    RecordingSource::Render(mono, frames, firstSampleMicros);
    for (int i = 0; i < frames; ++i) mono[i] = sounding ? 0.25f : 0.0f;
  }
  bool Silent() const override { return !sounding; }
  size_t Calls() {
    std::lock_guard lock(mutex);
    return calls.size();
  }
  std::atomic<bool> sounding{false};
};

bool WaitForRest(SdlPlatform& platform, bool resting) {
  for (int i = 0; i < 10'000; ++i) {
    if (platform.AudioResting() == resting) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(SdlAudio, RestsThroughSilenceAndSoundsAgainWhenSomethingIsQueued) {
  testing::SdlSession sdl;
  ASSERT_TRUE(sdl.library.audio());
  QuietSource source;
  ASSERT_TRUE(sdl.platform.StartAudio(&source));
  // Resting needs neither the main thread's pump nor the program's.
  ASSERT_TRUE(WaitForRest(sdl.platform, true));
  for (int round = 0; round < 3; ++round) {
    const size_t before = source.Calls();
    source.sounding = true;
    sdl.platform.SoundQueued();
    EXPECT_FALSE(sdl.platform.AudioResting());
    ASSERT_TRUE(source.WaitForCalls(before + 40));  // 200 ms: sounding keeps it awake
    EXPECT_FALSE(sdl.platform.AudioResting());
    source.sounding = false;
    ASSERT_TRUE(WaitForRest(sdl.platform, true));
  }
  sdl.platform.StopAudio();
}

// Tones queued from several threads while the device rests, wakes, stops
// and starts again: every call returns, and a stopped device calls nothing.
TEST(SdlAudio, StartStopAndQueueingFromManyThreadsAgree) {
  testing::SdlSession sdl;
  ASSERT_TRUE(sdl.library.audio());
  QuietSource source;
  ASSERT_TRUE(sdl.platform.StartAudio(&source));
  std::atomic<bool> done{false};
  std::vector<std::thread> queuers;
  for (int t = 0; t < 3; ++t) {
    queuers.emplace_back([&, t] {
      while (!done) {
        sdl.platform.SoundQueued();
        std::this_thread::sleep_for(std::chrono::microseconds(700 * (t + 1)));
      }
    });
  }
  for (int round = 0; round < 20; ++round) {
    sdl.platform.StopAudio();
    ASSERT_TRUE(sdl.platform.StartAudio(&source));
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 4 * 30));
  }
  done = true;
  for (std::thread& queuer : queuers) queuer.join();
  sdl.platform.StopAudio();
  const size_t stopped = source.Calls();
  sdl.platform.SoundQueued();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(source.Calls(), stopped);
  EXPECT_FALSE(sdl.platform.AudioResting());
}

TEST(SdlAudio, NoDeviceIsNoError) {
  testing::SdlSession sdl("no-such-audio-driver");
  EXPECT_FALSE(sdl.library.audio());
  RecordingSource source;
  EXPECT_FALSE(sdl.platform.StartAudio(&source));
  sdl.platform.StopAudio();
  EXPECT_TRUE(source.calls.empty());
}

}  // namespace
}  // namespace vextron
