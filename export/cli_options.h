// The command line of vextron-export:
//   vextron-export REPLAY OUT.webm|OUT.mp4 [--size WxH | --size H]
//   vextron-export REPLAY --at MM:SS OUT.png [--size ...]
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/export_options.h"

namespace vextron {

struct CliOptions {
  std::string replayPath;
  ExportOptions exportOptions;
};

// The options, or nullopt with `error` saying what is wrong.
std::optional<CliOptions> ParseCli(const std::vector<std::string>& args, std::string& error);

// "1440x1080", or a height alone for 4:3 ("720": 960 x 720).
bool ParseSize(const std::string& text, int& width, int& height);
// "M:SS", "MM:SS.s" or seconds alone, as emulated microseconds.
bool ParseMoment(const std::string& text, int64_t& micros);

}  // namespace vextron
