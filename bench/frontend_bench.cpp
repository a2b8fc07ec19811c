// Real time the front end needs on the headless platform for what takes
// seconds of emulated time: one pass of the title demonstration, and a
// question left unanswered until it times out (19000 polls). The counter
// "emulated_per_real" is how many times faster than the original machine the
// host runs them; in the window the pacer sleeps away the difference.
#include <benchmark/benchmark.h>

#include "frontend/front_end.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using Stage = FrontEnd::Stage;

// A front end with its notice dismissed, on the title screen.
struct TitleBench {
  testing::TempWorkDir dir;
  testing::HeadlessSession session;
  FrontEnd frontEnd{*session.runtime};

  TitleBench() {
    frontEnd.StartUp();
    session.platform.TypeAt(session.now(), "\r");
    frontEnd.Dispatch(Stage::TitleEntry);
  }
};

void Report(benchmark::State& state, int64_t emulatedMicros) {
  state.counters["emulated_per_real"] =
      benchmark::Counter(static_cast<double>(emulatedMicros) / 1e6, benchmark::Counter::kIsRate);
}

void BM_TitleDemonstrationPass(benchmark::State& state) {
  TitleBench bench;
  int64_t emulated = 0;
  for (auto _ : state) {
    const int64_t start = bench.session.now();
    bench.session.platform.TypeAt(start, " ");
    benchmark::DoNotOptimize(bench.frontEnd.Dispatch(Stage::TitleAnimation));
    emulated += bench.session.now() - start;
    bench.session.platform.ClearSamples();  // the captured sound would pile up
  }
  Report(state, emulated);
}
BENCHMARK(BM_TitleDemonstrationPass)->Unit(benchmark::kMillisecond);

void BM_UnansweredQuestion(benchmark::State& state) {
  TitleBench bench;
  bench.session.platform.TypeAt(bench.session.now(), " ");
  bench.frontEnd.Dispatch(Stage::TitleAnimation);
  int64_t emulated = 0;
  for (auto _ : state) {
    // A timed-out question counts as answered until the title forgets it.
    for (PromptMemory& memory : bench.frontEnd.state().prompts) memory.answered = 0;
    const int64_t start = bench.session.now();
    benchmark::DoNotOptimize(bench.frontEnd.Dispatch(Stage::PromptScreen));
    emulated += bench.session.now() - start;
    bench.session.platform.ClearSamples();
  }
  Report(state, emulated);
}
BENCHMARK(BM_UnansweredQuestion)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vextron
