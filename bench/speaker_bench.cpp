// The speaker through the SDL audio device with real-time pacing: how long
// the game's effects take on the wall clock against their emulated length,
// and how many samples each tone really gets in the stream against its
// slices. The first audio driver that opens a device is used (SDL_AUDIODRIVER
// chooses one), with the offscreen video driver unless SDL_VIDEODRIVER is set.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/forwarding_platform.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"
#include "services/runtime.h"

namespace vextron {
namespace {

constexpr double kRate = 48000.0;
constexpr double kLoud = 0.05;  // a sounding square never stays below this for long

// Passes everything to the real platform and keeps a copy of the stream.
class TappedPlatform : public ForwardingPlatform, private AudioSource {
 public:
  explicit TappedPlatform(Platform& inner) : ForwardingPlatform(inner) {
    stream_.resize(60 * 48000);
  }

  // The samples rendered so far.
  std::vector<float> Stream() const {
    return {stream_.begin(), stream_.begin() + static_cast<long>(written_.load())};
  }

  bool StartAudio(AudioSource* source) override {
    source_ = source;
    return inner().StartAudio(this);
  }

 private:
  void Render(float* mono, int frames, double firstSampleMicros) override {
    source_->Render(mono, frames, firstSampleMicros);
    const size_t at = written_.load(std::memory_order_relaxed);
    const size_t n = std::min(static_cast<size_t>(frames), stream_.size() - at);
    std::copy(mono, mono + n, stream_.begin() + static_cast<long>(at));
    written_.store(at + n, std::memory_order_release);
  }

  AudioSource* source_ = nullptr;
  std::vector<float> stream_;
  std::atomic<size_t> written_{0};
};

// A sound's shape in the stream: each run of sound after exact silence, from
// its first sample to its last loud one.
struct Run {
  int64_t begin, end;
};
std::vector<Run> Runs(const std::vector<float>& s) {
  std::vector<Run> runs;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0.0f || (i > 0 && s[i - 1] != 0.0f)) continue;
    size_t last = i;
    size_t j = i + 1;
    for (; j < s.size() && !(s[j] == 0.0f && s[j - 1] == 0.0f); ++j) {
      if (std::fabs(s[j]) >= kLoud) last = j;
    }
    runs.push_back({static_cast<int64_t>(i), static_cast<int64_t>(last) + 1});
    i = j;
  }
  return runs;
}

// Edges (sign changes past +-kLoud) within [from, to).
int Edges(const std::vector<float>& s, int64_t from, int64_t to) {
  int edges = 0, side = 0;
  for (int64_t i = std::max<int64_t>(from, 0); i < std::min<int64_t>(to, s.size()); ++i) {
    const int now = s[i] > kLoud ? 1 : s[i] < -kLoud ? -1 : 0;
    if (now != 0 && side != 0 && now != side) ++edges;
    if (now != 0) side = now;
  }
  return edges;
}

struct Tone {
  int hz;
  double ticks;
};

// What a piece should sound like: its tones back to back (a series), or its
// notes' sounding parts (a tune).
struct Piece {
  std::function<void(Runtime&)> play;
  std::vector<Tone> series;     // for a series of tones
  std::vector<int> noteSlices;  // for a tune: the sounding slices of each note
};

int64_t EmulatedLength(const Piece& piece) {
  HeadlessPlatform platform;
  Runtime runtime(platform);
  const int64_t start = runtime.clock().Now();
  piece.play(runtime);
  runtime.clock().SpendUntil(runtime.speaker().QueueEndMicros());
  return runtime.clock().Now() - start;
}

void Measure(benchmark::State& state, const Piece& piece) {
  static const bool environment = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    return true;
  }();
  (void)environment;
  const double ideal = static_cast<double>(EmulatedLength(piece));
  for (auto _ : state) {
    // The first driver of the list that opens an output device.
    std::vector<std::string> drivers = {"pipewire", "pulseaudio", "alsa", "disk", "dummy"};
    if (const char* wanted = getenv("SDL_AUDIODRIVER")) drivers = {wanted};
    std::unique_ptr<SdlLibrary> library;
    std::unique_ptr<SdlPlatform> sdl;
    std::unique_ptr<TappedPlatform> tapped;
    std::unique_ptr<Runtime> runtime;
    std::string driver;
    for (const std::string& candidate : drivers) {
      setenv("SDL_AUDIODRIVER", candidate.c_str(), 1);
      runtime.reset();
      tapped.reset();
      sdl.reset();
      library.reset();
      library = std::make_unique<SdlLibrary>();
      sdl = std::make_unique<SdlPlatform>(SdlPlatform::WindowOptions("BENCH", true));
      tapped = std::make_unique<TappedPlatform>(*sdl);
      runtime = std::make_unique<Runtime>(*tapped);
      if (runtime->speaker().audible()) {
        driver = candidate;
        break;
      }
    }
    if (driver.empty()) {
      state.SkipWithError("no audio driver opens a device");
      return;
    }
    state.SetLabel(driver);
    runtime->Wait(4000);  // the device settles
    MachineClock& clock = runtime->clock();
    const int64_t wallStart = tapped->MonotonicMicros();
    piece.play(*runtime);
    clock.SpendUntil(runtime->speaker().QueueEndMicros());
    tapped->WaitUntil(clock.ToPlatform(clock.Now()));
    const double wall = static_cast<double>(tapped->MonotonicMicros() - wallStart);
    runtime->Wait(8000);  // the stream plays out behind the program
    const std::vector<float> stream = tapped->Stream();
    runtime.reset();
    state.SetIterationTime(wall * 1e-6);

    const std::vector<Run> runs = Runs(stream);
    state.counters["wall_ms"] = wall / 1000.0;
    state.counters["ideal_ms"] = ideal / 1000.0;
    state.counters["wall_err_pct"] = 100.0 * (wall - ideal) / ideal;
    state.counters["runs"] = static_cast<double>(runs.size());

    double sounding = 0.0, idealSounding = 0.0;
    int tones = 0;
    if (!piece.series.empty()) {
      tones = static_cast<int>(piece.series.size());
      int heard = 0;
      if (!runs.empty()) {
        sounding = static_cast<double>(runs.front().end - runs.front().begin);
        double at = static_cast<double>(runs.front().begin);
        for (const Tone& tone : piece.series) {
          const double length = std::round(tone.ticks * 32.0) * kSliceMicros * kRate / 1e6;
          const double edges = 2.0 * (1193180.0 / (1193180 / tone.hz)) * length / kRate;
          const int found = Edges(stream, std::llround(at), std::llround(at + length));
          if (std::fabs(found - edges) <= 2.5) ++heard;
          idealSounding += length;
          at += length;
        }
      }
      state.counters["tones_heard"] = heard;
    } else {
      tones = static_cast<int>(piece.noteSlices.size());
      for (size_t i = 0; i < piece.noteSlices.size() && i < runs.size(); ++i) {
        sounding += static_cast<double>(runs[i].end - runs[i].begin);
      }
      for (int slices : piece.noteSlices) idealSounding += slices * kSliceMicros * kRate / 1e6;
    }
    state.counters["samples_per_tone"] = sounding / tones;
    state.counters["ideal_samples_per_tone"] = idealSounding / tones;
    state.counters["samples_err_pct"] = 100.0 * (sounding - idealSounding) / idealSounding;
  }
}

void BM_SpeakerWarningTones(benchmark::State& state) {
  Piece piece;
  for (int j = 1; j <= 50; ++j) piece.series.push_back({300 + 20 * j, 0.1});
  piece.play = [&piece](Runtime& runtime) {
    for (const Tone& tone : piece.series) runtime.speaker().PlayTone(tone.hz, tone.ticks);
  };
  Measure(state, piece);
}
BENCHMARK(BM_SpeakerWarningTones)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpeakerBurnOutSweep(benchmark::State& state) {
  Piece piece;
  for (int f = 700; f >= 250; f -= 5) piece.series.push_back({f, 500.0 / f});
  piece.play = [&piece](Runtime& runtime) {
    for (const Tone& tone : piece.series) runtime.speaker().PlayTone(tone.hz, tone.ticks);
  };
  Measure(state, piece);
}
BENCHMARK(BM_SpeakerBurnOutSweep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpeakerLevelCompleteTune(benchmark::State& state) {
  Piece piece;
  piece.play = [](Runtime& runtime) {
    runtime.speaker().PlayTune("L6MST120O2EE16A1");
    runtime.Wait(20000);
    runtime.speaker().PlayTune("L6MST120O2EE16A1");
    runtime.Wait(10000);
    runtime.speaker().PlayTune("L6MST100O2EE16B1");
  };
  // Staccato: three quarters of 194, 72 and 1164 slices at tempo 120, and
  // of 232, 87 and 1397 at tempo 100.
  piece.noteSlices = {145, 54, 873, 145, 54, 873, 174, 65, 1047};
  Measure(state, piece);
}
BENCHMARK(BM_SpeakerLevelCompleteTune)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vextron
