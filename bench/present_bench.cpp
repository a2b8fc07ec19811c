// Presenting a full picture through the SDL platform: the program's side
// (handing the picture over) and the whole way to the window (the border,
// the scaling, the present). The offscreen video driver
// unless SDL_VIDEODRIVER names another (x11 under Xvfb, say).
#include <SDL.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11_symbols.h"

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

// A sprite's place in rows top..bottom (the ship's are 167..175), drawn on
// `frame`.
void PaintSprite(Frame& frame, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = 100; x < 130; ++x) frame.pixels[y * 320 + x] = 0x55FFFF;
  }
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
  PaintSprite(frames[1], 167, 175);
  int n = 0;
  for (auto _ : state) {
    window.platform.Present(frames[n++ & 1]);
    window.platform.WaitAndPump(0);
  }
  state.SetLabel(window.Label());
}
BENCHMARK(BM_PresentToWindowShipMoved)->Arg(0)->Arg(1920)->Unit(benchmark::kMicrosecond);

// The CPU the X server behind the window has used, in microseconds; -1 where
// there is none on this machine to ask (offscreen, a remote display).
double XServerCpuMicros(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return -1;
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(ConnectionNumber(static_cast<Display*>(x11->display)), SOL_SOCKET, SO_PEERCRED,
                 &peer, &length) != 0 ||
      peer.pid <= 0) {
    return -1;
  }
  double nanoseconds = 0;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(peer.pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stats(task.path() / "schedstat");
    double onCpu = 0;
    if (stats >> onCpu) nanoseconds += onCpu;
  }
  return error ? -1 : nanoseconds / 1000;
}

// Pictures as a level shows them: the ship, a shot and the score change, and
// the program sleeps a display refresh between pictures, so caches go cold
// as in play. CPU is the program thread's per picture, its wake-up included;
// x_server_us the X server's for each picture, where it runs here.
void BM_PresentPacedToWindow(benchmark::State& state) {
  BenchWindow window;
  Frame frames[2] = {BenchFrame(0), BenchFrame(0)};
  constexpr int kBands[3][2] = {{8, 16}, {150, 166}, {167, 175}};
  for (Frame& frame : frames) frame.changedRows.assign(200, 0);
  for (const auto& band : kBands) {
    PaintSprite(frames[1], band[0], band[1]);
    for (int y = band[0]; y <= band[1]; ++y) {
      frames[0].changedRows[y] = frames[1].changedRows[y] = 1;
    }
  }
  SDL_Window* sdlWindow = SDL_GetWindowFromID(window.platform.windowId());
  window.platform.Present(frames[1]);
  const double serverBefore = XServerCpuMicros(sdlWindow);
  int n = 0;
  for (auto _ : state) {
    window.platform.Present(frames[n++ & 1]);
    window.platform.WaitUntil(window.platform.MonotonicMicros() + 16'000);
  }
  const double serverAfter = XServerCpuMicros(sdlWindow);
  if (serverBefore >= 0 && serverAfter >= 0) {
    state.counters["x_server_us"] = (serverAfter - serverBefore) / static_cast<double>(n);
  }
  state.SetLabel(window.Label());
}
BENCHMARK(BM_PresentPacedToWindow)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
