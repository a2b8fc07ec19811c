// Presenting a full picture through the SDL platform: the program's side
// (handing the picture over) and the whole way to the window (the border,
// the scaling, the present). The offscreen video driver
// unless SDL_VIDEODRIVER names another (x11 under Xvfb, say).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"

namespace vextron {
namespace {

Frame BenchFrame(uint32_t seed) {
  Frame frame;
  frame.pixels.resize(320 * 200);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] = (i / 80 % 4 == 0 ? 0xAAAAAA : 0x00AAAA) ^ seed;
  }
  frame.border = 0x0000AA;
  frame.shiftPixels = 8;
  return frame;
}

struct BenchWindow {
  static bool Drivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
  }
  bool drivers = Drivers();
  SdlLibrary library;
  SdlPlatform platform{SdlPlatform::WindowOptions("BENCH")};

  // 0: the size it opened at; else width x width * 9 / 16.
  void Resize(int width) {
    if (width == 0) return;
    SDL_SetWindowSize(SDL_GetWindowFromID(platform.windowId()), width, width * 9 / 16);
    platform.WaitAndPump(0);
  }

  std::string Label() {
    return std::string(getenv("SDL_VIDEODRIVER")) + " " + platform.rendererName() +
           (platform.vsync() ? " vsync" : "");
  }
};

void BM_PresentHandOver(benchmark::State& state) {
  BenchWindow window;
  const Frame frames[2] = {BenchFrame(0), BenchFrame(0x010101)};
  int n = 0;
  for (auto _ : state) window.platform.Present(frames[n++ & 1]);
  state.SetLabel(window.Label());
}
BENCHMARK(BM_PresentHandOver);

// Every pixel changes from one picture to the next (the worst case), in a
// window of the opening size or of a full HD screen (argument: its width).
void BM_PresentToWindow(benchmark::State& state) {
  BenchWindow window;
  window.Resize(static_cast<int>(state.range(0)));
  const Frame frames[2] = {BenchFrame(0), BenchFrame(0x010101)};
  int n = 0;
  for (auto _ : state) {
    window.platform.Present(frames[n++ & 1]);
    window.platform.WaitAndPump(0);
  }
  state.SetLabel(window.Label());
}
BENCHMARK(BM_PresentToWindow)->Arg(0)->Arg(1920)->Unit(benchmark::kMicrosecond);

// A pass of play: a ship's height of rows changes, the rest stays.
void BM_PresentToWindowShipMoved(benchmark::State& state) {
  BenchWindow window;
  window.Resize(static_cast<int>(state.range(0)));
  Frame frames[2] = {BenchFrame(0), BenchFrame(0)};
  for (int y = 167; y <= 175; ++y) {
    for (int x = 100; x < 130; ++x) frames[1].pixels[y * 320 + x] = 0x55FFFF;
  }
  int n = 0;
  for (auto _ : state) {
    window.platform.Present(frames[n++ & 1]);
    window.platform.WaitAndPump(0);
  }
  state.SetLabel(window.Label());
}
BENCHMARK(BM_PresentToWindowShipMoved)->Arg(0)->Arg(1920)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
