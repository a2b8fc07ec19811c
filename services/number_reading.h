// Reading decimal numbers from text, as typed into a line or read from a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vextron {

struct NumberPrefix {
  size_t length = 0;  // characters forming the number; 0 when the text starts with none
  double value = 0.0;
};

// The number at the start of text: an optional sign, digits with an optional
// fraction (at least one digit in all), and an optional exponent (E or D).
NumberPrefix ReadNumberPrefix(std::string_view text);

// value rounded to the nearest integer, or nothing outside -32768..32767.
std::optional<int> RoundToInteger(double value);

}  // namespace vextron
