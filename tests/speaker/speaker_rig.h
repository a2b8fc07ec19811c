// A speaker on the headless platform, with virtual time following emulated
// time exactly, and readers of the captured sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "services/machine_clock.h"
#include "services/speaker.h"

namespace vextron::testing {

constexpr double kRate = HeadlessPlatform::kSampleRate;

struct SpeakerRig {
  explicit SpeakerRig(bool audio = true) {
    platform.SetAudioAvailable(audio);
    clock.SetPlatformOffset(0);
    clock.SetPacer([this] { platform.WaitUntil(clock.ToPlatform(clock.Now())); });
    speaker = std::make_unique<Speaker>(clock, platform);
  }

  int64_t now() const { return clock.Now(); }
  // Lets everything queued play out, plus `extra` microseconds.
  void PlayOut(int64_t extra = 50'000) {
    clock.SpendUntil(std::max(speaker->QueueEndMicros(), clock.Now()) + extra);
  }
  const std::vector<float>& samples() const { return platform.samples(); }

  HeadlessPlatform platform;
  MachineClock clock;
  std::unique_ptr<Speaker> speaker;
};

// The first sample at or after emulated time `micros`.
inline int64_t SampleAt(double micros) {
  return static_cast<int64_t>(std::ceil(micros * kRate / 1e6 - 1e-9));
}

// Indexes where sound begins after exact silence.
inline std::vector<int64_t> Onsets(const std::vector<float>& s) {
  std::vector<int64_t> found;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != 0.0f && (i == 0 || s[i - 1] == 0.0f)) found.push_back(static_cast<int64_t>(i));
  }
  return found;
}

// Zero crossings of the waveform's edges (rising and falling), at sub-sample
// positions. A crossing counts only when the signal swings past +-level, so
// the small wiggles of a dying tail are not edges.
inline std::vector<double> Crossings(const std::vector<float>& s, int64_t from, int64_t to,
                                     bool rising, double level = 0.01) {
  std::vector<double> found;
  int side = 0;  // -1 below -level, +1 above +level
  to = std::min<int64_t>(to, static_cast<int64_t>(s.size()));
  for (int64_t i = std::max<int64_t>(from, 1); i < to; ++i) {
    const int now = s[i] > level ? 1 : s[i] < -level ? -1 : 0;
    if (now == 0) continue;
    if (side != 0 && now != side && (now > 0) == rising) {
      // The zero lies between the last sample on the old side and this one.
      int64_t j = i;
      while (j > from && (s[j - 1] > 0) == (s[i] > 0)) --j;
      const double a = s[j - 1], b = s[j];
      found.push_back(static_cast<double>(j - 1) + a / (a - b));
    }
    side = now;
  }
  return found;
}

inline std::vector<double> AllCrossings(const std::vector<float>& s, int64_t from, int64_t to) {
  std::vector<double> up = Crossings(s, from, to, true);
  const std::vector<double> down = Crossings(s, from, to, false);
  up.insert(up.end(), down.begin(), down.end());
  std::sort(up.begin(), up.end());
  return up;
}

// Frequency from the rising crossings within [from, to).
inline double MeasuredHz(const std::vector<float>& s, int64_t from, int64_t to) {
  const std::vector<double> up = Crossings(s, from, to, true);
  if (up.size() < 2) return 0.0;
  return static_cast<double>(up.size() - 1) * kRate / (up.back() - up.front());
}

// The frequency the timer really gives for a requested one.
inline double TimerHz(int frequency) { return 1193180.0 / (1193180 / frequency); }

}  // namespace vextron::testing
