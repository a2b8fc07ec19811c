// What a program hands the next one besides its files: the emulated lock
// keys of the keyboard status byte. The front end switches Caps Lock on and
// Num Lock off, and on the original machine that byte carried into the game
// and back. Each host carries the record its own way (across exec, within a
// page) and gives it to the next program's Runtime.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/keyboard.h"

namespace vextron {

using HandOver = LockKeys;

// The record as a short text ("caps=1 num=0"), for hosts that carry text.
std::string EncodeHandOver(const HandOver& handOver);
// Only what EncodeHandOver writes is taken; anything else is no record, and
// the program starts from the desktop's own lock state.
std::optional<HandOver> DecodeHandOver(std::string_view text);

}  // namespace vextron
