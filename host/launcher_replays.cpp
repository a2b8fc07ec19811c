/*
 * Checks, replays and lists recorded games. Verifying takes the files one by one, each with a
 * scratch folder of its own, and folds the answers into one exit status. Watching lays a replay
 * out in a new folder, makes that the current one and replaces this process with the game, which
 * learns of both through environment variables. RemoveWatchFolder is the other end of that
 * arrangement and deletes the folder named there.
 */
#include "host/launcher_replays.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "host/folder_lock.h"
#include "host/game_playback.h"
#include "host/playback_report.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_folder.h"
#include "host/replay/replay_source.h"
#include "host/scratch_folder.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// One replay; true when it gives what it claims.
bool VerifyOne(const fs::path& file, const std::string& programs, const fs::path& sprites,
               const std::string& spriteBytes) {
  const std::string name = os::Utf8FromPath(file.filename());
  std::printf("%s\n", os::Utf8FromPath(file).c_str());
  // A file that cannot be read or played costs only its own answer: both handlers print a line and
  // fall through to false, and the caller goes on.
  try {
    const Replay replay = ReadReplayFile(file);
    RequireSpriteFile(replay, name, spriteBytes);
    std::printf("%s", ClaimReport(replay).c_str());
    const ScratchFolder scratch("vextron-verify");
    PlaybackOptions options;
    options.programDirectory = programs;
    options.spriteFile = sprites;
    const PlaybackResult result = PlayBack(replay, scratch.path() / "run", options);
    std::printf("%s", PlaybackReport(replay, result).c_str());
    return ReplayHolds(replay, result);
  } catch (const ReplayError& error) {
    std::printf("  refused: %s\n", error.what());
  } catch (const std::exception& error) {
    std::printf("  cannot be played: %s\n", error.what());
  }
  return false;
}

// Kept after this process: the game removes it when the watch ends.
fs::path NewWatchFolder() {
  std::random_device seed;
  const fs::path parent = fs::temp_directory_path();
  std::error_code error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = parent / ("vextron-watch-" + std::to_string(seed()));
    // False means the name already exists or could not be made, so a folder returned here is new
    // and not shared with another watch. After 100 attempts the throw below ends in WatchReplay's
    // handler.
    if (fs::create_directory(path, error)) return path;
  }
  throw fs::filesystem_error("no scratch folder", parent, error);
}

}  // namespace

int VerifyReplays(const std::string& programs, const std::string& shipped,
                  std::span<const std::string> files) {
  if (files.empty()) {
    std::fprintf(stderr, "vextron: verify needs the replay files to check (try --help)\n");
    return 2;
  }
  const fs::path sprites = os::PathFromUtf8(shipped) / "VEXTRON.DAT";
  std::ifstream in(sprites, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vextron: cannot read the installed sprite file %s\n",
                 os::Utf8FromPath(sprites).c_str());
    return 1;
  }
  // Read once and used for the check of every replay in the list.
  const std::string spriteBytes(std::istreambuf_iterator<char>(in), {});
  bool all = true;
  for (const std::string& file : files) {
    // No early exit: one failure settles the status at 1, but the remaining files still get their
    // reports.
    if (!VerifyOne(os::PathFromUtf8(file), programs, sprites, spriteBytes)) all = false;
  }
  return all ? 0 : 1;
}

int WatchReplay(const std::string& programs, const std::string& shipped,
                const std::string& playerFolder, std::span<const std::string> arguments) {
  fs::path file;
  // A first argument without a dash is the file; what remains goes to the game as its options.
  if (!arguments.empty() && !arguments[0].starts_with("-")) {
    // Made absolute before the current folder changes, since the game gets this path and would
    // look for a relative one inside the watch folder.
    file = fs::absolute(os::PathFromUtf8(arguments[0]));
    arguments = arguments.subspan(1);
  } else {
    const fs::path folder = ReplayFolderOf(os::PathFromUtf8(playerFolder));
    for (const ListedReplay& listed : ListReplays(folder)) {
      // Later entries overwrite earlier ones, so the last one listed with a claim is watched.
      if (listed.claim) file = folder / listed.fileName;
    }
    if (file.empty()) {
      std::fprintf(stderr, "vextron: no game to watch in %s yet\n",
                   os::Utf8FromPath(folder).c_str());
      return 1;
    }
  }
  try {
    const Replay replay = ReadReplayFile(file);
    const fs::path shippedSprites = os::PathFromUtf8(shipped) / "VEXTRON.DAT";
    std::ifstream in(shippedSprites, std::ios::binary);
    RequireSpriteFile(replay, os::Utf8FromPath(file.filename()),
                      std::string(std::istreambuf_iterator<char>(in), {}));
    // Made only after the replay and the sprite file have passed, so a refused replay leaves no
    // folder behind.
    const fs::path scratch = NewWatchFolder();
    LayOutFiles(replay, scratch);
    fs::copy_file(shippedSprites, scratch / "VEXTRON.DAT");
    fs::current_path(scratch);
    os::SetVariable(kWatchVariable, os::Utf8FromPath(file));
    os::SetVariable(kWatchFolderVariable, os::Utf8FromPath(scratch));
    // The game runs in the watch folder, so an inherited lock on a player folder does not apply to
    // it.
    os::ClearVariable(kFolderLockVariable);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vextron: %s\n", error.what());
    return 1;
  }
  const std::string game = programs + "/" + os::ProgramFileName("VTR");
  const int started = os::ReplaceProcess(game, {arguments.begin(), arguments.end()});
  std::fprintf(stderr, "vextron: cannot start %s: %s\n", game.c_str(),
               os::ErrorText(started).c_str());
  return 1;
}

void RemoveWatchFolder() {
  const std::string named = os::VariableText(kWatchFolderVariable);
  if (named.empty()) return;
  std::error_code error;
  // Both sides are made canonical, so a temporary folder reached through a symbolic link still
  // compares equal.
  const fs::path folder = fs::weakly_canonical(os::PathFromUtf8(named), error);
  // Only the folder the launcher made for the watch.
  if (os::Utf8FromPath(folder.filename()).starts_with("vextron-watch-") &&
      folder == fs::weakly_canonical(fs::current_path(error), error)) {
    // Steps out first, because Windows does not remove a folder that is a process's current one.
    fs::current_path(fs::temp_directory_path(error), error);
    fs::remove_all(folder, error);
  }
}

int ListPlayerReplays(const std::string& playerFolder) {
  const fs::path folder = ReplayFolderOf(os::PathFromUtf8(playerFolder));
  const std::vector<ListedReplay> replays = ListReplays(folder);
  // Having no replays is not a failure, so the status stays 0.
  if (replays.empty()) {
    std::printf("No replays in %s yet: every game played is kept there.\n",
                os::Utf8FromPath(folder).c_str());
    return 0;
  }
  std::printf("%s", ReplayTable(replays).c_str());
  return 0;
}

}  // namespace vextron
