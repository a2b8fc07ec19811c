/*
 * Asks SDL for a window's X11 handles and finds functions in libraries the process already has.
 */
#include "platform/sdl/x11_symbols.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace vextron {

std::optional<X11Window> X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in the rest.
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

void* LoadedSymbol(const char* library, const char* name) {
  // RTLD_NOLOAD loads nothing, but a hit adds a reference, which dlclose gives back.
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* symbol = dlsym(handle, name);
  dlclose(handle);  // still loaded: SDL holds it
  return symbol;
}

}  // namespace vextron
