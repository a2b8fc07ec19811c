#include "platform/sdl/x11_symbols.h"

#include <dlfcn.h>

namespace vextron {

void* LoadedSymbol(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* symbol = dlsym(handle, name);
  dlclose(handle);  // still loaded: SDL holds it
  return symbol;
}

}  // namespace vextron
