// From SDL's keys to the keys the services know, and the keys the window
// keeps for itself.
#pragma once

#include <SDL.h>

#include "services/platform.h"

namespace vextron {

// The keypad by position (Keypad* whatever Num Lock says), the rest by the
// layout's key, so a remapped key acts as what it is mapped to.
Key MapKey(SDL_Scancode scancode, SDL_Keycode keycode);

// Shift, Ctrl, Alt and the real lock states from SDL's modifier bits.
KeyModifiers MapModifiers(Uint16 mod);

enum class WindowKey { None, ToggleFullscreen, Screenshot, Louder, Softer, ToggleMute };

// Alt+Enter and F11 toggle full screen, PrintScreen saves the picture,
// Ctrl+= (or Ctrl++) and Ctrl+- change the volume and Ctrl+M mutes; these
// never reach the program. The programs read none of these keys.
WindowKey WindowKeyFor(SDL_Keycode keycode, Uint16 mod);

}  // namespace vextron
