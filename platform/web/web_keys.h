// From the browser's KeyboardEvent to the keys the services know, the same
// way the window maps SDL's keys: the keypad by position (`code`, whatever
// Num Lock says), the rest by the layout's key (`key`), so a remapped key acts
// as what it is mapped to.
#pragma once

#include <string_view>

#include "services/platform.h"

namespace vextron {

Key MapDomKey(std::string_view code, std::string_view key);

// The typed character of a key press: `key` when it is one character and
// neither Ctrl nor Alt (nor the system key) is held; empty otherwise.
std::string_view DomKeyText(std::string_view key, const KeyModifiers& mods, bool meta);

}  // namespace vextron
