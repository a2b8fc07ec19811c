// A fresh, empty folder of our own under the system's temporary folder,
// removed with all it holds at the end: where a replay is played again or a
// carried file is checked, away from the player's own files.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace vextron {

class ScratchFolder {
 public:
  // Throws std::filesystem::filesystem_error when none can be made.
  explicit ScratchFolder(std::string_view prefix) {
    namespace fs = std::filesystem;
    std::random_device seed;
    const fs::path parent = fs::temp_directory_path();
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path path = parent / (std::string(prefix) + "-" + std::to_string(seed()));
      if (fs::create_directory(path, error)) {
        path_ = path;
        return;
      }
    }
    throw fs::filesystem_error("no scratch folder", parent, error);
  }
  ~ScratchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vextron
