/*
 * Writes a file whole under a temporary name in the target's own folder, then renames it into
 * place, and cleans up on failure.
 */
#include "host/replay/replay_writer.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "services/os/utf8_path.h"

namespace vextron {

bool WriteFileReplacing(const std::filesystem::path& target, const Bytes& bytes,
                        std::string* error) {
  // With the process id this keeps two writes at once from sharing a temporary file.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path temporary =
      target.parent_path() /
      os::PathFromUtf8("." + os::Utf8FromPath(target.filename()) + ".tmp-" +
                       std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::error_code failure;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closed before the rename, so a failed flush is seen while the old file still stands.
    out.close();
    if (!out) failure = std::make_error_code(std::errc::io_error);
  }
  if (!failure) std::filesystem::rename(temporary, target, failure);
  if (!failure) return true;
  if (error) *error = os::Utf8FromPath(target) + ": " + failure.message();
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  return false;
}

}  // namespace vextron
