/*
 * Runs one game in an SDL window, either live and recorded as a replay, or fed by the inputs of a
 * stored replay. A non-empty watch variable selects the second. The inputs callback fills either
 * the watched replay or the recorder, and the game callback acts on whichever is present.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "game/game.h"
#include "host/game_playback.h"
#include "host/game_recorder.h"
#include "host/launcher_replays.h"
#include "host/replay/replay_feed.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_folder.h"
#include "host/window/sdl_host.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace {

// A replay being watched (vextron watch): the game on its inputs.
struct Watched {
  explicit Watched(const std::string& path)
      : source(vextron::ReadReplayFile(vextron::os::PathFromUtf8(path))),
        feed(source, vextron::PlaybackEndMicros(source.replay().claim)) {}
  // Must stay declared before the feed: members are built in declaration order, and the feed is
  // built from the source.
  vextron::ReplaySource source;
  vextron::ReplayFeed feed;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string watchedPath = vextron::os::VariableText(vextron::kWatchVariable);
  const bool watching = !watchedPath.empty();
  // Both live outside the callbacks because the machine inputs point into them while the game
  // runs.
  std::unique_ptr<Watched> watched;
  // Every game played is kept as a replay: its claim is read off the game's state.
  std::optional<vextron::GameRecorder> recorder;
  const int status = vextron::RunOnSdl(
      argc, argv, watching ? "VTR replay" : "VTR",
      [&](vextron::Runtime& runtime) {
        vextron::Game game(runtime);
        // Declared after the game, so it is destroyed first: the recording ends while the state it
        // follows still exists, on a return and on an exception's unwinding alike.
        struct Ending {
          std::optional<vextron::GameRecorder>& recorder;
          vextron::Runtime& runtime;
          ~Ending() {
            if (recorder) recorder->End(runtime.clock().Now());
          }
        } ending{recorder, runtime};
        if (recorder) recorder->Follow(game.state());
        try {
          game.Run();
        } catch (const vextron::ProgramExit& exit) {
          // A replay watched ends where its game handed back.
          if (watched && exit.kind == vextron::ProgramExit::Kind::Chain) return;
          // Other exits, and a hand-back in live play, go on to the caller.
          throw;
        }
      },
      [&](bool playerFolder) {
        if (watching) {
          watched = std::make_unique<Watched>(watchedPath);
          return vextron::MachineInputs{.feed = &watched->feed};
        }
        const std::filesystem::path folder =
            vextron::ReplayFolderOf(std::filesystem::current_path());
        if (playerFolder) vextron::PruneReplays(folder);
        recorder.emplace(folder, VEXTRON_VERSION, static_cast<int64_t>(std::time(nullptr)));
        return vextron::MachineInputs{.tap = &*recorder};
      });
  if (watching) vextron::RemoveWatchFolder();
  return status;
}
