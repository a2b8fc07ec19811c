// What every fuzz target shares: a private current directory and a headless
// runtime without audio (a fuzzed tune may last for hours of virtual time).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "services/runtime.h"

namespace vextron::fuzzing {

inline void EnterScratchDirectory() {
  static const bool entered = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vextron-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return true;
  }();
  (void)entered;
}

inline void WriteInput(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct FuzzSession {
  FuzzSession() {
    EnterScratchDirectory();
    platform.SetAudioAvailable(false);
    runtime = std::make_unique<Runtime>(platform);
  }
  HeadlessPlatform platform;
  std::unique_ptr<Runtime> runtime;
};

}  // namespace vextron::fuzzing
