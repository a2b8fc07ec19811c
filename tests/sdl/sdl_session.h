// SDL without a screen for the tests: the dummy video driver (SDL's own
// software renderer, so no graphics driver is loaded), the dummy audio driver
// (or another one named), and a platform with its window.
#pragma once

#include <SDL.h>
#include <stdlib.h>

#include <string>

#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"

namespace vextron::testing {

inline bool UseDrivers(const char* audioDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", audioDriver, 1);
  return true;
}

struct SdlSession {
  explicit SdlSession(const char* audioDriver = "dummy", std::string title = "VTR")
      : drivers(UseDrivers(audioDriver)), platform(Options(std::move(title))) {}
  SdlSession(const SdlPlatform::Options& options, const char* audioDriver)
      : drivers(UseDrivers(audioDriver)), platform(options) {}

  static SdlPlatform::Options Options(std::string title) {
    SdlPlatform::Options options;
    options.title = std::move(title);
    options.hiddenWindow = true;
    return options;
  }

  // Pushes an event as the desktop would send it and lets the main thread's
  // side handle it.
  void Send(SDL_Event event) {
    SDL_PushEvent(&event);
    platform.WaitAndPump(0);
  }

  std::vector<InputEvent> Input() {
    std::vector<InputEvent> events;
    platform.PollEvents(events);
    return events;
  }

  bool drivers;
  SdlLibrary library;
  SdlPlatform platform;
};

}  // namespace vextron::testing
