// How many times real time the export goes: scripted play of the real game
// (each game lost played again) exported to WebM and to MP4 at the default 1440 x 1080, with the
// file's size per minute of play.
//
//   vextron_export_bench [SECONDS] [webm|mp4|both] [WxH] [FOLDER]
// (default: 60 s, both, 1440x1080); with a folder the videos are kept there
// as level.webm and level.mp4. Run under `taskset -c 0,1` for two cores.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/cli_options.h"
#include "export/export_replay.h"
#include "tests/export/scripted_level.h"

namespace {

using namespace vextron;

void Measure(const std::string& extension, int64_t lengthMicros, int width, int height,
             const std::string& keep) {
  const std::filesystem::path out =
      keep.empty() ? std::filesystem::temp_directory_path() / ("vextron-export-bench." + extension)
                   : std::filesystem::absolute(keep) / ("level." + extension);
  ExportOptions options;
  options.outPath = out.string();
  options.width = width;
  options.height = height;
  const auto start = std::chrono::steady_clock::now();
  const ExportResult result = ExportReplay(testing::ScriptedLevel(lengthMicros, true), options);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double emulated = static_cast<double>(result.emulatedMicros) / 1e6;
  const double megabytes = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
  std::printf(
      "%-4s %dx%d: %.1f s of play in %.2f s: %.1fx real time, %lld frames, %.2f MB (%.2f MB a "
      "minute)\n",
      extension.c_str(), width, height, emulated, wall, emulated / wall,
      static_cast<long long>(result.videoFrames), megabytes, megabytes * 60 / emulated);
  if (keep.empty()) std::filesystem::remove(out);
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t seconds = argc > 1 ? std::atoll(argv[1]) : 60;
  const std::string only = argc > 2 && std::string(argv[2]) != "both" ? argv[2] : "";
  const std::string keep = argc > 4 ? argv[4] : "";
  int width = 1440, height = 1080;
  if (argc > 3 && !ParseSize(argv[3], width, height)) {
    std::fprintf(stderr, "bad size %s\n", argv[3]);
    return 2;
  }
  try {
    for (const char* extension : {"webm", "mp4"}) {
      if (only.empty() || only == extension)
        Measure(extension, seconds * 1'000'000, width, height, keep);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
