#include "platform/sdl/sdl_library.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/renderer_choice.h"

namespace vextron {

SdlLibrary::SdlLibrary() {
  // The stick keeps working while another window has the focus, as the game
  // port did.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Termination signals are ours (platform/sdl/termination.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) !=
      0) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  // Where no display answers SDL falls back to a driver that shows nothing,
  // and the program would run on where nobody can see or stop it.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr &&
      IsWindowlessDriver(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    throw std::runtime_error("cannot open a window: no display answered (is DISPLAY set?)");
  }
  audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

}  // namespace vextron
