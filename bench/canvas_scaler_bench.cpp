// The CPU path's cost of scaling a whole changed canvas into a window, with
// and without the scanlines, and of a picture of play where a few sprites
// moved.
#include <benchmark/benchmark.h>

#include <cstddef>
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

// Two pictures of play, each told how it differs from the other: the ship
// (9 rows of 30 pixels), the score (8 rows of 40), eight shots (a pixel
// wide, 4 rows) far apart. Brought onto the canvas and scaled into the
// window a 1080-line desktop opens with under a window manager
// (1008 x 778). Argument 1: the caches emptied before each picture, as
// after the 16 ms between pictures of a running game.
void BM_ScaleSpritesMoved(benchmark::State& state) {
  const bool cold = state.range(0) != 0;
  Frame frames[2];
  for (Frame& frame : frames) {
    frame.pixels.resize(320 * 200);
    for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = i / 320 % 50 < 3 ? 0xAAAAAA : 0;
    frame.border = 0x0000AA;
    frame.changedRows.assign(200, 0);
  }
  auto paint = [&](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) frames[1].pixels[y * 320 + x] = 0x55FFFF;
      for (Frame& frame : frames) frame.changedRows[static_cast<size_t>(y)] = 1;
    }
  };
  paint(140, 180, 30, 9);
  paint(8, 2, 40, 8);
  for (int shot = 0; shot < 8; ++shot) paint(20 + shot * 37, 30 + shot * 17, 1, 4);
  const CanvasSize canvas = CanvasFor(frames[0]);
  const DisplayLayout layout = FitCanvas(1008, 778, canvas, 320);
  std::vector<uint32_t> pixels(static_cast<size_t>(canvas.width) * canvas.height);
  std::vector<uint32_t> out(static_cast<size_t>(layout.dest.w) * layout.dest.h);
  std::vector<uint8_t> elsewhere(size_t{64} << 20);
  CanvasChanges changes;
  CanvasScaler scaler;
  scaler.Prepare(canvas, layout);
  ComposeCanvas(frames[0], canvas, pixels.data(), canvas.width);
  scaler.Scale(pixels.data(), out.data(), layout.dest.w);
  int n = 1;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      for (size_t i = 0; i < elsewhere.size(); i += 64) elsewhere[i] += 1;
      benchmark::ClobberMemory();
      state.ResumeTiming();
    }
    UpdateCanvas(frames[n++ & 1], canvas, pixels.data(), changes, true);
    benchmark::DoNotOptimize(scaler.Scale(pixels.data(), changes, out.data(), layout.dest.w).size());
  }
  state.SetLabel(cold ? "cold caches" : "hot caches");
}
BENCHMARK(BM_ScaleSpritesMoved)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
