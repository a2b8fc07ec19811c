// SDL's keys as the services see them.
#include "platform/sdl/key_mapping.h"

#include <gtest/gtest.h>

#include <vector>

namespace vextron {
namespace {

// MapKey needs both codes. The keypad rows are settled by the scancode, since Num Lock changes
// their keycode; the other rows follow the keycode, so the layout or a desktop remapping decides.
TEST(KeyMapping, KeysByTheirMeaning) {
  struct Case {
    SDL_Scancode scancode;
    // What the layout, the lock state or a remapping makes of the key at that position.
    SDL_Keycode keycode;
    Key expected;
  };
  // The rows whose two codes disagree fix the order of the lookup. Keypad 4 with SDLK_LEFT must
  // give Keypad4 and not Left, so the keypad has to be decided before the cursor keys are matched
  // by keycode. The key at C that types j gives Other, so the scancode must not serve as a
  // fallback for a letter.
  const std::vector<Case> cases = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Enter},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Key::Backspace},
      {SDL_SCANCODE_TAB, SDLK_TAB, Key::Tab},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
      {SDL_SCANCODE_F1, SDLK_F1, Key::F1},
      {SDL_SCANCODE_F2, SDLK_F2, Key::F2},
      {SDL_SCANCODE_F3, SDLK_F3, Key::F3},
      {SDL_SCANCODE_F4, SDLK_F4, Key::F4},
      {SDL_SCANCODE_F5, SDLK_F5, Key::F5},
      {SDL_SCANCODE_F6, SDLK_F6, Key::F6},
      {SDL_SCANCODE_F7, SDLK_F7, Key::F7},
      {SDL_SCANCODE_F8, SDLK_F8, Key::F8},
      {SDL_SCANCODE_F9, SDLK_F9, Key::F9},
      {SDL_SCANCODE_F10, SDLK_F10, Key::F10},
      {SDL_SCANCODE_F11, SDLK_F11, Key::F11},
      {SDL_SCANCODE_F12, SDLK_F12, Key::F12},
      {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
      {SDL_SCANCODE_HOME, SDLK_HOME, Key::Home},
      {SDL_SCANCODE_END, SDLK_END, Key::End},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, Key::PageUp},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, Key::PageDown},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, Key::Insert},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, Key::Delete},
      {SDL_SCANCODE_PAUSE, SDLK_PAUSE, Key::Pause},
      // The keypad by position, whether Num Lock made it a digit or a cursor key.
      {SDL_SCANCODE_KP_0, SDLK_KP_0, Key::Keypad0},
      {SDL_SCANCODE_KP_0, SDLK_INSERT, Key::Keypad0},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, Key::Keypad1},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, Key::Keypad2},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, Key::Keypad3},
      {SDL_SCANCODE_KP_4, SDLK_LEFT, Key::Keypad4},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, Key::Keypad5},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, Key::Keypad6},
      {SDL_SCANCODE_KP_7, SDLK_HOME, Key::Keypad7},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, Key::Keypad8},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, Key::Keypad9},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, Key::KeypadPeriod},
      {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, Key::KeypadPeriod},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::KeypadEnter},
      // C by the layout's letter (Ctrl-C), wherever the layout puts it.
      {SDL_SCANCODE_C, SDLK_c, Key::LetterC},
      {SDL_SCANCODE_I, SDLK_c, Key::LetterC},
      {SDL_SCANCODE_C, SDLK_j, Key::Other},
      // A key remapped by the desktop acts as what it was mapped to.
      {SDL_SCANCODE_CAPSLOCK, SDLK_ESCAPE, Key::Escape},
      {SDL_SCANCODE_A, SDLK_a, Key::Other},
      {SDL_SCANCODE_1, SDLK_1, Key::Other},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Key::Other},
      {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, Key::Other},
  };
  for (const Case& c : cases) {
    // Both names go into the message because a scancode can stand in more than one row: keypad 0
    // appears once as a digit and once as Insert.
    EXPECT_EQ(MapKey(c.scancode, c.keycode), c.expected)
        << SDL_GetScancodeName(c.scancode) << " / " << SDL_GetKeyName(c.keycode);
  }
}

// Left and right keys fold into one flag each. The two locks are read from the same mask as
// states, so no key press has to be tracked to know them.
TEST(KeyMapping, ModifiersAndRealLockStates) {
  struct Case {
    Uint16 mod;
    bool shift, ctrl, alt, caps, num;
  };
  // A row with a single bit expects the other four flags to be false, which catches a mask that is
  // too wide. The GUI and MODE bits have no flag and must not raise another. In the last row left
  // Shift, right Ctrl, Caps and Num set everything except alt.
  const std::vector<Case> cases = {
      {KMOD_NONE, false, false, false, false, false},
      {KMOD_LSHIFT, true, false, false, false, false},
      {KMOD_RSHIFT, true, false, false, false, false},
      {KMOD_LCTRL, false, true, false, false, false},
      {KMOD_RCTRL, false, true, false, false, false},
      {KMOD_LALT, false, false, true, false, false},
      {KMOD_RALT, false, false, true, false, false},
      {KMOD_CAPS, false, false, false, true, false},
      {KMOD_NUM, false, false, false, false, true},
      {KMOD_GUI | KMOD_MODE, false, false, false, false, false},
      {KMOD_LSHIFT | KMOD_RCTRL | KMOD_CAPS | KMOD_NUM, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mod 0x" << std::hex << c.mod);
    const KeyModifiers mods = MapModifiers(c.mod);
    EXPECT_EQ(mods.shift, c.shift);
    EXPECT_EQ(mods.ctrl, c.ctrl);
    EXPECT_EQ(mods.alt, c.alt);
    EXPECT_EQ(mods.capsLock, c.caps);
    EXPECT_EQ(mods.numLock, c.num);
  }
}

// WindowKeyFor goes by keycode and modifiers alone. None marks a key that is not the window's, as
// Ctrl+C must be, since MapKey has a meaning of its own for that letter.
TEST(KeyMapping, TheWindowKeepsItsOwnKeys) {
  struct Case {
    SDL_Keycode keycode;
    Uint16 mod;
    WindowKey expected;
  };
  // Lock bits must not matter, so the modifiers have to be tested by mask and not compared whole:
  // right Alt with Num Lock still toggles fullscreen, and Ctrl+M works with Caps Lock on. Shift is
  // let through with Ctrl because plus is a shifted key on many layouts.
  const std::vector<Case> cases = {
      {SDLK_RETURN, KMOD_LALT, WindowKey::ToggleFullscreen},
      {SDLK_RETURN, KMOD_RALT | KMOD_NUM, WindowKey::ToggleFullscreen},
      {SDLK_RETURN, KMOD_NONE, WindowKey::None},
      {SDLK_RETURN, KMOD_LCTRL, WindowKey::None},
      {SDLK_F11, KMOD_NONE, WindowKey::ToggleFullscreen},
      {SDLK_PRINTSCREEN, KMOD_NONE, WindowKey::Screenshot},
      {SDLK_F10, KMOD_NONE, WindowKey::None},
      {SDLK_F9, KMOD_LALT, WindowKey::None},
      {SDLK_EQUALS, KMOD_LCTRL, WindowKey::Louder},
      {SDLK_PLUS, KMOD_RCTRL | KMOD_SHIFT, WindowKey::Louder},
      {SDLK_KP_PLUS, KMOD_LCTRL | KMOD_NUM, WindowKey::Louder},
      {SDLK_MINUS, KMOD_LCTRL, WindowKey::Softer},
      {SDLK_KP_MINUS, KMOD_RCTRL, WindowKey::Softer},
      {SDLK_m, KMOD_LCTRL | KMOD_CAPS, WindowKey::ToggleMute},
      // Without Ctrl they are the program's characters; Ctrl+Alt is the desktop's.
      {SDLK_MINUS, KMOD_NONE, WindowKey::None},
      {SDLK_EQUALS, KMOD_SHIFT, WindowKey::None},
      {SDLK_m, KMOD_NONE, WindowKey::None},
      {SDLK_MINUS, KMOD_LCTRL | KMOD_LALT, WindowKey::None},
      {SDLK_c, KMOD_LCTRL, WindowKey::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowKeyFor(c.keycode, c.mod), c.expected)
        << SDL_GetKeyName(c.keycode) << " mod 0x" << std::hex << c.mod;
  }
}

}  // namespace
}  // namespace vextron
