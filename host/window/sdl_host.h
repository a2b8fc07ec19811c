// Runs a program in a real window: the program on its own thread, the SDL
// event loop and presentation on the main thread. Ends with the program's
// exit status, or replaces the process when the program chained.
#pragma once

#include <functional>

#include "host/host_options.h"
#include "platform/sdl/sdl_platform.h"
#include "services/runtime.h"

namespace vextron {

// The window's options from the player's (LoadHostOptions), with the volume
// keys' changes kept in the state.
SdlPlatform::Options RememberedWindowOptions(const char* title, const HostOptions& host);

// Keeps a level set by the volume keys in the state file for the next run,
// leaving the rest of what is remembered there as it was.
void RememberVolume(int volume, bool muted);

// Asked once the folder is held, before the window opens: who hears what the
// machine takes (a recorder), or where it takes it from instead of the window.
// `playerFolder`: the current folder is a player's.
using InputsChoice = std::function<MachineInputs(bool playerFolder)>;

// `title` is the program's name: the window title and the error prefix.
// argv holds the player's options (see OptionsHelp); --help prints them.
int RunOnSdl(int argc, char** argv, const char* title, const std::function<void(Runtime&)>& program,
             const InputsChoice& inputs = nullptr);

}  // namespace vextron
