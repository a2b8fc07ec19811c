// The outline letters of the title word, as drawing macros.
#pragma once

#include <array>
#include <string_view>

namespace vextron {

constexpr int kTitleLetterCount = 7;

// Each string starts at the letter's top-left corner, where the pen is set,
// and stays inside a 31 x 31 square from there (right and down).
extern const std::array<std::string_view, kTitleLetterCount> kTitleLetters;

}  // namespace vextron
