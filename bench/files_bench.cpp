// Real time of the file services on the paths the programs take: loading the
// sprite file item by item, and rewriting a score file with its replacement.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/files.h"

namespace vextron {
namespace {

// A private current directory for the benchmark's files.
class BenchDirectory {
 public:
  BenchDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vextron-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~BenchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void BM_LoadSpriteSizedFile(benchmark::State& state) {
  BenchDirectory directory;
  {
    std::ofstream out("VEXTRON.DAT", std::ios::binary);
    for (int i = 0; i < 1688; ++i) out << (i % 7 == 0 ? -22332 : i) << "\r\n";
    out << '\x1a';
  }
  MachineClock clock;
  FileTable files(clock);
  for (auto _ : state) {
    files.OpenTextFile("VEXTRON.DAT", FileMode::Input, 1);
    int sum = 0;
    for (int i = 0; i < 1688; ++i) sum += files.ReadItemInteger(1);
    files.CloseFile(1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LoadSpriteSizedFile)->Unit(benchmark::kMicrosecond);

void BM_RewriteScoreFile(benchmark::State& state) {
  BenchDirectory directory;
  MachineClock clock;
  FileTable files(clock);
  const std::string slot = "PLAYER NAME          " + std::string(36, ' ') + " ";
  for (auto _ : state) {
    files.OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
    for (int line = 0; line < 15; ++line) files.WriteLine(1, {slot}, WriteForm::Quoted);
    files.CloseFile(1);  // includes the flush to disk and the rename
  }
}
BENCHMARK(BM_RewriteScoreFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextron
