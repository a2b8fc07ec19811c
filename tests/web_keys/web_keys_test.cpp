// The page maps the browser's keys as the window maps SDL's: the same key
// pressed in either gives the programs the same Key, and a character only
// when neither Ctrl nor Alt is held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/sdl/key_mapping.h"
#include "platform/web/web_keys.h"
#include "services/trace.h"

namespace vextron {
namespace {

// One key press as both platforms report it: the first two fields go to MapKey, the next two to
// MapDomKey, and both must give the expected Key.
struct SameKey {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  const char* code;  // KeyboardEvent.code
  const char* key;   // KeyboardEvent.key
  Key expected;
};

// Rows that share a position show which field decides. Numpad4 stays Keypad4 even when the key
// reads ArrowLeft, so the position has to win over the key's meaning there. For letters it is the
// other way round: KeyI with "c" is LetterC, while KeyC with "j" is Other. A new row must keep its
// SDL pair and its browser pair describing the same press.
const SameKey kKeys[] = {
    {SDL_SCANCODE_RETURN, SDLK_RETURN, "Enter", "Enter", Key::Enter},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, "Backspace", "Backspace", Key::Backspace},
    {SDL_SCANCODE_TAB, SDLK_TAB, "Tab", "Tab", Key::Tab},
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape", "Escape", Key::Escape},
    {SDL_SCANCODE_SPACE, SDLK_SPACE, "Space", " ", Key::Space},
    {SDL_SCANCODE_F1, SDLK_F1, "F1", "F1", Key::F1},
    {SDL_SCANCODE_F5, SDLK_F5, "F5", "F5", Key::F5},
    {SDL_SCANCODE_F9, SDLK_F9, "F9", "F9", Key::F9},
    {SDL_SCANCODE_F10, SDLK_F10, "F10", "F10", Key::F10},
    {SDL_SCANCODE_F12, SDLK_F12, "F12", "F12", Key::F12},
    {SDL_SCANCODE_UP, SDLK_UP, "ArrowUp", "ArrowUp", Key::Up},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, "ArrowDown", "ArrowDown", Key::Down},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, "ArrowLeft", "ArrowLeft", Key::Left},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, "ArrowRight", "ArrowRight", Key::Right},
    {SDL_SCANCODE_HOME, SDLK_HOME, "Home", "Home", Key::Home},
    {SDL_SCANCODE_END, SDLK_END, "End", "End", Key::End},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, "PageUp", "PageUp", Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, "PageDown", "PageDown", Key::PageDown},
    {SDL_SCANCODE_INSERT, SDLK_INSERT, "Insert", "Insert", Key::Insert},
    {SDL_SCANCODE_DELETE, SDLK_DELETE, "Delete", "Delete", Key::Delete},
    // The keypad by position, whatever Num Lock makes of it.
    {SDL_SCANCODE_KP_4, SDLK_KP_4, "Numpad4", "4", Key::Keypad4},
    {SDL_SCANCODE_KP_4, SDLK_LEFT, "Numpad4", "ArrowLeft", Key::Keypad4},
    {SDL_SCANCODE_KP_0, SDLK_INSERT, "Numpad0", "Insert", Key::Keypad0},
    {SDL_SCANCODE_KP_2, SDLK_KP_2, "Numpad2", "2", Key::Keypad2},
    {SDL_SCANCODE_KP_6, SDLK_KP_6, "Numpad6", "6", Key::Keypad6},
    {SDL_SCANCODE_KP_9, SDLK_PAGEUP, "Numpad9", "PageUp", Key::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, "NumpadDecimal", ".", Key::KeypadPeriod},
    {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, "NumpadEnter", "Enter", Key::KeypadEnter},
    // The rest by the layout's key: C wherever the layout has it (Ctrl-C).
    {SDL_SCANCODE_C, SDLK_c, "KeyC", "c", Key::LetterC},
    {SDL_SCANCODE_I, SDLK_c, "KeyI", "c", Key::LetterC},
    {SDL_SCANCODE_C, SDLK_j, "KeyC", "j", Key::Other},
    {SDL_SCANCODE_PAUSE, SDLK_PAUSE, "Pause", "Pause", Key::Pause},
    {SDL_SCANCODE_PAUSE, SDLK_CANCEL, "Pause", "Cancel", Key::Pause},  // with Ctrl
    {SDL_SCANCODE_A, SDLK_a, "KeyA", "a", Key::Other},
    {SDL_SCANCODE_1, SDLK_1, "Digit1", "1", Key::Other},
    {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, "ShiftLeft", "Shift", Key::Other},
};

TEST(WebKeys, MapAsTheWindowDoes) {
  for (const SameKey& k : kKeys) {
    // Both strings are shown because a code alone can be ambiguous: Numpad4, KeyC and Pause appear
    // twice.
    SCOPED_TRACE(std::string(k.code) + " / " + k.key);
    // Comparing names makes a failure readable, but it tells keys apart only if their names
    // differ, as Enter and KeypadEnter must.
    const std::string expected = KeyName(k.expected);
    // Each mapping is held against the table instead of against the other, so a mistake made in
    // both still fails, and a failure shows which side is wrong.
    EXPECT_EQ(KeyName(MapDomKey(k.code, k.key)), expected);
    EXPECT_EQ(KeyName(MapKey(k.scancode, k.keycode)), expected);
  }
}

TEST(WebKeys, TypeOneCharacterWithoutCtrlOrAlt) {
  // The meta flag stands apart from ctrl and alt because DomKeyText takes it as a separate
  // argument; it suppresses the text too, as the "v" row shows.
  struct Case {
    const char* key;
    bool ctrl, alt, meta;
    const char* text;
  };
  // The key holds either a character or a key's name, and its length in bytes can't tell which:
  // the accented letter is two UTF-8 bytes and comes through, while "F9" is also two bytes and
  // gives nothing. An empty key gives an empty text.
  for (const Case& c : {Case{"a", false, false, false, "a"}, Case{"A", false, false, false, "A"},
                        Case{" ", false, false, false, " "}, Case{"\xc3\xa9", false, false, false,
                                                                  "\xc3\xa9"},
                        Case{"c", true, false, false, ""}, Case{"x", false, true, false, ""},
                        Case{"v", false, false, true, ""}, Case{"Enter", false, false, false, ""},
                        Case{"F9", false, false, false, ""}, Case{"ArrowLeft", false, false, false, ""},
                        Case{"", false, false, false, ""}}) {
    SCOPED_TRACE(c.key);
    KeyModifiers mods;
    mods.ctrl = c.ctrl;
    mods.alt = c.alt;
    EXPECT_EQ(DomKeyText(c.key, mods, c.meta), c.text);
  }
}

}  // namespace
}  // namespace vextron
