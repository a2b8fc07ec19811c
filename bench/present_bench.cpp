// Presenting a full picture through the SDL platform: the program's side
// (handing the picture over) and the whole way to the window (the border,
// the upload, the two scales, the present). The offscreen video driver
// unless SDL_VIDEODRIVER names another (x11 under Xvfb, say).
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
  SdlPlatform platform{SdlPlatform::Options{"BENCH", false}};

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

void BM_PresentToWindow(benchmark::State& state) {
  BenchWindow window;
  const Frame frames[2] = {BenchFrame(0), BenchFrame(0x010101)};
  int n = 0;
  for (auto _ : state) {
    window.platform.Present(frames[n++ & 1]);
    window.platform.WaitAndPump(0);
  }
  state.SetLabel(window.Label());
}
BENCHMARK(BM_PresentToWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
