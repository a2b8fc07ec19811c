/*
 * Reads a player's file through os::ReadSmallFile into text or a one-line problem, and quotes
 * bytes for messages.
 */
#include "host/player_file.h"

#include "services/os/os.h"

namespace vextron {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

PlayerFile ReadPlayerFile(const std::string& path, size_t limit) {
  os::SmallFile file = os::ReadSmallFile(path, limit);
  PlayerFile result;
  // Only a refusal fills the problem; a missing file returns read as false with no message, so the
  // caller can use defaults quietly.
  if (file.status == os::SmallFile::Status::Refused) {
    result.problem = path + ": not read (" + file.reason + "); ignored";
  }
  if (file.status != os::SmallFile::Status::Read) return result;
  result.read = true;
  result.text = std::move(file.bytes);
  if (result.text.starts_with(kByteOrderMark)) result.text.erase(0, kByteOrderMark.size());
  return result;
}

std::string Quoted(std::string_view text, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string quoted = "'";
  // The limit counts bytes of input, not of output: a newline uses one of them yet shows as the
  // four characters \x0a.
  for (size_t i = 0; i < text.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      quoted += static_cast<char>(c);
    } else {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 15];
    }
  }
  if (text.size() > limit) quoted += "...";
  return quoted + "'";
}

}  // namespace vextron
