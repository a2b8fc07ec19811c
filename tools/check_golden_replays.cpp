// Plays every golden replay of FOLDER again with the sprite file SPRITES and
// compares what it gives with the outcome kept beside it, as the unit test
// of the other builds does: the WebAssembly build's check, run by node.
//
//   node check_golden_replays.js FOLDER SPRITES
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tests/support/golden_replays.h"

namespace fs = std::filesystem;
using namespace vextron;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: check_golden_replays FOLDER SPRITES\n");
    return 2;
  }
  int checked = 0, failed = 0;
  try {
    for (const fs::path& file : golden::GoldenReplays(argv[1])) {
      const std::string kept = golden::ReadText(golden::OutcomeFileOf(file));
      const std::string outcome = golden::OutcomeOf(file, argv[2]);
      ++checked;
      if (outcome == kept) {
        std::printf("%s: as kept\n", file.filename().string().c_str());
      } else {
        ++failed;
        std::printf("%s: NOT as kept; kept:\n%sgiven:\n%s", file.filename().string().c_str(),
                    kept.c_str(), outcome.c_str());
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "check_golden_replays: %s\n", error.what());
    return 1;
  }
  std::printf("%d golden replays, %d not as kept\n", checked, failed);
  return failed == 0 && checked > 0 ? 0 : 1;
}
