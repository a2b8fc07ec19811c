// The player's comforts around the programs: window, sound, pause, renderer,
// scanlines. They come from the command line, the configuration file and
// the remembered state, and change neither the programs' behaviour nor their
// files. Parsing and the files here; the window acts on them (its settings
// are its own plain data, platform/sdl/window_settings.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/window_settings.h"

namespace vextron {

// Today every option of the host's is one of the window's.
using HostOptions = WindowSettings;

// Sets one option from a key of the configuration file and its value.
// Returns "" or what is wrong ("unknown key 'colour'"); options are then
// unchanged.
std::string ApplyOption(HostOptions& options, std::string_view key, std::string_view value);

// Applies `key = value` lines (blank lines and # comments skipped). Returns
// one message per refused line, "NAME:LINE: what is wrong; ...".
std::vector<std::string> ApplyConfigText(HostOptions& options, std::string_view text,
                                         const std::string& name);

struct CommandLine {
  bool help = false;
  std::string error;  // non-empty: refused, nothing else applied
};

// Applies the command-line options (argv[1] on) over `options`.
CommandLine ApplyCommandLine(HostOptions& options, const std::vector<std::string>& arguments);

// The command line that gives another program exactly these options.
std::vector<std::string> OptionArguments(const HostOptions& options);

// The state file's text: the window and the sound as last left.
std::string RememberedText(const HostOptions& options);
// Takes only what the state file may set from `text` (silently, it is ours).
void ApplyRemembered(HostOptions& options, std::string_view text);

// The options part of --help, with the order in which the sources count.
std::string OptionsHelp();

// ${XDG_CONFIG_HOME:-~/.config}/vextron/vextron.conf and
// ${XDG_STATE_HOME:-~/.local/state}/vextron/state; "" without a home.
// `settings` is the system's own place for them ("" where there is none):
// an XDG variable set to an absolute path is still honoured first.
std::string ConfigFilePath(const char* xdgConfigHome, const char* home,
                           const std::string& settings = "");
std::string StateFilePath(const char* xdgStateHome, const char* home,
                          const std::string& settings = "");
// This user's: from the environment and os::SettingsFolder().
std::string ConfigFilePath();
std::string StateFilePath();

struct LoadedOptions {
  HostOptions options;
  CommandLine commandLine;
  // About the configuration and state files, for standard error.
  std::vector<std::string> messages;
};

// Defaults, then the remembered state, then the configuration file, then
// VEXTRON_RENDERER, then the command line: each later source wins.
LoadedOptions LoadHostOptions(const std::vector<std::string>& arguments);

// Writes the remembered state (temporary file, then rename). Returns "" or
// what went wrong, naming the file: "PATH: no space left on device".
std::string SaveRemembered(const HostOptions& options);

}  // namespace vextron
