#include "host/window/sdl_host.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/folder_lock.h"
#include "host/host_comforts.h"
#include "host/host_options.h"
#include "host/player_file.h"
#include "host/program_host.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/termination.h"
#include "platform/sdl/x11_symbols.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

// The main thread wakes at least this often even without events.
constexpr int kPumpTimeoutMillis = 1000;

// The hand-over record crosses exec in the environment. It is taken out at
// start, so nothing the program starts later inherits it.
constexpr const char* kHandOverVariable = "VEXTRON_HANDOVER";

// The window whose options are saved if the X server goes away under it.
std::atomic<const SdlPlatform*> windowOnDisplay{nullptr};

// Xlib ends the process as soon as the X server is gone (killed, or the
// desktop session ended): the state is saved first, and the program ends as
// at SIGTERM. Only cached values are read, nothing of the lost connection.
int DisplayLost(void*) {
  if (const SdlPlatform* platform = windowOnDisplay.exchange(nullptr)) {
    SaveRemembered(platform->CurrentOptions());
  }
  std::_Exit(0);
}

class DisplayLossWatch {
 public:
  explicit DisplayLossWatch(const SdlPlatform& platform) {
    using Handler = int (*)(void*);
    Handler (*setHandler)(Handler) = nullptr;
    if (LoadSymbol(kXlibName, "XSetIOErrorHandler", setHandler)) setHandler(DisplayLost);
    windowOnDisplay = &platform;
  }
  ~DisplayLossWatch() { windowOnDisplay = nullptr; }
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;
};

std::optional<HandOver> TakeHandOver() {
  const char* text = std::getenv(kHandOverVariable);
  std::optional<HandOver> record = text != nullptr ? DecodeHandOver(text) : std::nullopt;
  unsetenv(kHandOverVariable);
  return record;
}

// `host` comes back as the player left the window and the sound.
ProgramOutcome RunInWindow(const char* title, const std::function<void(Runtime&)>& program,
                           HostOptions& host,
                           const std::optional<HandOver>& incoming = std::nullopt,
                           const MachineInputs& inputs = {}) {
  SdlLibrary sdl;
  SdlPlatform platform(RememberedWindowOptions(title, host));
  const DisplayLossWatch displayLoss(platform);

  ProgramOutcome outcome;
  std::atomic<bool> finished{false};
  std::thread programThread([&] {
    try {
      Runtime runtime(platform, incoming, inputs);
      HostComforts comforts(runtime);
      outcome = RunProgram(runtime, title, program);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", title, error.what());
      outcome.exitStatus = 1;
    }
    finished = true;
    platform.Wake();
  });
  while (!finished) platform.WaitAndPump(kPumpTimeoutMillis);
  programThread.join();
  // A window closed while the program was handing over ends the session:
  // the next program does not open.
  platform.WaitAndPump(0);
  if (!outcome.chainPath.empty() && platform.QuitRequested()) outcome.chainPath.clear();
  host = platform.CurrentOptions();
  return outcome;  // the window, the audio device and SDL go here
}

}  // namespace

SdlPlatform::Options RememberedWindowOptions(const char* title, const HostOptions& host) {
  SdlPlatform::Options options = SdlPlatform::WindowOptions(title);
  options.host = host;
  options.onVolumeChanged = RememberVolume;
  return options;
}

void RememberVolume(int volume, bool muted) {
  HostOptions remembered;
  const std::string path = StateFilePath();
  if (path.empty()) return;
  const PlayerFile state = ReadPlayerFile(path);
  if (state.read) ApplyRemembered(remembered, state.text);
  remembered.volume = volume;
  remembered.muted = muted;
  if (const std::string problem = SaveRemembered(remembered); !problem.empty()) {
    std::fprintf(stderr, "VEXTRON: could not keep the volume (%s)\n", problem.c_str());
  }
}

int RunOnSdl(int argc, char** argv, const char* title, const std::function<void(Runtime&)>& program,
             const InputsChoice& inputs) {
  BlockTerminationSignals();
  // Ended during the hand-over that started this program: no window opens.
  if (TerminationRequested()) return 0;
  const std::optional<HandOver> incoming = TakeHandOver();
  const std::vector<std::string> arguments = os::CommandArguments(argc, argv);
  LoadedOptions loaded = LoadHostOptions(arguments);
  if (!loaded.commandLine.error.empty()) {
    std::fprintf(stderr, "%s: %s (try --help)\n", title, loaded.commandLine.error.c_str());
    return 2;
  }
  if (loaded.commandLine.help) {
    std::printf("Usage: %s [OPTION]...\n\n%s", title, OptionsHelp().c_str());
    return 0;
  }
  for (const std::string& message : loaded.messages) {
    std::fprintf(stderr, "%s: %s\n", title, message.c_str());
  }
  HostOptions& host = loaded.options;
  // Held until the process ends or is replaced: the hand-over keeps it.
  const FolderLock lock;
  ProgramOutcome outcome;
  try {
    if (lock.state() == FolderLock::State::Busy) {
      // A second copy on the same player folder would share its settings
      // file and overwrite its scores: it says so and changes nothing.
      std::error_code error;
      std::fprintf(stderr, "%s: VEXTRON is already running in %s\n", title,
                   os::Utf8FromPath(std::filesystem::current_path(error)).c_str());
      RunInWindow(
          title, [](Runtime& runtime) { ShowReport(runtime, kAlreadyRunningMessage); }, host);
      return 1;
    }
    // With the lock no other writer is at work here: what it left is stale.
    // Only in a player's folder: elsewhere the names may be someone's own.
    if (lock.state() == FolderLock::State::Held && lock.playerFolder()) RemoveAbandonedFiles();
    const bool playerFolder = lock.state() == FolderLock::State::Held && lock.playerFolder();
    outcome = RunInWindow(title, program, host, incoming,
                          inputs ? inputs(playerFolder) : MachineInputs{});
    if (const std::string problem = SaveRemembered(host); !problem.empty()) {
      std::fprintf(stderr, "%s: could not remember the window (%s)\n", title, problem.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", title, error.what());
    return 1;
  }
  if (outcome.chainPath.empty()) return outcome.exitStatus;
  // A signal from here on stays pending for the next program; one that came
  // after the program's end ends the session now.
  if (TerminationRequested()) return 0;
  os::SetVariable(kHandOverVariable, EncodeHandOver(outcome.handOver));
  // The next program opens the window as this one leaves it.
  ExecProgram(outcome.chainPath, OptionArguments(host));
  std::fprintf(stderr, "%s: cannot start %s: %s\n", title, outcome.chainPath.c_str(),
               std::strerror(errno));
  return 1;
}

}  // namespace vextron
