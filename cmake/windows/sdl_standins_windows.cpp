// The window's X11 parts as Windows has them, for the cross build only: no
// X11 there, so the shared picture and the X11 wait are never had and
// SDL's own paths are taken.
#include "platform/sdl/x11_shared_image.h"
#include "platform/sdl/x11_symbols.h"
#include "platform/sdl/x11_wait.h"

namespace vextron {

struct X11SharedImage::Library {};
struct X11SharedImage::Segment {};

std::unique_ptr<X11SharedImage> X11SharedImage::ForWindow(SDL_Window*) { return nullptr; }
X11SharedImage::~X11SharedImage() = default;
SDL_Surface* X11SharedImage::Surface(int, int) { return nullptr; }
void X11SharedImage::Send(const SDL_Rect*, int) {}

void* LoadedSymbol(const char*, const char*) { return nullptr; }

std::unique_ptr<X11Wait> X11Wait::ForWindow(SDL_Window*) { return nullptr; }
X11Wait::~X11Wait() = default;
void X11Wait::Wake() {}
bool X11Wait::Wait(int) { return false; }

}  // namespace vextron
