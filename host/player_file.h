// A file the player keeps and may have put anything in place of: read only
// if it is a small regular file, never waiting, and quoted safely in the
// messages about it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vextron {

constexpr size_t kPlayerFileLimit = 64 * 1024;
constexpr size_t kQuoteLimit = 40;

struct PlayerFile {
  bool read = false;  // false: missing or refused, the defaults apply
  std::string text;   // without a leading UTF-8 byte-order mark
  // Refused: one line naming the file and why, "PATH: not read (it is a
  // folder, not a file); ignored"; "" when read or simply missing.
  std::string problem;
};

PlayerFile ReadPlayerFile(const std::string& path, size_t limit = kPlayerFileLimit);

// `text` in single quotes for a message: at most `limit` bytes of it, cut
// with "...", every byte outside printable ASCII written as \xNN, so
// nothing reaches a terminal raw and a NUL cuts nothing short.
std::string Quoted(std::string_view text, size_t limit = kQuoteLimit);

}  // namespace vextron
