// Real time of the data files' readers and writers on the shipped files: the
// whole sprite file as both programs load it at start, and a score file read
// and rewritten as the game does at the end of every level.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "datafiles/score_file.h"
#include "datafiles/sprite_file.h"
#include "services/machine_clock.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// A private current directory holding copies of the built data files.
class ShippedDataDirectory {
 public:
  ShippedDataDirectory() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "vextron-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    for (const char* name : {kSpriteFileName, "SCORES1.VEX"}) {
      fs::copy_file(fs::path(VEXTRON_BINARY_DIR) / name, path_ / name);
    }
    fs::current_path(path_);
  }
  ~ShippedDataDirectory() {
    fs::current_path(previous_);
    fs::remove_all(path_);
  }

 private:
  fs::path previous_;
  fs::path path_;
};

void BM_LoadShippedSpriteFile(benchmark::State& state) {
  ShippedDataDirectory directory;
  MachineClock clock;
  FileTable files(clock);
  SpriteSet sprites;
  for (auto _ : state) {
    LoadSpriteFile(files, sprites);
    benchmark::DoNotOptimize(sprites);
  }
}
BENCHMARK(BM_LoadShippedSpriteFile)->Unit(benchmark::kMicrosecond);

void BM_ReadAndRewriteScoreFile(benchmark::State& state) {
  ShippedDataDirectory directory;
  MachineClock clock;
  FileTable files(clock);
  for (auto _ : state) {
    ScoreRecords records = LoadScoreFile(files, 1);
    records.slotBest[1][1] += 1;
    files.OpenTextFile(ScoreFileName(1), FileMode::Output, 1);
    WriteScoreFile(files, 1, records);
    files.CloseFile(1);
  }
}
BENCHMARK(BM_ReadAndRewriteScoreFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
