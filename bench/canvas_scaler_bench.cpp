// The CPU path's cost of scaling a whole changed canvas into a window, with
// and without the scanlines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/canvas_scaler.h"

namespace vextron {
namespace {

void BM_ScaleWholeCanvas(benchmark::State& state) {
  const bool scanlines = state.range(0) != 0;
  const CanvasSize canvas = CanvasFor(320, 200);
  // The window a 1920 x 1080 desktop opens with.
  const DisplayLayout layout = FitCanvas(1344, 1037, canvas, 320);
  std::vector<uint32_t> pixels(static_cast<size_t>(canvas.width) * canvas.height);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 7 % 4) * 0x555555;
  std::vector<uint32_t> out(static_cast<size_t>(layout.dest.w) * layout.dest.h);
  CanvasScaler scaler;
  scaler.Prepare(canvas, layout);
  scaler.SetScanlines(scanlines);
  for (auto _ : state) {
    scaler.Invalidate();
    benchmark::DoNotOptimize(scaler.Scale(pixels.data(), out.data(), layout.dest.w).size());
  }
  state.SetLabel(scanlines ? "scanlines" : "plain");
}
BENCHMARK(BM_ScaleWholeCanvas)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
