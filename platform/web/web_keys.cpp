/*
 * Turns the two names a browser gives a pressed key into one Key, and decides whether the press
 * also types a character. Two fixed tables are searched in turn, and Key::Other stands for a name
 * found in neither. Nothing here keeps state, so a press is judged by its arguments alone.
 */
#include "platform/web/web_keys.h"

#include <array>
#include <utility>

namespace vextron {
namespace {

using Entry = std::pair<std::string_view, Key>;

constexpr std::array kByCode{
    Entry{"Numpad0", Key::Keypad0},         Entry{"Numpad1", Key::Keypad1},
    Entry{"Numpad2", Key::Keypad2},         Entry{"Numpad3", Key::Keypad3},
    Entry{"Numpad4", Key::Keypad4},         Entry{"Numpad5", Key::Keypad5},
    Entry{"Numpad6", Key::Keypad6},         Entry{"Numpad7", Key::Keypad7},
    Entry{"Numpad8", Key::Keypad8},         Entry{"Numpad9", Key::Keypad9},
    Entry{"NumpadDecimal", Key::KeypadPeriod}, Entry{"NumpadEnter", Key::KeypadEnter},
    // Ctrl+Pause arrives as the Pause key whose `key` is "Cancel".
    Entry{"Pause", Key::Pause},
};

// Both c and C are listed because Shift and Caps Lock change the key's name.
constexpr std::array kByKey{
    Entry{"Enter", Key::Enter},       Entry{"Backspace", Key::Backspace},
    Entry{"Tab", Key::Tab},           Entry{"Escape", Key::Escape},
    Entry{" ", Key::Space},           Entry{"F1", Key::F1},
    Entry{"F2", Key::F2},             Entry{"F3", Key::F3},
    Entry{"F4", Key::F4},             Entry{"F5", Key::F5},
    Entry{"F6", Key::F6},             Entry{"F7", Key::F7},
    Entry{"F8", Key::F8},             Entry{"F9", Key::F9},
    Entry{"F10", Key::F10},           Entry{"F11", Key::F11},
    Entry{"F12", Key::F12},           Entry{"ArrowUp", Key::Up},
    Entry{"ArrowDown", Key::Down},    Entry{"ArrowLeft", Key::Left},
    Entry{"ArrowRight", Key::Right},  Entry{"Home", Key::Home},
    Entry{"End", Key::End},           Entry{"PageUp", Key::PageUp},
    Entry{"PageDown", Key::PageDown}, Entry{"Insert", Key::Insert},
    Entry{"Delete", Key::Delete},     Entry{"c", Key::LetterC},
    Entry{"C", Key::LetterC},         Entry{"Pause", Key::Pause},
};

template <typename Table>
Key Find(const Table& table, std::string_view name) {
  for (const auto& [entry, key] : table) {
    if (entry == name) return key;
  }
  return Key::Other;
}

// One character in UTF-8: a lead byte and its continuation bytes only.
bool OneCharacter(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte alone gives the expected length: é (0xC3 0xA9) passes with 2 bytes, while "F1"
  // fails, as its lead byte asks for 1 and there are 2.
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return text.size() == length;
}

}  // namespace

Key MapDomKey(std::string_view code, std::string_view key) {
  // The order matters: with Num Lock off, Numpad7 arrives with the key "Home" and must become
  // Keypad7, not Home.
  const Key byCode = Find(kByCode, code);
  if (byCode != Key::Other) return byCode;
  return Find(kByKey, key);
}

// The result is a view into key, so it must be copied to outlive the caller's string.
std::string_view DomKeyText(std::string_view key, const KeyModifiers& mods, bool meta) {
  if (mods.ctrl || mods.alt || meta || !OneCharacter(key)) return {};
  return key;
}

}  // namespace vextron
