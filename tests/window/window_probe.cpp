// A small program in the real window for the window tests. "show" draws a
// known picture and echoes on standard output every key ReadKey gives and
// every run of the F9 trap, until Esc ("3" and "4" also move the picture);
// "error" fails a service; "chain" switches both lock keys and hands over to
// this program again, which then only says it started and with which locks
// (and, with PROBE_LINGER set, stays about 30 s before it ends by itself);
// "show-then-chain" shows the picture and hands over at a key. The player's
// options may follow the mode.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/window/sdl_host.h"

namespace {

using vextron::Runtime;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Four bars of 80 pixels in palette 1 on blue: light grey, cyan, magenta,
// light grey, its last cell cyan again to mark the picture's right edge; the
// picture shifted one cell to the right.
void ShowBars(Runtime& runtime) {
  vextron::Screen& screen = runtime.screen();
  screen.SetScreenMode(1, 0);
  screen.SetColors(1, 1);
  screen.SetHorizontalShift(44);
  constexpr uint8_t kBars[4] = {3, 1, 2, 3};
  for (int y = 0; y < vextron::kScreenHeight; ++y) {
    for (int x = 0; x < vextron::kScreenWidth; ++x) {
      screen.SetPixel(x, y, x >= vextron::kScreenWidth - 8 ? 1 : kBars[x / 80]);
    }
  }
  runtime.PresentIfChanged();
}

// "3" and "4" move the picture a cell left and right within 40..45, as the
// front end's setup menu does.
void MoveOnKey(Runtime& runtime, const std::string& key) {
  if (key != "3" && key != "4") return;
  vextron::Screen& screen = runtime.screen();
  const int shift = std::clamp(screen.state().horizontalShift + (key == "3" ? 1 : -1), 40, 45);
  screen.SetHorizontalShift(shift);
  runtime.PresentIfChanged();
  Say("SHIFT " + std::to_string(shift));
}

void EchoKeys(Runtime& runtime) {
  vextron::Keyboard& keyboard = runtime.keyboard();
  keyboard.TrapKey(vextron::kTrapF9, [] { Say("TRAP 9"); });
  keyboard.SetKeyTrap(vextron::kTrapF9, vextron::TrapState::Held);
  Say("READY");
  // About two and a half minutes, then the probe gives up by itself.
  for (int i = 0; i < 120'000; ++i) {
    // The game's way: the trap's handler runs between these two calls.
    keyboard.SetKeyTrap(vextron::kTrapF9, vextron::TrapState::On);
    keyboard.SetKeyTrap(vextron::kTrapF9, vextron::TrapState::Held);
    const std::string key = keyboard.ReadKey();
    if (key.size() == 2 && key[0] == '\0') {
      Say("KEY 0 " + std::to_string(static_cast<unsigned char>(key[1])));
    } else if (key.size() == 1) {
      Say("KEY " + std::to_string(static_cast<unsigned char>(key[0])));
      if (key[0] == 27) runtime.EndProgram();
      MoveOnKey(runtime, key);
    }
    runtime.Wait(20);
  }
  Say("TIMEOUT");
}

// Waits for any key, then hands over to this program in the mode named by
// PROBE_CHAINED_MODE.
void ChainAfterKey(Runtime& runtime) {
  Say("READY");
  while (runtime.keyboard().ReadKey().empty()) runtime.Wait(20);
  runtime.ChainProgram("WINDOW_PROBE");
}

}  // namespace

int main(int argc, char** argv) {
  // The mode comes first; the player's options follow (or come alone after
  // a hand-over).
  std::string mode = "start";
  if (const char* chained = std::getenv("PROBE_CHAINED_MODE")) mode = chained;
  if (argc > 1 && argv[1][0] != '-') {
    mode = argv[1];
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  return vextron::RunOnSdl(argc, argv, "PROBE", [&mode](Runtime& runtime) {
    const std::string pid = std::to_string(getpid());
    if (mode == "show") {
      ShowBars(runtime);
      EchoKeys(runtime);
    } else if (mode == "error") {
      Say("PROBE ERROR " + pid);
      runtime.files().OpenTextFile("NOSUCH.DAT", vextron::FileMode::Input, 1);
    } else if (mode == "show-then-chain") {
      ShowBars(runtime);
      ChainAfterKey(runtime);
    } else if (mode == "chain") {
      // Both locks switched from the desktop's, so the next run can tell
      // whether they came along.
      runtime.PokeByte(0, 0x417, runtime.PeekByte(0, 0x417) ^ 0x60);
      Say("PROBE CHAIN " + pid + " LOCKS " + std::to_string(runtime.PeekByte(0, 0x417)));
      runtime.ChainProgram("WINDOW_PROBE");
    } else {
      Say("PROBE START " + pid + " LOCKS " + std::to_string(runtime.PeekByte(0, 0x417)));
      if (std::getenv("PROBE_LINGER") != nullptr) {
        for (int i = 0; i < 3000; ++i) runtime.Wait(200);
        Say("TIMEOUT");
      }
    }
  });
}
