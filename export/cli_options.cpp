/*
 * Reads the arguments once from left to right: an option takes the arguments after it as its
 * values, and the rest collect in order as positional. How many of those are needed is settled
 * after the loop, since --at may stand anywhere and brings its own output file. The first fault
 * sets error and ends the parse with nullopt. Numbers are only read here; the range and evenness
 * of the size are checked in ExportReplay.
 */
#include "export/cli_options.h"

#include <charconv>
#include <cmath>

namespace vextron {
namespace {

// At most six characters, so the result fits an int. Leftover text ("12a") or a negative number
// fails, but value may already have been overwritten by then.
bool WholeNumber(std::string_view text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  // A height of 500 gives 2000 / 6 = 333.3, rounded to 333 and doubled to 666.
  if (x == std::string::npos) {
    if (!WholeNumber(text, height)) return false;
    // 4:3, rounded to an even width for 4:2:0 video.
    width = static_cast<int>(std::lround(height * 4.0 / 6.0)) * 2;
    return true;
  }
  std::string_view all(text);
  return WholeNumber(all.substr(0, x), width) && WholeNumber(all.substr(x + 1), height);
}

bool ParseMoment(const std::string& text, int64_t& micros) {
  std::string_view rest(text);
  int minutes = 0;
  const size_t colon = rest.find(':');
  if (colon != std::string_view::npos) {
    if (!WholeNumber(rest.substr(0, colon), minutes)) return false;
    rest.remove_prefix(colon + 1);
  }
  const size_t dot = rest.find('.');
  int seconds = 0;
  if (!WholeNumber(rest.substr(0, dot), seconds)) return false;
  // After a colon the seconds need two digits, so "1:5" and "1:5.0" fail; without a colon, "90" is
  // ninety seconds.
  if (colon != std::string_view::npos && (seconds > 59 || dot == 1 || rest.size() < 2))
    return false;
  int64_t fraction = 0;
  if (dot != std::string_view::npos) {
    const std::string_view digits = rest.substr(dot + 1);
    if (digits.empty() || digits.size() > 6) return false;
    int value = 0;
    if (!WholeNumber(digits, value)) return false;
    fraction = value;
    // Scaled to six places: "25" becomes 250000.
    for (size_t n = digits.size(); n < 6; ++n) fraction *= 10;
  }
  // Widened first, because six digits of minutes in microseconds would overflow an int.
  micros = (static_cast<int64_t>(minutes) * 60 + seconds) * 1'000'000 + fraction;
  return true;
}

std::optional<CliOptions> ParseCli(const std::vector<std::string>& args, std::string& error) {
  CliOptions cli;
  ExportOptions& options = cli.exportOptions;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moving i on keeps the loop from reading the value as an argument of its own.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--size") {
      const std::string* size = value("a size (WxH or a height)");
      if (size == nullptr) return std::nullopt;
      if (!ParseSize(*size, options.width, options.height)) {
        error = "--size " + *size + ": give WxH (1440x1080) or a height (1080)";
        return std::nullopt;
      }
    } else if (arg == "--at") {
      const std::string* moment = value("a moment (MM:SS) and a PNG file");
      if (moment == nullptr) return std::nullopt;
      int64_t micros = 0;
      if (!ParseMoment(*moment, micros)) {
        error = "--at " + *moment + ": give the moment as MM:SS";
        return std::nullopt;
      }
      const std::string* png = value("a PNG file after the moment");
      if (png == nullptr) return std::nullopt;
      options.atMicros = micros;
      options.outPath = *png;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  // Presence counts, not the value: --at 0:00 still wants one positional.
  const size_t wanted = options.atMicros ? 1 : 2;
  if (positional.size() != wanted) {
    error = options.atMicros ? "give the replay, and with --at no video file"
                             : "give the replay and the video file (.webm or .mp4)";
    return std::nullopt;
  }
  cli.replayPath = positional[0];
  if (!options.atMicros) options.outPath = positional[1];
  return cli;
}

}  // namespace vextron
