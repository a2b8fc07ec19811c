// What the window takes from its host: size, full screen, sound level, the
// pause on focus loss, the renderer and the scanlines. Plain data; the host
// fills it from the player's options and keeps what the player leaves.
#pragma once

namespace vextron {

enum class RendererChoice {
  Automatic,  // a GPU where there is one worth using
  Gpu,
  Software,
};

struct WindowSettings {
  bool fullscreen = false;
  // The window's size in window units; 0 x 0 with scale 0: the largest whole
  // multiple of the picture that leaves some of the desktop free.
  int windowWidth = 0;
  int windowHeight = 0;
  int windowScale = 0;  // multiples of the picture at 4:3; used when no size is given
  int volume = 100;     // 0 .. 100
  bool muted = false;
  bool pauseOnFocusLoss = true;
  RendererChoice renderer = RendererChoice::Automatic;
  bool scanlines = false;  // darkened alternate output rows

  bool operator==(const WindowSettings&) const = default;
};

constexpr int kMaxVolume = 100;
constexpr int kMaxWindowScale = 16;
constexpr int kMaxWindowSide = 16384;

}  // namespace vextron
