/*
 * Picks a command from the first argument and runs it with the installation's two folders and the
 * remaining arguments. Playing, watching and exporting end by replacing this process, so the code
 * after the replacement runs only when the start failed. What the next program needs beyond its
 * arguments travels in environment variables and, for the folder lock, an inherited handle, so
 * both must be set up before the replacement.
 */
#include "host/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string_view>

#include "host/carry_commands.h"
#include "host/folder_lock.h"
#include "host/host_options.h"
#include "host/launcher_replays.h"
#include "host/player_file.h"
#include "host/player_folder.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

using Arguments = std::span<const std::string>;

// Where the programs and the shipped data are: beside the launcher in a
// build tree, under lib/ and share/ when installed.
struct Installation {
  // Both are UTF-8 text, and in a build tree they name the same folder.
  std::string programs;
  std::string shipped;
};

Installation FindInstallation() {
  const fs::path here = os::PathFromUtf8(os::ProgramFolder());
  std::error_code error;
  // The front end lying beside the launcher is what marks a build tree.
  if (fs::is_regular_file(here / os::ProgramFileName("VTR1"), error)) {
    return {os::Utf8FromPath(here), os::Utf8FromPath(here)};
  }
  // Steps from the launcher's folder up to the prefix: a launcher in /usr/bin looks from /usr.
  // lexically_normal tidies the text without asking the disk.
  return {os::Utf8FromPath((here.parent_path() / VEXTRON_LIBEXEC_DIR).lexically_normal()),
          os::Utf8FromPath((here.parent_path() / VEXTRON_DATA_DIR).lexically_normal())};
}

// Returns `status`, so a command can end with `return Fail(...)`. Status 2 marks a mistake on the
// command line, 1 the other failures.
int Fail(const std::string& sentence, int status = 1) {
  std::fprintf(stderr, "vextron: %s\n", sentence.c_str());
  return status;
}

// Declared ahead because Play calls it, while its body needs kVerbs, which in turn names Play.
int Help(const Installation&, Arguments);

// Empty when there is no data home, which Play and Replays report as HOME not being set.
std::string PlayerFolderPath() {
  const std::string home = os::DataHome();
  if (home.empty()) return {};
  std::error_code error;
  return os::Utf8FromPath(fs::absolute(os::PathFromUtf8(home) / os::PlayerFolderName(), error));
}

int Version(const Installation&, Arguments);

// Starts the front end in the player's folder with the player's options,
// which it hands on to the game.
int Play(const Installation& installation, Arguments arguments) {
  // Parsed only to catch mistakes before the folder is opened and locked. The result is dropped,
  // and the front end gets the arguments as they were typed.
  HostOptions checked;
  const CommandLine line = ApplyCommandLine(checked, {arguments.begin(), arguments.end()});
  if (!line.error.empty()) return Fail(line.error + " (try --help)", 2);
  if (line.help) return Help(installation, arguments);
  const std::string frontEnd = installation.programs + "/" + os::ProgramFileName("VTR1");
  std::error_code error;
  if (!fs::is_regular_file(os::PathFromUtf8(frontEnd), error)) {
    return Fail("cannot find the front end VTR1 in " + installation.programs);
  }
  const std::string folderPath = PlayerFolderPath();
  if (folderPath.empty()) return Fail("cannot find the player folder: HOME is not set");

  const PlayerFolder folder = OpenPlayerFolder(folderPath, installation.shipped);
  switch (folder.outcome) {
    case PlayerFolder::Outcome::Refused: return Fail(folder.refusal);
    case PlayerFolder::Outcome::Busy:
      // The front end finds the lock taken and says so in its window.
      os::ClearVariable(kFolderLockVariable);
      break;
    case PlayerFolder::Outcome::Ready:
      if (!folder.warning.empty()) std::fprintf(stderr, "vextron: %s\n", folder.warning.c_str());
      if (folder.lock == os::kNoLock) {
        // The folder can be used but no lock is held, so a value inherited from the environment
        // must not pass for one.
        os::ClearVariable(kFolderLockVariable);
        break;
      }
      // Held through the front end and the game, which inherit it.
      os::KeepAcrossReplace(folder.lock, true);
      // The text names a handle, which means something to the next program only because the line
      // above lets it survive the replacement.
      os::SetVariable(kFolderLockVariable, os::HandleText(folder.lock));
      break;
  }
  // Comes back only when the start failed, with an error number for ErrorText.
  const int started = os::ReplaceProcess(frontEnd, {arguments.begin(), arguments.end()});
  return Fail("cannot start " + frontEnd + ": " + os::ErrorText(started));
}

int ExportFilesVerb(const Installation&, Arguments arguments) { return ExportFiles(arguments); }
int ImportFilesVerb(const Installation& installation, Arguments arguments) {
  return ImportFiles(installation.shipped, arguments);
}

int Verify(const Installation& installation, Arguments arguments) {
  return VerifyReplays(installation.programs, installation.shipped, arguments);
}

// The exporter is an extra beside the programs (it needs FFmpeg's libraries,
// which playing never does): run in this process's place.
int Export(const Installation& installation, Arguments arguments) {
  const std::string exporter = installation.programs + "/" + os::ProgramFileName("vextron-export");
  std::error_code error;
  if (!fs::is_regular_file(os::PathFromUtf8(exporter), error)) {
    return Fail("the video export is not installed (no vextron-export in " + installation.programs +
                ")");
  }
  // Set before the replacement, since the exporter inherits this environment.
  os::SetVariable("VEXTRON_SPRITE_FILE", installation.shipped + "/VEXTRON.DAT");
  const int started = os::ReplaceProcess(exporter, {arguments.begin(), arguments.end()});
  return Fail("cannot start " + exporter + ": " + os::ErrorText(started));
}

int Replays(const Installation&, Arguments arguments) {
  if (!arguments.empty()) return Fail("replays takes no arguments (try --help)", 2);
  const std::string folder = PlayerFolderPath();
  if (folder.empty()) return Fail("cannot find the player folder: HOME is not set");
  return ListPlayerReplays(folder);
}

int Watch(const Installation& installation, Arguments arguments) {
  return WatchReplay(installation.programs, installation.shipped, PlayerFolderPath(), arguments);
}

// One row of the command table. `run` gets the arguments after the command's name, and its result
// is the exit status.
struct Verb {
  std::string_view name;
  std::string_view summary;
  int (*run)(const Installation&, Arguments);
};

// "play" must stay first, because RunLauncher falls back to row 0. Help prints the rows in this
// order.
constexpr Verb kVerbs[] = {
    {"play", "start the front end in a window (what no command means)", Play},
    {"replays", "list the games kept as replays (date, name, mode, score, level, length)", Replays},
    {"verify", "FILE...: play each replay again headless and check it gives what it claims",
     Verify},
    {"watch", "[FILE]: play a replay again in the window (your last game without FILE)", Watch},
    {"export", "FILE OUT.webm|OUT.mp4 [--size WxH] [--at MM:SS OUT.png]: a replay as a video",
     Export},
    {"help", "print this help and exit", Help},
    {"version", "print the version and exit", Version},
    {"export-files", "write your score files and replays into one FILE", ExportFilesVerb},
    {"import-files", "replace your score files with those of FILE, add its replays",
     ImportFilesVerb},
};

int Help(const Installation&, Arguments) {
  std::string commands;
  for (const Verb& verb : kVerbs) {
    std::string name(verb.name);
    // Pads the names into a column: "import-files" has 12 characters and gets 2 blanks. A name
    // longer than 14 would be cut.
    name.resize(14, ' ');
    commands += "  " + name + std::string(verb.summary) + "\n";
  }
  // The programs' options, and the launcher's own beside --help.
  std::string options = OptionsHelp();
  // The line feed and the blanks make this match the row itself, not a mention of --help in
  // running text. If the row is not found, the options are printed unchanged.
  const size_t help = options.find("\n  --help ");
  if (help != std::string::npos) {
    const size_t end = options.find('\n', help + 1);
    options.insert(end + 1, "  --version                print the version and exit\n");
  }
  std::printf(
      "Usage: vextron [COMMAND] [OPTION]...\n\n"
      "Starts VEXTRON, a single-player arcade shooter. Your scores are kept in\n"
      "%s.\n\n"
      "Commands:\n%s\n"
      "Keys: cursor Left and Right steer the ship, Down stops it, F9 or the space bar\n"
      "fires. Alt+Enter or F11 toggles full screen, PrintScreen saves a picture.\n"
      "Ctrl+= (or Ctrl++) and Ctrl+- make the sound louder and softer, Ctrl+M mutes\n"
      "it; the level is kept for the next game. Pause (or leaving the window) pauses\n"
      "the game; the next key or a click goes on.\n\n%s",
      os::PlayerFolderShown().c_str(), commands.c_str(), options.c_str());
  return 0;
}

int Version(const Installation&, Arguments) {
  std::printf("vextron %s\n", VEXTRON_VERSION);
  return 0;
}

}  // namespace

int RunLauncher(const std::vector<std::string>& arguments) {
  Arguments rest(arguments);
  // Answered before the commands, because Play would refuse it as an unknown option.
  if (!rest.empty() && (rest[0] == "--version" || rest[0] == "-V")) return Version({}, {});
  const Verb* verb = &kVerbs[0];
  // A leading dash means options without a command, so "vextron --mute" plays with the whole list;
  // otherwise the first word must be a known command.
  if (!rest.empty() && !rest[0].starts_with("-")) {
    verb = nullptr;
    for (const Verb& known : kVerbs) {
      if (known.name == rest[0]) verb = &known;
    }
    if (verb == nullptr) return Fail("unknown command " + Quoted(rest[0]) + " (try --help)", 2);
    rest = rest.subspan(1);
  }
  return verb->run(FindInstallation(), rest);
}

}  // namespace vextron
