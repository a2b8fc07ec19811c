// The page's one module holds both programs. It starts the front end; a
// program's hand-over starts the other one in the same page, with a fresh
// runtime as a new process would have, and the files in between as on Linux.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "frontend/front_end.h"
#include "game/game.h"
#include "host/folder_lock.h"
#include "host/game_recorder.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "host/replay/replay_folder.h"
#include "platform/web/screen_question.h"
#include "platform/web/touch_stick.h"
#include "platform/web/web_platform.h"
#include "services/files.h"
#include "web/page_watch.h"

extern "C" void vextron_page_program(const char* name, int ended);
extern "C" void vextron_page_controls(int controlMode);
extern "C" void vextron_page_already_running(int shown);
extern "C" void vextron_page_watching(int watching);
extern "C" void vextron_page_watched(int played, int matched, const char* message);

namespace vextron {
namespace {

namespace fs = std::filesystem;

// The player's folder, kept in the browser's IndexedDB, and the files that
// ship with the page.
constexpr const char* kPlayerFolder = "/vextron";
constexpr const char* kShippedFolder = "/shipped";

// Mounts the player's folder and fills it from IndexedDB. Every completed
// output file (a rename in that folder) is written back at once.
EM_ASYNC_JS(void, MountPlayerFolder, (const char* folder),
            { await Module.vextronFiles.mount(UTF8ToString(folder)); });

// One session per player folder, as on Linux: a second tab of the same
// address would share the files and overwrite the scores. True when this
// page holds the folder (from now until it goes).
EM_ASYNC_JS(int, LockPlayerFolder, (), { return await Module.vextronFiles.lock() ? 1 : 0; });

// After an ending: waits for a key or a click before the front end starts
// again (0), or for a replay the player asks to watch meanwhile (1).
EM_ASYNC_JS(int, AwaitRestart, (), { return await Module.vextronAwaitRestart(); });

void CopyFile(const fs::path& from, const fs::path& to) {
  std::error_code error;
  const fs::path temporary = to.string() + ".new";
  fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
  if (!error) fs::rename(temporary, to, error);
  if (error) std::fprintf(stderr, "cannot provide %s: %s\n", to.c_str(), error.message().c_str());
}

// The pictures follow the page. A first visit, with no score file stored
// (or none written back before its tab closed), gets the first score files;
// later the players' scores live there, and one that went missing is
// reported by the programs as it would be on Linux.
void ProvidePlayerFiles() {
  const fs::path player = kPlayerFolder;
  constexpr const char* kScoreFiles[] = {"SCORES1.VEX", "SCORES2.VEX", "SCORES3.VEX"};
  bool anyScores = false;
  for (const char* name : kScoreFiles) {
    std::error_code error;
    anyScores = anyScores || fs::exists(player / name, error);
  }
  CopyFile(fs::path(kShippedFolder) / "VEXTRON.DAT", player / "VEXTRON.DAT");
  if (anyScores) return;
  for (const char* name : kScoreFiles) CopyFile(fs::path(kShippedFolder) / name, player / name);
}

// ChainProgram looks for the other program as a runnable file beside this one.
void MakeProgramStandIns() {
  mkdir(WebPlatform::kProgramDirectory, 0755);
  for (const char* name : {"VTR", "VTR1"}) {
    const std::string path = std::string(WebPlatform::kProgramDirectory) + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "w")) std::fclose(file);
    chmod(path.c_str(), 0755);
  }
}

// The game's control mode, from the settings the front end handed over; the
// touch screen is the keyboard or the joystick accordingly.
int HandedOverControlMode() {
  std::ifstream in("VEXTRONA.DAT", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return ControlModeInSettings(text);
}

// The program running now, for the page's question of what the screen asks.
Runtime* running = nullptr;
std::string answers;

// A replay the page asked to watch (its path in the page's memory and the
// player's name of it), taken at the program's next wait.
struct WatchAsked {
  std::string path, name;
};
std::optional<WatchAsked> watchAsked;
bool watching = false;
std::string lastReplay;

void WatchAskedReplay(WebPlatform& platform) {
  if (!watchAsked || watching) return;
  const WatchAsked asked = *std::exchange(watchAsked, std::nullopt);
  watching = true;
  vextron_page_watching(1);
  WatchOutcome outcome;
  platform.RunAside([&] {
    outcome =
        WatchReplay(platform, asked.path, asked.name, std::string(kShippedFolder) + "/VEXTRON.DAT");
  });
  watching = false;
  vextron_page_watching(0);
  vextron_page_watched(outcome.played ? 1 : 0, outcome.matched ? 1 : 0, outcome.message.c_str());
}

using ProgramBody = std::function<void(Runtime&)>;

ProgramBody BodyOf(const std::string& name, std::optional<GameRecorder>& recorder) {
  if (name == "VTR") {
    return [&recorder](Runtime& runtime) {
      Game game(runtime);
      // Every game is kept as a replay, its claim read off the game's state
      // at its end, however it ends.
      struct Ending {
        std::optional<GameRecorder>& recorder;
        Runtime& runtime;
        ~Ending() {
          if (recorder) recorder->End(runtime.clock().Now());
        }
      } ending{recorder, runtime};
      if (recorder) recorder->Follow(game.state());
      game.Run();
    };
  }
  return [](Runtime& runtime) {
    FrontEnd frontEnd(runtime);
    frontEnd.Run();
  };
}

// The program's name from the path ChainProgram found: "VTR" or "VTR1".
std::string ProgramName(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace
}  // namespace vextron

int main() {
  using namespace vextron;
  while (LockPlayerFolder() == 0) {
    // Says so and changes nothing; a key tries again, once the other tab is gone.
    WebPlatform platform;
    vextron_page_already_running(1);
    vextron_page_program("VTR1", 0);
    {
      Runtime runtime(platform);
      HostComforts comforts(runtime);
      RunProgram(runtime, "VTR1", [](Runtime& r) { ShowReport(r, kAlreadyRunningMessage); });
    }
    vextron_page_program("VTR1", 1);
    AwaitRestart();
  }
  vextron_page_already_running(0);
  MountPlayerFolder(kPlayerFolder);
  ProvidePlayerFiles();
  MakeProgramStandIns();
  if (chdir(kPlayerFolder) != 0) std::perror(kPlayerFolder);
  // What a tab closed in the middle of a save left half-written.
  RemoveAbandonedFiles();
  const fs::path replays = ReplayFolderOf(kPlayerFolder);
  PruneReplays(replays);

  WebPlatform platform;
  platform.SetBetweenWaits([&platform] { WatchAskedReplay(platform); });
  std::string program = "VTR1";
  // The emulated locks the last program handed over; none at a fresh start.
  std::optional<HandOver> handOver;
  for (;;) {
    vextron_page_program(program.c_str(), 0);
    platform.ForgetInput();
    vextron_page_controls(program == "VTR" ? HandedOverControlMode() : 0);
    ProgramOutcome outcome;
    {
      std::optional<GameRecorder> recorder;
      MachineInputs inputs;
      if (program == "VTR") {
        recorder.emplace(replays, VEXTRON_VERSION, static_cast<int64_t>(std::time(nullptr)));
        inputs.tap = &*recorder;
      }
      Runtime runtime(platform, handOver, inputs);
      HostComforts comforts(runtime);
      running = &runtime;
      outcome = RunProgram(runtime, program.c_str(), BodyOf(program, recorder));
      running = nullptr;
    }
    if (!outcome.chainPath.empty()) {
      program = ProgramName(outcome.chainPath);
      handOver = outcome.handOver;
      continue;
    }
    vextron_page_program(program.c_str(), 1);
    while (AwaitRestart() != 0) WatchAskedReplay(platform);
    program = "VTR1";
    handOver.reset();
  }
}

// The answers to the question on the screen now ("YN", "123456", ...), for
// the touch screen's buttons.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vextron_question() {
  vextron::answers =
      vextron::running != nullptr ? vextron::AnswersOnScreen(vextron::running->screen()) : "";
  return vextron::answers.c_str();
}

// The page asks to watch the replay at `path` (`name`: the player's name of
// it) as soon as the program waits; 0 when a replay is being watched already.
extern "C" EMSCRIPTEN_KEEPALIVE int vextron_watch(const char* path, const char* name) {
  if (vextron::watching) return 0;
  vextron::watchAsked = vextron::WatchAsked{path, name};
  return 1;
}

// The player's last game kept as a replay; "" when there is none yet.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vextron_last_replay() {
  vextron::lastReplay =
      vextron::LastReplay(vextron::ReplayFolderOf(vextron::kPlayerFolder).string());
  return vextron::lastReplay.c_str();
}
