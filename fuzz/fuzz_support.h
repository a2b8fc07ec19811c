// What every fuzz target shares: a private current directory (under TMPDIR,
// which scripts/fuzz clears afterwards), a headless
// platform that shows no picture (nothing to present, so an input costs only
// its parsing) and lets a target script any input event, and a fresh runtime
// per input, so a finding reproduces from its input alone.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_comforts.h"
#include "host/program_host.h"
#include "platform/headless/headless_platform.h"
#include "services/runtime.h"

// Undefined behaviour stops the run like any other finding.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace vextron::fuzzing {

inline const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vextron-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    return std::filesystem::path(pattern);
  }();
  return path;
}

// Empties the scratch directory (made and entered first), so nothing of the
// last input carries over.
inline void FreshScratchDirectory() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory(), error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

inline void WriteInput(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The names in the scratch directory, sorted.
inline std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FuzzPlatform : public HeadlessPlatform {
 public:
  bool DisplayVisible() override { return false; }
};

// A fresh platform and runtime per input, without audio (a fuzzed tune may
// last hours of virtual time). Both are built in the same static storage each
// time: allocating their large buffers anew cost more than most inputs.
class FuzzSession {
 public:
  FuzzSession() : platform(Slots().platform.emplace()) {
    FreshScratchDirectory();
    platform.SetAudioAvailable(false);
    runtime = &Slots().runtime.emplace(platform);
    Slots().comforts.emplace(*runtime);
  }
  ~FuzzSession() {
    Slots().comforts.reset();
    Slots().runtime.reset();
    Slots().platform.reset();
  }
  FuzzSession(const FuzzSession&) = delete;
  FuzzSession& operator=(const FuzzSession&) = delete;

  FuzzPlatform& platform;
  Runtime* runtime;

 private:
  struct Storage {
    std::optional<FuzzPlatform> platform;
    std::optional<Runtime> runtime;
    std::optional<HostComforts> comforts;
  };
  static Storage& Slots() {
    static Storage storage;
    return storage;
  }
};

// Whether every pixel holds a colour 0..3. Kept out of the coverage: its
// 64000 comparisons say nothing about the input and cost more than most inputs.
__attribute__((no_sanitize("coverage"))) inline bool PixelsInRange(const Screen& screen) {
  const uint8_t* pixels = screen.Pixels().data();
  for (size_t i = 0; i < screen.Pixels().size(); ++i) {
    if (pixels[i] > 3) return false;
  }
  return true;
}

// With VEXTRON_FUZZ_OUTCOME set, prints what a program run came to: the error,
// the hand-over, the emulated end and a digest of the last screen. The same
// lines before and after a change of a target's input format show that its
// seeds still do what they did.
inline void TellOutcome(Runtime& rt, const ProgramOutcome& outcome) {
  static const bool tell = std::getenv("VEXTRON_FUZZ_OUTCOME") != nullptr;
  if (!tell) return;
  uint64_t digest = 1469598103934665603ULL;
  for (uint8_t pixel : rt.screen().Pixels()) digest = (digest ^ pixel) * 1099511628211ULL;
  for (const TextCell& cell : rt.screen().Cells()) {
    digest = (digest ^ cell.character ^ (cell.attribute << 8)) * 1099511628211ULL;
  }
  std::fprintf(stderr, "outcome: error \"%s\" chain \"%s\" end %lld us screen %016llx\n",
               outcome.errorMessage.c_str(), outcome.chainPath.c_str(),
               static_cast<long long>(rt.clock().Now()), static_cast<unsigned long long>(digest));
}

// A file the build made (the sprite file, first score files), whole.
inline std::string BuiltFile(const char* name) {
  std::ifstream in(std::filesystem::path(VEXTRON_BINARY_DIR) / name, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (bytes.empty()) std::abort();  // build the sprite_file and score_files targets
  return bytes;
}

// A stand-in for the other program, in bin/, where chaining looks for it.
inline void InstallStandIn(HeadlessPlatform& platform, const char* program) {
  std::filesystem::create_directory("bin");
  const std::string path = std::string("bin/") + program;
  WriteInput(path.c_str(), "#!/bin/sh\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  platform.SetProgramDirectory("bin");
}

// One key going down, and one typed character, as the platform delivers them.
inline InputEvent KeyEvent(Key key) {
  InputEvent event;
  event.key = key;
  return event;
}

inline InputEvent TextEvent(char c) {
  InputEvent event;
  event.type = InputEvent::Type::Text;
  event.text = std::string(1, c);
  return event;
}

}  // namespace vextron::fuzzing
