#include "export/replay_input.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "export/export_error.h"
#include "host/game_playback.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_source.h"
#include "host/scratch_folder.h"
#include "services/os/os.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// The installed sprite file: where the launcher says, else beside this program (a build tree).
fs::path SpriteFile() {
  if (const char* named = std::getenv(kSpriteFileVariable); named != nullptr && *named != '\0') {
    return named;
  }
  return fs::path(os::ProgramFolder()) / "VEXTRON.DAT";
}

}  // namespace

ProgramRun OpenReplayRun(const std::string& path) {
  auto replay = std::make_shared<Replay>();
  try {
    *replay = ReadReplayFile(path);
    const fs::path sprites = SpriteFile();
    std::ifstream in(sprites, std::ios::binary);
    if (!in) throw ExportError("cannot read the installed sprite file " + sprites.string());
    RequireSpriteFile(*replay, fs::path(path).filename().string(),
                      std::string(std::istreambuf_iterator<char>(in), {}));
  } catch (const ReplayError& error) {
    throw ExportError(error.what());
  }
  ProgramRun run;
  run.lengthMicros = replay->claim.lengthMicros;
  run.run = [replay](HeadlessPlatform& platform) {
    const ScratchFolder scratch("vextron-export");
    PlaybackOptions options;
    options.spriteFile = SpriteFile();
    // The game hands back to a front end that is not there: the run ends there.
    options.programDirectory = scratch.path().string();
    PlayBackOn(platform, *replay, scratch.path() / "run", options);
  };
  return run;
}

}  // namespace vextron
