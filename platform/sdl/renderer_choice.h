// How the picture reaches the window: SDL's GPU renderer, or our own scaling
// into the window's plain surface where a GPU renderer would only be a
// software GL (slow, and tens of megabytes of compiler in memory).
#pragma once

#include "platform/sdl/window_settings.h"

namespace vextron {

enum class RendererKind {
  Gpu,       // SDL's accelerated renderer; dropped if its GL is a software one
  Software,  // the window surface, scaled on the CPU; no GL loaded
};

// The player's choice (--renderer, VEXTRON_RENDERER), SDL's
// SDL_RENDER_DRIVER ("software" keeps GL away), then the video driver: the
// offscreen and dummy drivers have no GPU to speak of, and neither has a
// machine without a GPU device. A player's choice of the GPU is not second
// guessed when its GL turns out to be a software one.
RendererKind ChooseRenderer(RendererChoice choice, const char* sdlRenderDriver,
                            const char* videoDriver, bool gpuDevicePresent);

// True for SDL's video drivers that show nothing (offscreen, dummy).
bool IsWindowlessDriver(const char* videoDriver);

// True for the GL_RENDERER of a rasteriser running on the CPU (Mesa's
// llvmpipe and softpipe, and the like).
bool IsSoftwareRasteriser(const char* glRenderer);

}  // namespace vextron
