// Shared pieces of the scenario tests: a temporary current directory holding
// the built data files, and a headless runtime to run a program on.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "host/host_comforts.h"
#include "host/program_host.h"
#include "platform/headless/headless_platform.h"
#include "services/os/os.h"
#include "services/runtime.h"

namespace vextron::testing {

// Makes a fresh directory the current one for the test's lifetime; with data,
// the built sprite file and first score files are copied in.
class TempWorkDir {
 public:
  explicit TempWorkDir(bool withData = true) {
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    path_ = MakeFreshDirectory(fs::temp_directory_path());
    if (withData) {
      for (const char* name : {"VEXTRON.DAT", "SCORES1.VEX", "SCORES2.VEX", "SCORES3.VEX"}) {
        const fs::path built = fs::path(VEXTRON_BINARY_DIR) / name;
        if (fs::exists(built)) fs::copy_file(built, path_ / name);
      }
    }
    fs::current_path(path_);
  }
  ~TempWorkDir() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
  }
  TempWorkDir(const TempWorkDir&) = delete;
  TempWorkDir& operator=(const TempWorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
  }
  // A stand-in for the other program: a file that can be run.
  void WriteProgram(const std::string& name) const {
    const std::string file = os::ProgramFileName(name);
    WriteFile(file, "#!/bin/sh\n");
    std::filesystem::permissions(path_ / file, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  // A new directory no one else holds (mkdtemp's job, which Windows lacks):
  // creating a directory fails when its name is taken.
  static std::filesystem::path MakeFreshDirectory(const std::filesystem::path& parent) {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::filesystem::path path = parent / ("vextron-test-" + std::to_string(seed()));
      if (std::filesystem::create_directory(path)) return path;
    }
    throw std::runtime_error("no fresh temporary directory");
  }

  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A headless platform and a runtime on it. Script input on `platform` (times
// are emulated microseconds from the program's start), then Run a program.
struct HeadlessSession {
  explicit HeadlessSession(HeadlessPacing pacing = HeadlessPacing::Visible) : platform(pacing) {}

  HeadlessPlatform platform;
  std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(platform);
  HostComforts comforts{*runtime};

  ProgramOutcome Run(const std::function<void(Runtime&)>& body) {
    return RunProgram(*runtime, "test", body);
  }
  int64_t now() const { return runtime->clock().Now(); }
};

// The settings file as the front end writes it: nine integers in print form,
// the name padded to 20 (or an empty line), CR LF, and the end byte.
inline std::string SettingsFileBytes(int horizontalShift, int monitorColor, int controlMode,
                                     int soundOn, int recordScores, int startLevel, int scoreSlot,
                                     const std::string& playerName) {
  auto line = [](int n) {
    return (n < 0 ? std::string("-") : std::string(" ")) + std::to_string(n < 0 ? -n : n) + " \r\n";
  };
  std::string name = playerName;
  if (!name.empty() && name.size() < 20) name.append(20 - name.size(), ' ');
  return line(0) + line(monitorColor) + line(horizontalShift) + line(monitorColor) +
         line(controlMode) + line(soundOn) + line(recordScores) + line(startLevel) +
         line(scoreSlot) + name + "\r\n\x1a";
}

}  // namespace vextron::testing
