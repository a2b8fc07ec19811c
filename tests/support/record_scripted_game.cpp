// Records a short game of VTR as the window's build does, on the headless
// platform with scripted keys: the replay the browser tests play in the page.
//
//   record_scripted_game REPLAY_FOLDER [SPRITE_FILE]
//
// With the built sprite and score files (or the sprite file given); the
// replay goes to REPLAY_FOLDER and its path is printed.
#include <cstdio>
#include <filesystem>
#include <optional>

#include "game/game.h"
#include "host/game_recorder.h"
#include "host/host_comforts.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace vextron;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: record_scripted_game REPLAY_FOLDER [SPRITE_FILE]\n");
    return 2;
  }
  const fs::path replays = fs::absolute(argv[1]);
  const fs::path sprites = argc == 3 ? fs::absolute(argv[2]) : fs::path();
  testing::TempWorkDir dir;
  if (!sprites.empty()) {
    fs::copy_file(sprites, "VEXTRON.DAT", fs::copy_options::overwrite_existing);
  }
  dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "NATIVE"));
  HeadlessPlatform platform(HeadlessPacing::Hidden);
  platform.TypeAt(2'000'000, "0\r");
  // Steered and fired on for a few seconds, then the window closed.
  constexpr Key kKeys[] = {Key::Left, Key::F9, Key::F9, Key::Right, Key::F9, Key::Down};
  int pressed = 0;
  for (int64_t at = 2'600'000; at < 9'000'000; at += 230'000)
    platform.KeyAt(at, kKeys[pressed++ % 6]);
  platform.QuitAt(9'000'000);
  std::optional<GameRecorder> recorder;
  recorder.emplace(replays, "native", 1'800'000'000);
  Runtime runtime(platform, std::nullopt, {.tap = &*recorder});
  HostComforts comforts(runtime);
  Game game(runtime);
  recorder->Follow(game.state());
  RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  recorder->End(runtime.clock().Now());
  std::printf("%s\n", recorder->path().c_str());
  return 0;
}
