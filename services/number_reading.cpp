/*
 * Reads a decimal number off the front of a text and rounds numbers to 16-bit integers. The scan
 * marks out sign, digits, fraction and exponent by position, then rebuilds them in one fixed
 * spelling for the library conversion. A caller can compare the returned length with its text to
 * see whether anything follows the number.
 */
#include "services/number_reading.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>

namespace vextron {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

NumberPrefix ReadNumberPrefix(std::string_view text) {
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t intStart = i;
  i = SkipDigits(text, i);
  const size_t intEnd = i;
  size_t fracStart = i, fracEnd = i;
  if (i < text.size() && text[i] == '.') {
    fracStart = i + 1;
    fracEnd = i = SkipDigits(text, fracStart);
  }
  // "5." and ".5" pass; "-" and "." alone do not.
  if (intEnd == intStart && fracEnd == fracStart) return {};  // no digit at all

  // The exponent counts only with at least one digit after the letter.
  std::string_view exponentDigits;
  bool exponentNegative = false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // A separate index, so that "12E+" leaves i after the 12 and gives length 2.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
      exponentNegative = text[j] == '-';
      ++j;
    }
    const size_t digitsEnd = SkipDigits(text, j);
    if (digitsEnd > j) {
      exponentDigits = text.substr(j, digitsEnd - j);
      i = digitsEnd;
    }
  }

  // "+.5D3" becomes "0.50e3": from_chars takes neither a leading plus nor a D exponent, and the
  // added zeros keep digits on both sides of the point.
  std::string canonical = negative ? "-" : "";
  canonical.append(text.substr(intStart, intEnd - intStart));
  if (intEnd == intStart) canonical += '0';
  canonical += '.';
  canonical.append(text.substr(fracStart, fracEnd - fracStart));
  canonical += '0';
  if (!exponentDigits.empty()) {
    canonical += exponentNegative ? "e-" : "e";
    canonical.append(exponentDigits);
  }
  NumberPrefix result;
  result.length = i;
#ifdef __cpp_lib_to_chars
  const auto [end, error] =
      std::from_chars(canonical.data(), canonical.data() + canonical.size(), result.value);
  (void)end;
  const bool outOfRange = error == std::errc::result_out_of_range;
#else
  // Standard libraries without floating-point from_chars (the browser
  // build's); the canonical text reads the same in the "C" locale.
  errno = 0;
  result.value = std::strtod(canonical.c_str(), nullptr);
  const bool outOfRange = errno == ERANGE;
#endif
  // from_chars leaves the value untouched when out of range, so it is set here: "1e-400" gives 0,
  // "-1e400" minus infinity, which RoundToInteger refuses.
  if (outOfRange) {
    // Too small rounds to 0; too large is beyond any integer.
    const bool tiny = exponentNegative;
    const double huge = std::numeric_limits<double>::infinity();
    result.value = tiny ? 0.0 : (negative ? -huge : huge);
  }
  return result;
}

std::optional<int> RoundToInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Halves go away from zero, and the range is checked after rounding: 32767.4 gives 32767,
  // 32767.5 gives nothing.
  const double rounded = std::round(value);
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  return static_cast<int>(rounded);
}

}  // namespace vextron
