// The drawing services per call: the sprites, lines, circles and the fill
// that a pass of the game makes.
#include <benchmark/benchmark.h>

#include "services/graphics.h"
#include "services/machine_clock.h"
#include "services/screen.h"

namespace vextron {
namespace {

struct Canvas {
  Canvas() { screen.SetScreenMode(1, 0); }
  MachineClock clock;
  Screen screen{clock};
  Graphics graphics{screen, clock};
};

// A 24 x 14 sprite, the size of the ship, with every pixel value in it.
SpriteArray ShipSizedSprite() {
  SpriteArray sprite = {48, 14};
  for (int i = 0; i < 42; ++i) sprite.push_back(static_cast<int16_t>(0x1B2D + 977 * i));
  return sprite;
}

void BM_PutSprite(benchmark::State& state, SpriteAction action) {
  Canvas canvas;
  const SpriteArray sprite = ShipSizedSprite();
  for (auto _ : state) {
    canvas.graphics.PutSprite(120, 167, sprite, action);
    benchmark::DoNotOptimize(canvas.screen.Pixel(120, 167));
  }
}
BENCHMARK_CAPTURE(BM_PutSprite, Xor, SpriteAction::Xor);
BENCHMARK_CAPTURE(BM_PutSprite, Copy, SpriteAction::Copy);

void BM_DrawLine130(benchmark::State& state) {
  Canvas canvas;
  int colour = 1;
  for (auto _ : state) {
    canvas.graphics.DrawLine(150, 166, 150, 37, colour);  // a ray's height
    colour ^= 3;
  }
}
BENCHMARK(BM_DrawLine130);

void BM_DrawCircle15(benchmark::State& state) {
  Canvas canvas;
  int colour = 1;
  for (auto _ : state) {
    canvas.graphics.DrawCircle(150, 90, 15, colour);
    colour ^= 3;
  }
}
BENCHMARK(BM_DrawCircle15);

void BM_PaintThermometerBulb(benchmark::State& state) {
  Canvas canvas;
  canvas.graphics.DrawCircle(301, 156, 8, 3, 0.0, 6.28, 1.4);
  // Alternating colours, so every call repaints the whole bulb.
  int colour = 1;
  for (auto _ : state) {
    canvas.graphics.PaintArea(301, 156, colour, 3);
    colour ^= 3;
  }
}
BENCHMARK(BM_PaintThermometerBulb);

}  // namespace
}  // namespace vextron
