// Creates the first score files "SCORES1.VEX" .. "SCORES3.VEX" in a folder:
// nine blank player slots and six level highs, every score 0. A score file
// that exists already (under any case of its name) is left as it is, since
// players' scores live there.
//
//   make_score_files <folder>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "datafiles/score_file.h"
#include "services/errors.h"
#include "services/machine_clock.h"

namespace fs = std::filesystem;
using namespace vextron;

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool ExistsInAnyCase(const fs::path& folder, const std::string& name) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (Upper(entry.path().filename().string()) == name) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  try {
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    // The file services work in the current directory, as the programs do.
    fs::current_path(folder);
    MachineClock clock;
    FileTable files(clock);
    for (int controlMode = 1; controlMode <= 3; ++controlMode) {
      const std::string name = ScoreFileName(controlMode);
      if (ExistsInAnyCase(".", name)) continue;
      ScoreRecords blank;
      files.OpenTextFile(name, FileMode::Output, 1);
      WriteScoreFile(files, 1, blank);
      files.CloseFile(1);
      std::printf("make_score_files: created %s\n", (folder / name).string().c_str());
    }
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "make_score_files: %s %s\n", error.what(), error.detail().c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_score_files: %s\n", error.what());
    return 1;
  }
  return 0;
}
