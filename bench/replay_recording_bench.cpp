// What recording costs the program's thread: a joystick sample (taken two to
// four times a pass, kept only where its reading changes), a key press, and
// a whole write of a 10-minute game's replay (every two seconds of play).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "host/replay/replay_recorder.h"

namespace vextron {
namespace {

ReplayRecorder StartedRecorder() {
  RecorderOptions options;
  options.flushEveryMicros = INT64_MAX / 2;  // the writes are measured apart
  ReplayRecorder recorder(nullptr, options);
  recorder.OnStart({}, std::nullopt, "1.0.0", 0);
  return recorder;
}

// One sample in eight changes the reading, as a stick in motion does.
void BM_RecordJoystickSample(benchmark::State& state) {
  ReplayRecorder recorder = StartedRecorder();
  JoystickSample sample;
  sample.present = true;
  int64_t micros = 0;
  uint64_t n = 0;
  for (auto _ : state) {
    if (++n % 8 == 0) sample.x = static_cast<double>(n / 8 % 41) / 20.0 - 1.0;
    recorder.OnJoystick(micros += 9'000, 0, sample);
    // Some hours of play at most, so the buffer's growth stays the recorder's own.
    if (n % (1u << 20) == 0) recorder.OnStart({}, std::nullopt, "1.0.0", 0);
  }
}
BENCHMARK(BM_RecordJoystickSample);

void BM_RecordKeyPress(benchmark::State& state) {
  ReplayRecorder recorder = StartedRecorder();
  InputEvent press;
  press.key = Key::Left;
  int64_t micros = 0;
  uint64_t n = 0;
  for (auto _ : state) {
    recorder.OnInput(micros += 500'000, press);
    if (++n % (1u << 20) == 0) recorder.OnStart({}, std::nullopt, "1.0.0", 0);
  }
}
BENCHMARK(BM_RecordKeyPress);

// The replay of ten minutes at about two key presses a second and a stick
// changing eight times a second, assembled (and packed) whole.
void BM_WriteTenMinuteReplay(benchmark::State& state) {
  ReplayRecorder recorder = StartedRecorder();
  recorder.OnFileRead("SCORES1.VEX", std::string(730, '1'));
  InputEvent press;
  JoystickSample stick;
  stick.present = true;
  uint32_t noise = 1;
  auto next = [&noise] { return (noise = noise * 1664525u + 1013904223u) >> 8; };
  for (int64_t micros = 0; micros < 600'000'000; micros += 20'000 + next() % 15'000) {
    if (next() % 16 == 0) {
      press.key = next() % 2 ? Key::Left : Key::Right;
      recorder.OnInput(micros, press);
    }
    if (next() % 4 == 0) stick.x = static_cast<double>(next() % 201) / 100.0 - 1.0;
    recorder.OnJoystick(micros, 0, stick);
  }
  for (auto _ : state) benchmark::DoNotOptimize(recorder.Snapshot().size());
  state.SetLabel(std::to_string(recorder.Snapshot().size()) + " bytes");
}
BENCHMARK(BM_WriteTenMinuteReplay);

}  // namespace
}  // namespace vextron
