// What the X11 pieces share: the window's X11 side, and functions of a
// library SDL has loaded already (Xlib, Xext), looked up at run time: the
// program links neither, so it needs no more than SDL does.
#pragma once

#include <SDL.h>

#include <optional>

namespace vextron {

struct X11Window {
  void* display = nullptr;  // SDL's connection (Display*)
  unsigned long window = 0;
};

// Empty unless the window is on X11.
std::optional<X11Window> X11WindowOf(SDL_Window* window);

// The libraries' names, as SDL loads them.
constexpr const char* kXlibName = "libX11.so.6";
constexpr const char* kXextName = "libXext.so.6";

// Null unless `library` is loaded and has `name`.
void* LoadedSymbol(const char* library, const char* name);

template <typename Function>
bool LoadSymbol(const char* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(LoadedSymbol(library, name));
  return function != nullptr;
}

}  // namespace vextron
