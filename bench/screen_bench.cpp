// The screen's hot paths: a full row of text in graphics mode (the status
// lines of the game), turning the picture into a frame for the display, and
// reading text back (the scenario tests' main tool).
#include <benchmark/benchmark.h>

#include <string>

#include "services/machine_clock.h"
#include "services/platform.h"
#include "services/screen.h"

namespace vextron {
namespace {

void BM_PrintGraphicsRow(benchmark::State& state) {
  MachineClock clock;
  Screen screen(clock);
  screen.SetKeyLineShown(false);
  screen.SetScreenMode(1, 0);
  const std::string row = "SCORE  12345  ENERGY 999  HEAT  0  LEVEL";
  for (auto _ : state) {
    screen.LocateText(12, 1);
    screen.PrintText({row}, PrintEnd::Stay);
    benchmark::DoNotOptimize(screen.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()));
}
BENCHMARK(BM_PrintGraphicsRow);

// A graphics screen with every pixel value in every row.
void FillCheckered(Screen& screen) {
  screen.SetScreenMode(1, 0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen.SetPixel(x, y, static_cast<uint8_t>((x ^ y) & 3));
  }
}

void BM_RenderGraphicsFrame(benchmark::State& state) {
  MachineClock clock;
  Screen screen(clock);
  FillCheckered(screen);
  Frame frame;
  for (auto _ : state) {
    screen.RenderFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrame);

// Every row again: the palette changes each time (a flash of the background).
void BM_RenderGraphicsFrameNewPalette(benchmark::State& state) {
  MachineClock clock;
  Screen screen(clock);
  FillCheckered(screen);
  Frame frame;
  int background = 0;
  for (auto _ : state) {
    screen.SetColors(background++ & 15, 0);
    screen.RenderFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrameNewPalette);

void BM_RenderText80Frame(benchmark::State& state) {
  MachineClock clock;
  Screen screen(clock);
  screen.SetKeyLineShown(false);
  for (int row = 1; row <= 25; ++row) screen.PrintText({std::string(79, 'W')});
  Frame frame;
  for (auto _ : state) {
    screen.RenderFrame(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_RenderText80Frame);

void BM_TextAtGraphicsRow(benchmark::State& state) {
  MachineClock clock;
  Screen screen(clock);
  screen.SetKeyLineShown(false);
  screen.SetScreenMode(1, 0);
  screen.PrintText({"The quick brown fox jumps over the lazy"}, PrintEnd::Stay);
  for (auto _ : state) benchmark::DoNotOptimize(screen.TextAt(1, 1, 40));
}
BENCHMARK(BM_TextAtGraphicsRow);

}  // namespace
}  // namespace vextron
