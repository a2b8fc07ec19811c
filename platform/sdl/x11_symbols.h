// Functions of a library SDL has loaded already (Xlib, Xext), looked up at
// run time: the program links neither, so it needs no more than SDL does.
#pragma once

namespace vextron {

// Null unless `library` is loaded and has `name`.
void* LoadedSymbol(const char* library, const char* name);

template <typename Function>
bool LoadSymbol(const char* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(LoadedSymbol(library, name));
  return function != nullptr;
}

}  // namespace vextron
