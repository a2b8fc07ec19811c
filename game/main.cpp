#include <ctime>
#include <filesystem>
#include <optional>

#include "game/game.h"
#include "host/game_recorder.h"
#include "host/replay/replay_folder.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
  // Every game is kept as a replay: its claim is read off the game's state.
  std::optional<vextron::GameRecorder> recorder;
  return vextron::RunOnSdl(
      argc, argv, "VTR",
      [&](vextron::Runtime& runtime) {
        vextron::Game game(runtime);
        struct Ending {
          std::optional<vextron::GameRecorder>& recorder;
          vextron::Runtime& runtime;
          ~Ending() {
            if (recorder) recorder->End(runtime.clock().Now());
          }
        } ending{recorder, runtime};
        if (recorder) recorder->Follow(game.state());
        game.Run();
      },
      [&](bool playerFolder) {
        const std::filesystem::path folder =
            vextron::ReplayFolderOf(std::filesystem::current_path());
        if (playerFolder) vextron::PruneReplays(folder);
        recorder.emplace(folder, VEXTRON_VERSION, static_cast<int64_t>(std::time(nullptr)));
        return vextron::MachineInputs{.tap = &*recorder};
      });
}
