#include "host/launcher_replays.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/folder_lock.h"
#include "host/game_playback.h"
#include "host/playback_report.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_folder.h"
#include "host/replay/replay_source.h"
#include "host/scratch_folder.h"
#include "services/os/os.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// One replay; true when it gives what it claims.
bool VerifyOne(const fs::path& file, const std::string& programs, const fs::path& sprites,
               const std::string& spriteBytes) {
  const std::string name = file.filename().string();
  std::printf("%s\n", file.string().c_str());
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

}  // namespace

int VerifyReplays(const std::string& programs, const std::string& shipped,
                  std::span<const std::string> files) {
  if (files.empty()) {
    std::fprintf(stderr, "vextron: verify needs the replay files to check (try --help)\n");
    return 2;
  }
  const fs::path sprites = fs::path(shipped) / "VEXTRON.DAT";
  std::ifstream in(sprites, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vextron: cannot read the installed sprite file %s\n",
                 sprites.string().c_str());
    return 1;
  }
  const std::string spriteBytes(std::istreambuf_iterator<char>(in), {});
  bool all = true;
  for (const std::string& file : files) {
    if (!VerifyOne(file, programs, sprites, spriteBytes)) all = false;
  }
  return all ? 0 : 1;
}

int WatchReplay(const std::string& programs, const std::string& shipped,
                const std::string& playerFolder, std::span<const std::string> arguments) {
  fs::path file;
  if (!arguments.empty() && !arguments[0].starts_with("-")) {
    file = fs::absolute(arguments[0]);
    arguments = arguments.subspan(1);
  } else {
    const fs::path folder = ReplayFolderOf(playerFolder);
    for (const ListedReplay& listed : ListReplays(folder)) {
      if (listed.claim) file = folder / listed.fileName;
    }
    if (file.empty()) {
      std::fprintf(stderr, "vextron: no game to watch in %s yet\n", folder.c_str());
      return 1;
    }
  }
  try {
    const Replay replay = ReadReplayFile(file);
    std::ifstream in(fs::path(shipped) / "VEXTRON.DAT", std::ios::binary);
    RequireSpriteFile(replay, file.filename().string(),
                      std::string(std::istreambuf_iterator<char>(in), {}));
    std::string pattern = (fs::temp_directory_path() / "vextron-watch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw fs::filesystem_error("no scratch folder", {});
    LayOutFiles(replay, pattern);
    fs::copy_file(fs::path(shipped) / "VEXTRON.DAT", fs::path(pattern) / "VEXTRON.DAT");
    fs::current_path(pattern);
    ::setenv(kWatchVariable, file.c_str(), 1);
    ::setenv(kWatchFolderVariable, pattern.c_str(), 1);
    ::unsetenv(kFolderLockVariable);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vextron: %s\n", error.what());
    return 1;
  }
  const std::string game = programs + "/VTR";
  const int started = os::ReplaceProcess(game, {arguments.begin(), arguments.end()});
  std::fprintf(stderr, "vextron: cannot start %s: %s\n", game.c_str(),
               os::ErrorText(started).c_str());
  return 1;
}

void RemoveWatchFolder() {
  const char* named = std::getenv(kWatchFolderVariable);
  if (named == nullptr) return;
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(named, error);
  // Only the folder the launcher made for the watch.
  if (folder.filename().string().starts_with("vextron-watch-") &&
      folder == fs::weakly_canonical(fs::current_path(error), error)) {
    fs::current_path(fs::temp_directory_path(error), error);
    fs::remove_all(folder, error);
  }
}

int ListPlayerReplays(const std::string& playerFolder) {
  const fs::path folder = ReplayFolderOf(playerFolder);
  const std::vector<ListedReplay> replays = ListReplays(folder);
  if (replays.empty()) {
    std::printf("No replays in %s yet: every game played is kept there.\n", folder.c_str());
    return 0;
  }
  std::printf("%s", ReplayTable(replays).c_str());
  return 0;
}

}  // namespace vextron
