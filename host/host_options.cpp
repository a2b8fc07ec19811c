/*
 * Turns text from several sources into one HostOptions, and options back into text. Configuration
 * lines and command-line options with a value both end in ApplyOption, which trims and lowers the
 * value and hands it to a small parser that writes its target only on success. LoadHostOptions
 * applies the sources over the same struct from weakest to strongest, so the order of its calls is
 * the precedence. OptionArguments and RememberedText go the other way, for another program and for
 * the state file, and must keep writing what these parsers accept.
 */
#include "host/host_options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "host/player_file.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

// The carriage return lets files with CRLF line ends parse; the line feed is already gone, since
// ApplyConfigText splits there.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  // All blank: going on would give substr a start of npos, which throws.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The whole text must be one decimal number within low and high. from_chars stops at the first
// other character, so "60%" leaves `last` short of the end and is refused; "+5" and numbers too
// big for int are refused too. On failure `out` keeps its value.
bool ParseInt(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || last != end || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

// Compares exactly, so the text must already be in lower case, as ApplyOption makes it.
bool ParseSwitch(std::string_view text, bool& out) {
  for (std::string_view yes : {"yes", "on", "true", "1"}) {
    if (text == yes) {
      out = true;
      return true;
    }
  }
  for (std::string_view no : {"no", "off", "false", "0"}) {
    if (text == no) {
      out = false;
      return true;
    }
  }
  return false;
}

// WIDTHxHEIGHT or a whole multiple of the picture.
bool ParseWindow(std::string_view text, HostOptions& options) {
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) {
    int scale = 0;
    if (!ParseInt(text, 1, kMaxWindowScale, scale)) return false;
    options.windowScale = scale;
    // Size and scale exclude each other, so setting one zeroes the other. OptionArguments looks at
    // the size first: an older 1344x1040 left standing would hide a new scale of 2.
    options.windowWidth = options.windowHeight = 0;
    return true;
  }
  // Parsed into locals first, so that "1344x" is refused without leaving a new width beside the
  // old height.
  int width = 0, height = 0;
  if (!ParseInt(text.substr(0, cross), 1, kMaxWindowSide, width) ||
      !ParseInt(text.substr(cross + 1), 1, kMaxWindowSide, height)) {
    return false;
  }
  options.windowWidth = width;
  options.windowHeight = height;
  options.windowScale = 0;
  return true;
}

bool ParseRenderer(std::string_view text, RendererChoice& out) {
  if (text == "auto") {
    out = RendererChoice::Automatic;
  } else if (text == "gpu") {
    out = RendererChoice::Gpu;
  } else if (text == "software") {
    out = RendererChoice::Software;
  } else {
    return false;
  }
  return true;
}

// The inverse of ParseRenderer; each word returned here must be one it accepts.
const char* RendererName(RendererChoice choice) {
  switch (choice) {
    case RendererChoice::Gpu: return "gpu";
    case RendererChoice::Software: return "software";
    case RendererChoice::Automatic: break;
  }
  return "auto";
}

// The keys that are switches take --KEY and --no-KEY on the command line.
bool* SwitchFor(HostOptions& options, std::string_view key) {
  // The pointer leads into `options`, so callers set the switch through it; null tells them the
  // key is no switch.
  if (key == "fullscreen") return &options.fullscreen;
  if (key == "mute") return &options.muted;
  if (key == "pause-on-focus-loss") return &options.pauseOnFocusLoss;
  if (key == "scanlines") return &options.scanlines;
  return nullptr;
}

std::string BadValue(std::string_view value, std::string_view key, const char* expected) {
  return "bad value " + Quoted(value) + " for " + std::string(key) + " (" + expected + ")";
}

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters pass
// through intact.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Decides whether --window takes the next argument: in "--window 2" it does, in "--window --mute"
// it stands alone.
bool LooksLikeWindowValue(const std::string& argument) {
  return !argument.empty() && argument[0] >= '0' && argument[0] <= '9';
}

// Tries the XDG folder, then the system's settings folder, then the home folder. With home
// "/home/me" and fallback "/.config" the last gives "/home/me/.config/vextron/vextron.conf". The
// settings folder gets the leaf directly, without a "vextron" level. An empty result means there
// is no place for the file.
std::string XdgPath(const char* xdgHome, const char* home, const std::string& settings,
                    const char* fallback, const char* leaf) {
  // A relative XDG home is ignored, as every desktop program does.
  if (xdgHome != nullptr && xdgHome[0] != '\0' && os::PathFromUtf8(xdgHome).is_absolute()) {
    return std::string(xdgHome) + "/vextron/" + leaf;
  }
  if (!settings.empty()) return os::Utf8FromPath(os::PathFromUtf8(settings) / leaf);
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + fallback + "/vextron/" + leaf;
}

}  // namespace

std::string ApplyOption(HostOptions& options, std::string_view key, std::string_view rawValue) {
  // Only the value is lowered here. The key is compared as given, so ApplyConfigText lowers it
  // before the call.
  const std::string value = Lower(Trim(rawValue));
  if (bool* flag = SwitchFor(options, key)) {
    return ParseSwitch(value, *flag) ? "" : BadValue(value, key, "yes or no");
  }
  if (key == "window") {
    return ParseWindow(value, options) ? ""
                                       : BadValue(value, key, "WIDTHxHEIGHT or a scale 1 to 16");
  }
  if (key == "volume") {
    return ParseInt(value, 0, kMaxVolume, options.volume)
               ? ""
               : BadValue(value, key, "a number from 0 to 100");
  }
  if (key == "renderer") {
    return ParseRenderer(value, options.renderer) ? ""
                                                  : BadValue(value, key, "gpu, software or auto");
  }
  return "unknown key " + Quoted(key);
}

std::vector<std::string> ApplyConfigText(HostOptions& options, std::string_view text,
                                         const std::string& name) {
  std::vector<std::string> messages;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed gives npos: substr then takes all that is left, and the
    // empty view ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    // The comment is cut before the line is split, so "volume = 60 # loud" becomes "volume = 60"
    // and a value cannot contain '#'.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    std::string problem;
    if (equals == std::string_view::npos) {
      problem = "expected 'key = value', found " + Quoted(line);
    } else {
      problem = ApplyOption(options, Lower(Trim(line.substr(0, equals))), line.substr(equals + 1));
    }
    if (!problem.empty()) {
      messages.push_back(name + ":" + std::to_string(lineNumber) + ": " + problem + "; ignored");
    }
  }
  return messages;
}

CommandLine ApplyCommandLine(HostOptions& options, const std::vector<std::string>& arguments) {
  CommandLine result;
  // Works on a copy that is assigned back at the very end, so an error in the third option also
  // discards the first two.
  HostOptions changed = options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      // Parsing goes on, so a mistake after --help is still reported in `error`.
      result.help = true;
      continue;
    }
    if (argument.rfind("--", 0) != 0) {
      result.error = "unknown option " + Quoted(argument);
      return result;
    }
    const size_t equals = argument.find('=');
    // For "--volume=60" the '=' is at 8, so 6 characters from position 2 give "volume"; without
    // '=' the count is npos and takes the rest.
    const std::string key = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
    std::string problem;
    if (equals != std::string::npos) {
      problem = ApplyOption(changed, key, argument.substr(equals + 1));
    } else if (SwitchFor(changed, key) != nullptr) {
      *SwitchFor(changed, key) = true;
    } else if (key.rfind("no-", 0) == 0 && SwitchFor(changed, key.substr(3)) != nullptr) {
      *SwitchFor(changed, key.substr(3)) = false;
    } else if (key == "window") {
      // A bare --window only leaves full screen and keeps the size or scale set so far.
      changed.fullscreen = false;
      if (i + 1 < arguments.size() && LooksLikeWindowValue(arguments[i + 1])) {
        problem = ApplyOption(changed, key, arguments[++i]);
      }
    } else if (key == "volume" || key == "renderer") {
      // The next argument is taken whatever it looks like: "--volume --mute" ends as a bad value.
      if (i + 1 >= arguments.size()) {
        result.error = "option " + Quoted(argument) + " needs a value";
        return result;
      }
      problem = ApplyOption(changed, key, arguments[++i]);
    } else {
      problem = "unknown key " + Quoted(key);
    }
    // Also covers --window=2, which went through ApplyOption. That sets the size alone, because a
    // `window` line in the configuration must not undo its `fullscreen = yes`.
    if (key == "window" && problem.empty()) changed.fullscreen = false;
    if (!problem.empty()) {
      result.error =
          problem.rfind("unknown key", 0) == 0 ? "unknown option " + Quoted(argument) : problem;
      return result;
    }
  }
  options = changed;
  return result;
}

std::vector<std::string> OptionArguments(const HostOptions& options) {
  std::vector<std::string> arguments;
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    arguments.push_back("--window=" + std::to_string(options.windowWidth) + "x" +
                        std::to_string(options.windowHeight));
  } else if (options.windowScale > 0) {
    arguments.push_back("--window=" + std::to_string(options.windowScale));
  } else {
    arguments.push_back("--window");
  }
  // Must come after --window, which ApplyCommandLine reads as leaving full screen; the other order
  // would start the next program in a window.
  if (options.fullscreen) arguments.push_back("--fullscreen");
  arguments.push_back("--volume=" + std::to_string(options.volume));
  // Both states are spelled out, so that a differing default or configuration line cannot show
  // through in the receiving program.
  arguments.push_back(options.muted ? "--mute" : "--no-mute");
  arguments.push_back(options.pauseOnFocusLoss ? "--pause-on-focus-loss"
                                               : "--no-pause-on-focus-loss");
  arguments.push_back(std::string("--renderer=") + RendererName(options.renderer));
  arguments.push_back(options.scanlines ? "--scanlines" : "--no-scanlines");
  return arguments;
}

std::string RememberedText(const HostOptions& options) {
  std::string text =
      "# The window and the sound as last left, written at every exit.\n"
      "# Settings of your own belong in vextron.conf.\n";
  // A scale is not written; with no size set, the text has no `window` line.
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    text += "window = " + std::to_string(options.windowWidth) + "x" +
            std::to_string(options.windowHeight) + "\n";
  }
  text += std::string("fullscreen = ") + (options.fullscreen ? "yes" : "no") + "\n";
  text += "volume = " + std::to_string(options.volume) + "\n";
  text += std::string("mute = ") + (options.muted ? "yes" : "no") + "\n";
  return text;
}

void ApplyRemembered(HostOptions& options, std::string_view text) {
  // The text is read in full into a copy and only the window and sound fields are taken back, so a
  // `renderer` or `scanlines` line in it has no effect.
  HostOptions read = options;
  ApplyConfigText(read, text, "");
  options.fullscreen = read.fullscreen;
  options.windowWidth = read.windowWidth;
  options.windowHeight = read.windowHeight;
  options.windowScale = read.windowScale;
  options.volume = read.volume;
  options.muted = read.muted;
}

std::string OptionsHelp() {
  // Windows keeps both beside the player's files.
  const bool beside = !os::SettingsFolder().empty();
  const std::string config = beside ? os::PlayerFolderShown() + "\\vextron.conf"
                                    : "${XDG_CONFIG_HOME:-~/.config}/vextron/vextron.conf";
  const std::string state = beside ? os::PlayerFolderShown() + "\\state"
                                   : "${XDG_STATE_HOME:-~/.local/state}/vextron/state";
  // The launcher's Help searches this text for the row that starts with two blanks and --help, to
  // add its own row below; keep that layout.
  return R"(Options:
  --fullscreen             start in full screen
  --window[=SIZE]          start in a window; SIZE is WIDTHxHEIGHT (1344x1040)
                           or a whole multiple of the picture (1 to 16)
  --volume=N               sound volume from 0 to 100 (default 100)
  --mute, --no-mute        start with the sound off (or on, the default)
  --no-pause-on-focus-loss keep running when the window loses the focus
                           (--pause-on-focus-loss: pause, the default)
  --renderer=KIND          gpu, software or auto (the default): who scales the picture
  --scanlines, --no-scanlines
                           darken alternate rows of the picture as on a CRT (default off)
  --help                   print this help and exit

The same keys, without the dashes, go in
)" + config +
         R"(, one "key = value" a line
(yes or no for the switches, # starts a comment), for example:
  fullscreen = yes
  volume = 60
  pause-on-focus-loss = no
The window's size, full screen, the volume and the mute are remembered at every
exit (and handed from the front end to the game) in
)" + state +
         R"(.
What counts first: the command line, then VEXTRON_RENDERER (gpu or software),
then the configuration file, then what was remembered, then the defaults.
)";
}

std::string ConfigFilePath(const char* xdgConfigHome, const char* home,
                           const std::string& settings) {
  return XdgPath(xdgConfigHome, home, settings, "/.config", "vextron.conf");
}

std::string StateFilePath(const char* xdgStateHome, const char* home, const std::string& settings) {
  return XdgPath(xdgStateHome, home, settings, "/.local/state", "state");
}

std::string ConfigFilePath() {
  // The temporary strings behind c_str() live until the whole call is done. XdgPath treats an
  // empty one like a null pointer.
  return ConfigFilePath(os::VariableText("XDG_CONFIG_HOME").c_str(),
                        os::VariableText("HOME").c_str(), os::SettingsFolder());
}

std::string StateFilePath() {
  return StateFilePath(os::VariableText("XDG_STATE_HOME").c_str(), os::VariableText("HOME").c_str(),
                       os::SettingsFolder());
}

LoadedOptions LoadHostOptions(const std::vector<std::string>& arguments) {
  LoadedOptions loaded;
  const std::string statePath = StateFilePath();
  if (!statePath.empty()) {
    const PlayerFile state = ReadPlayerFile(statePath);
    if (state.read) ApplyRemembered(loaded.options, state.text);
    if (!state.problem.empty()) loaded.messages.push_back(state.problem);
  }
  const std::string configPath = ConfigFilePath();
  if (!configPath.empty()) {
    const PlayerFile config = ReadPlayerFile(configPath);
    if (config.read) {
      for (std::string& message : ApplyConfigText(loaded.options, config.text, configPath)) {
        loaded.messages.push_back(std::move(message));
      }
    }
    if (!config.problem.empty()) loaded.messages.push_back(config.problem);
  }
  if (const std::string renderer = os::VariableText("VEXTRON_RENDERER"); !renderer.empty()) {
    const std::string problem = ApplyOption(loaded.options, "renderer", renderer);
    if (!problem.empty()) loaded.messages.push_back("VEXTRON_RENDERER: " + problem + "; ignored");
  }
  // A refused command line is reported in commandLine.error, not in `messages`, and leaves the
  // options as the earlier sources set them.
  loaded.commandLine = ApplyCommandLine(loaded.options, arguments);
  return loaded;
}

std::string SaveRemembered(const HostOptions& options) {
  const std::string path = StateFilePath();
  if (path.empty()) return "no home folder: HOME is not set";
  const std::filesystem::path file = os::PathFromUtf8(path);
  std::error_code error;
  // The error is not looked at here; what the player is told comes from the write below.
  std::filesystem::create_directories(file.parent_path(), error);
  const int written =
      os::WriteFileWhole(os::Utf8FromPath(file.parent_path()), os::Utf8FromPath(file.filename()),
                         RememberedText(options));
  if (written == 0) return {};
  return path + ": " + os::ErrorText(written);
}

}  // namespace vextron
