/*
 * Translates SDL keys through functions that keep no state: one names the key, one unpacks the
 * modifier bits, one picks out the window's own keys. They do not consult each other. F11 gives
 * both Key::F11 and ToggleFullscreen, so a caller must ask WindowKeyFor before it passes a key on.
 */
#include "platform/sdl/key_mapping.h"

namespace vextron {

// The scancode switch goes first and returns at once; only what it leaves open is looked up by
// keycode. Keypad keys it lacks, such as keypad plus, end as Key::Other.
Key MapKey(SDL_Scancode scancode, SDL_Keycode keycode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return Key::Keypad0;
    case SDL_SCANCODE_KP_1: return Key::Keypad1;
    case SDL_SCANCODE_KP_2: return Key::Keypad2;
    case SDL_SCANCODE_KP_3: return Key::Keypad3;
    case SDL_SCANCODE_KP_4: return Key::Keypad4;
    case SDL_SCANCODE_KP_5: return Key::Keypad5;
    case SDL_SCANCODE_KP_6: return Key::Keypad6;
    case SDL_SCANCODE_KP_7: return Key::Keypad7;
    case SDL_SCANCODE_KP_8: return Key::Keypad8;
    case SDL_SCANCODE_KP_9: return Key::Keypad9;
    case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    // X11 reports Ctrl+Pause as Break under its own key name.
    case SDL_SCANCODE_PAUSE: return Key::Pause;
    default: break;
  }
  switch (keycode) {
    case SDLK_RETURN: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::F3;
    case SDLK_F4: return Key::F4;
    case SDLK_F5: return Key::F5;
    case SDLK_F6: return Key::F6;
    case SDLK_F7: return Key::F7;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F10: return Key::F10;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_c: return Key::LetterC;
    // Reached when the layout puts Pause on another physical key.
    case SDLK_PAUSE: return Key::Pause;
    default: return Key::Other;
  }
}

KeyModifiers MapModifiers(Uint16 mod) {
  KeyModifiers mods;
  // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each join a left and a right bit, so one side alone must
  // count: nonzero, not equal to the mask.
  mods.shift = (mod & KMOD_SHIFT) != 0;
  mods.ctrl = (mod & KMOD_CTRL) != 0;
  mods.alt = (mod & KMOD_ALT) != 0;
  mods.capsLock = (mod & KMOD_CAPS) != 0;
  mods.numLock = (mod & KMOD_NUM) != 0;
  return mods;
}

WindowKey WindowKeyFor(SDL_Keycode keycode, Uint16 mod) {
  if (keycode == SDLK_F11) return WindowKey::ToggleFullscreen;
  if (keycode == SDLK_RETURN && (mod & KMOD_ALT) != 0) return WindowKey::ToggleFullscreen;
  if (keycode == SDLK_PRINTSCREEN) return WindowKey::Screenshot;
  // Alt rules these out because AltGr can arrive as Ctrl+Alt: typing a character with AltGr+M must
  // not mute.
  if ((mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0) {
    switch (keycode) {
      case SDLK_EQUALS:
      case SDLK_PLUS:
      case SDLK_KP_PLUS: return WindowKey::Louder;
      case SDLK_MINUS:
      case SDLK_KP_MINUS: return WindowKey::Softer;
      case SDLK_m: return WindowKey::ToggleMute;
      default: break;
    }
  }
  return WindowKey::None;
}

}  // namespace vextron
