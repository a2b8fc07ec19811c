// What an export is asked for: where it goes, at what size, and whether it is
// one picture instead of a video.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vextron {

class HeadlessPlatform;

// A program run on the exporter's headless platform: it builds a runtime on
// it, scripts the inputs at their emulated moments and runs the program to
// its end. lengthMicros is how long the run is known to last (0: unknown),
// for the progress shown.
struct ProgramRun {
  std::function<void(HeadlessPlatform&)> run;
  int64_t lengthMicros = 0;
};

struct ExportOptions {
  std::string outPath;  // .webm or .mp4 (a video), or the PNG of `atMicros`
  int width = 1440;     // the output, both even for 4:2:0 video
  int height = 1080;
  int framesPerSecond = 60;
  // One picture: the one shown at this emulated moment, saved to outPath.
  std::optional<int64_t> atMicros;
  // Percent and speed on standard error about once a second (a terminal only).
  bool progress = false;
};

// What an export produced.
struct ExportResult {
  int64_t emulatedMicros = 0;  // the length of the run (up to the picture, with atMicros)
  int64_t videoFrames = 0;
  int64_t audioSamples = 0;
};

}  // namespace vextron
