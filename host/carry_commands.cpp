/*
 * Carries a player's score files and replays out of the player folder into one file, and back in.
 * Both commands parse their arguments and turn the folder and FILE into absolute paths before
 * locking the folder, because locking it also makes it the current folder. Export then gathers,
 * encodes and writes. Import reads and checks the whole bundle, asks, and only then puts files in
 * place. Failures go to stderr with status 1, or 2 for a bad command line.
 */
#include "host/carry_commands.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "host/carry/carried_files.h"
#include "host/player_file.h"
#include "host/player_folder.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunning = "VEXTRON is running; close it first";

constexpr const char* kExportHelp =
    "Usage: vextron export-files FILE\n\n"
    "Writes your score files (SCORES1.VEX to SCORES3.VEX) and your replays into FILE,\n"
    "one file that `vextron import-files` and the browser version's Import take back.\n"
    "A file the programs could not read is left out and named.\n";
constexpr const char* kImportHelp =
    "Usage: vextron import-files [--yes] FILE\n\n"
    "Replaces your score files with those of FILE (from `vextron export-files` or the\n"
    "browser version's Export) and adds its replays to yours. Every file in it is\n"
    "checked first: a damaged one is named and nothing is changed. Asks before it\n"
    "replaces anything.\n\n"
    "  --yes, -y   replace without asking (for scripts)\n";

// Returns the status so that a caller can print and leave in one statement. Callers that ignore
// the result use it to print a warning and carry on.
int Fail(const std::string& sentence, int status = 1) {
  std::fprintf(stderr, "vextron: %s\n", sentence.c_str());
  return status;
}

// An empty `error` means the line can be used. The commands look at `help` before `error`, so
// `--help --bogus` still prints the help.
struct CommandLine {
  std::string file;
  bool yes = false;
  bool help = false;
  std::string error;
};

// Stops at the first error, so the sentence names the first argument at fault: `a.vxb b.vxb` keeps
// a.vxb and complains of b.vxb. Without `takesYes`, `--yes` falls through to the unknown options.
// A lone "-" is taken as a file name, and an empty argument counts as no FILE.
CommandLine Parse(std::span<const std::string> arguments, const char* command, bool takesYes) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (takesYes && (argument == "--yes" || argument == "-y")) {
      line.yes = true;
    } else if (argument.starts_with("-") && argument != "-") {
      line.error = "unknown option " + Quoted(argument);
    } else if (!line.file.empty()) {
      line.error = "one FILE only, not also " + Quoted(argument);
    } else {
      line.file = argument;
    }
    if (!line.error.empty()) break;
  }
  // Asking for help needs no FILE, so its absence is an error only without `--help`.
  if (line.error.empty() && !line.help && line.file.empty()) line.error = "which FILE?";
  if (!line.error.empty()) line.error += " (try vextron " + std::string(command) + " --help)";
  return line;
}

// Gives nothing when there is no data home to build on; the callers report that as HOME not being
// set.
std::optional<std::string> PlayerFolderPath() {
  const std::string home = os::DataHome();
  if (home.empty()) return std::nullopt;
  std::error_code error;
  return os::Utf8FromPath(
      fs::absolute(os::PathFromUtf8(home) / os::PlayerFolderName(), error).lexically_normal());
}

// Must be called before LockFolder changes the current folder: x.vxb typed in /home/a has to stay
// /home/a/x.vxb. The path is tidied as text alone, so the file need not exist yet.
std::string Absolute(const std::string& file) {
  std::error_code error;
  return os::Utf8FromPath(fs::absolute(os::PathFromUtf8(file), error).lexically_normal());
}

// Held from the look at the folder to the last file put in place.
class HeldLock {
 public:
  // Takes over a lock already held; with kNoLock it owns nothing and the destructor does nothing.
  explicit HeldLock(os::LockHandle handle) : handle_(handle) {}
  ~HeldLock() {
    if (handle_ != os::kNoLock) os::ReleaseFolderLock(handle_);
  }
  // Does not release an earlier handle, so call it only while kNoLock is held, as ImportFiles does
  // for a folder it has just made.
  void Take(os::LockHandle handle) { handle_ = handle; }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  os::LockHandle handle_;
};

// Enters and locks the player folder as it is, setting nothing up.
std::string LockFolder(const std::string& folder, os::LockHandle& handle) {
  std::error_code error;
  // The lock call takes no path and works on the current folder, so the folder has to be entered
  // first.
  fs::current_path(os::PathFromUtf8(folder), error);
  if (error) return "cannot use the player folder " + folder + ": " + os::ErrorText(error.value());
  int lockError = 0;
  // Only Busy stops the command. Where the lock cannot be taken for another reason, the work goes
  // on without one.
  if (os::LockCurrentFolder(handle, lockError) == os::LockResult::Busy) return kRunning;
  return {};
}

// The question goes to stderr, leaving stdout to the result. An empty line, the end of input and
// anything but the listed spellings all mean no.
bool Confirmed(const std::string& question) {
  std::fprintf(stderr, "%s Replace? [y/N] ", question.c_str());
  std::fflush(stderr);
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::fputc('\n', stderr);
    return false;
  }
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace

int ExportFiles(std::span<const std::string> arguments) {
  const CommandLine line = Parse(arguments, "export-files", false);
  if (line.help) return std::printf("%s", kExportHelp), 0;
  if (!line.error.empty()) return Fail(line.error, 2);
  const std::optional<std::string> folder = PlayerFolderPath();
  if (!folder) return Fail("cannot find the player folder: HOME is not set");
  const std::string target = Absolute(line.file);

  std::error_code error;
  if (!fs::is_directory(*folder, error)) {
    return Fail("there is no player folder " + *folder + " yet, so nothing to export");
  }
  os::LockHandle handle = os::kNoLock;
  if (const std::string problem = LockFolder(*folder, handle); !problem.empty()) {
    return Fail(problem);
  }
  // Keeps the lock until the function returns, so another copy that honours it cannot change the
  // files between gathering and writing.
  const HeldLock held(handle);

  const GatheredFiles gathered = GatherFiles(os::PathFromUtf8(*folder));
  // Files left out are only warnings: the rest is still exported, and the status can still be 0.
  for (const std::string& problem : gathered.leftOut) Fail("left out " + problem);
  Bytes bundle;
  try {
    // Encoding refuses what a reader would not take back, and it does so before the target is
    // touched.
    bundle = EncodeBundle(gathered.files);
  } catch (const BundleError& refused) {
    return Fail("cannot export " + *folder + ": " + refused.what());
  }
  const fs::path path = os::PathFromUtf8(target);
  const int written =
      os::WriteFileWhole(os::Utf8FromPath(path.parent_path()), os::Utf8FromPath(path.filename()),
                         std::string(bundle.begin(), bundle.end()));
  if (written != 0) return Fail("cannot write " + target + ": " + os::ErrorText(written));
  std::printf("Wrote %s from %s to %s.\n", CountsText(CountFiles(gathered.files)).c_str(),
              folder->c_str(), target.c_str());
  return 0;
}

int ImportFiles(const std::string& shipped, std::span<const std::string> arguments) {
  const CommandLine line = Parse(arguments, "import-files", true);
  if (line.help) return std::printf("%s", kImportHelp), 0;
  if (!line.error.empty()) return Fail(line.error, 2);
  const std::optional<std::string> folder = PlayerFolderPath();
  if (!folder) return Fail("cannot find the player folder: HOME is not set");
  const std::string source = Absolute(line.file);
  const std::string refused = "cannot import " + source + ": ";
  const std::string unchanged = "; nothing was changed";

  // Everything is read and checked before the folder is touched.
  const os::SmallFile read = os::ReadSmallFile(source, kMaxBundleBytes);
  if (read.status == os::SmallFile::Status::Missing) return Fail(refused + "there is no such file");
  if (read.status == os::SmallFile::Status::Refused) {
    return Fail(refused + "not read (" + read.reason + ")");
  }
  const CheckedBundle checked = CheckBundle(read.bytes);
  if (!checked.problem.empty()) return Fail(refused + checked.problem + unchanged);
  const std::vector<BundleFile>& files = checked.files;
  // Tested before the folder is locked or made, so a script that forgot `--yes` gets a reason
  // instead of an unanswered question.
  if (!line.yes && ::isatty(STDIN_FILENO) == 0) {
    return Fail(refused + "there is no terminal to ask whether to replace your files (--yes " +
                "replaces them without asking)" + unchanged);
  }

  // An existing folder is only locked: a player who says no finds it as it
  // was. A new one is made and set up as for a first game, once agreed to.
  std::error_code error;
  // Looks at the entry itself and does not follow a link. A link that leads nowhere therefore
  // counts as existing and fails in LockFolder, rather than being set up as a new folder.
  const bool existing = fs::exists(fs::symlink_status(os::PathFromUtf8(*folder), error));
  os::LockHandle handle = os::kNoLock;
  if (existing) {
    if (const std::string problem = LockFolder(*folder, handle); !problem.empty()) {
      return Fail(problem);
    }
  }
  // For a folder that does not exist yet this holds kNoLock until OpenPlayerFolder supplies a lock
  // below.
  HeldLock held(handle);
  const std::string question = ImportQuestion("in " + *folder, source, files);
  // An existing folder stays locked while the question waits, so what the player agreed to replace
  // is still what is there.
  if (!line.yes && !Confirmed(question)) {
    std::fprintf(stderr, "Nothing was changed.\n");
    return 1;
  }
  if (!existing) {
    const PlayerFolder opened = OpenPlayerFolder(*folder, shipped);
    if (opened.outcome == PlayerFolder::Outcome::Refused) return Fail(opened.refusal);
    if (opened.outcome == PlayerFolder::Outcome::Busy) return Fail(kRunning);
    if (!opened.warning.empty()) Fail(opened.warning);
    // From here the new folder's lock is released on every way out, including a failure in
    // PutFiles.
    held.Take(opened.lock);
  }
  // Files go in one after another and a failure does not undo the earlier ones, so the message
  // says where it stopped.
  if (const std::string stopped = PutFiles(os::PathFromUtf8(*folder), files); !stopped.empty()) {
    return Fail(refused + "stopped at " + stopped +
                "; the files before it are replaced, the others are as they were");
  }
  std::printf("Imported %s from %s into %s.\n", CountsText(CountFiles(files)).c_str(),
              source.c_str(), folder->c_str());
  return 0;
}

}  // namespace vextron
