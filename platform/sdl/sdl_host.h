// Runs a program in a real window: the program on its own thread, the SDL
// event loop and presentation on the main thread. Ends with the program's
// exit status, or replaces the process when the program chained.
#pragma once

#include <functional>

#include "services/runtime.h"

namespace vextron {

// `title` is the program's name: the window title and the error prefix.
int RunOnSdl(int argc, char** argv, const char* title,
             const std::function<void(Runtime&)>& program);

}  // namespace vextron
