// Paths are UTF-8 text everywhere in the programs. A std::filesystem::path
// made from char text reads it in the system's narrow encoding, which on
// Windows is the ANSI code page, not UTF-8: every path made from text, and
// every text made from a path, goes through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vextron::os {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace vextron::os
