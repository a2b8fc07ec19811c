#include "platform/sdl/renderer_choice.h"

#include <strings.h>

#include <cstring>
#include <initializer_list>

namespace vextron {
namespace {

bool Same(const char* a, const char* b) { return a != nullptr && strcasecmp(a, b) == 0; }

}  // namespace

bool RendererForced(const char* vextronRenderer) {
  return Same(vextronRenderer, "gpu") || Same(vextronRenderer, "software");
}

RendererKind ChooseRenderer(const char* vextronRenderer, const char* sdlRenderDriver,
                            const char* videoDriver, bool gpuDevicePresent) {
  if (Same(vextronRenderer, "gpu")) return RendererKind::Gpu;
  if (Same(vextronRenderer, "software")) return RendererKind::Software;
  if (Same(sdlRenderDriver, "software")) return RendererKind::Software;
  if (Same(videoDriver, "offscreen") || Same(videoDriver, "dummy")) return RendererKind::Software;
  return gpuDevicePresent ? RendererKind::Gpu : RendererKind::Software;
}

bool IsSoftwareRasteriser(const char* glRenderer) {
  if (glRenderer == nullptr) return false;
  for (const char* name : {"llvmpipe", "softpipe", "Software"}) {
    if (std::strstr(glRenderer, name) != nullptr) return true;
  }
  return false;
}

}  // namespace vextron
