/*
 * Picks the renderer by a fixed run of tests in which the first match decides, and recognises
 * driver names and CPU rasterisers by comparing strings. It keeps no state.
 */
#include "platform/sdl/renderer_choice.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

namespace vextron {
namespace {

// Only a may be null, and then it matches nothing; b must be a real string.
bool Same(const char* a, const char* b) { return a != nullptr && strcasecmp(a, b) == 0; }

}  // namespace

RendererKind ChooseRenderer(RendererChoice choice, const char* sdlRenderDriver,
                            const char* videoDriver, bool gpuDevicePresent) {
  if (choice == RendererChoice::Gpu) return RendererKind::Gpu;
  if (choice == RendererChoice::Software) return RendererKind::Software;
  if (Same(sdlRenderDriver, "software")) return RendererKind::Software;
  if (IsWindowlessDriver(videoDriver)) return RendererKind::Software;
  return gpuDevicePresent ? RendererKind::Gpu : RendererKind::Software;
}

bool IsWindowlessDriver(const char* videoDriver) {
  return Same(videoDriver, "offscreen") || Same(videoDriver, "dummy");
}

bool IsSoftwareRasteriser(const char* glRenderer) {
  if (glRenderer == nullptr) return false;
  for (const char* name : {"llvmpipe", "softpipe", "Software"}) {
    // Matches anywhere in the string and minds case, unlike Same.
    if (std::strstr(glRenderer, name) != nullptr) return true;
  }
  return false;
}

}  // namespace vextron
