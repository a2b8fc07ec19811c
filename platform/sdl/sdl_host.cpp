/*
 * Runs the program on a second thread while the calling thread keeps SDL's events and drawing
 * going until it is done. The outcome belongs to the program's thread until the join and is read
 * only after it. A chain path in it is followed once RunInWindow has returned, so the window and
 * SDL are gone before the process is replaced.
 */
#include "platform/sdl/sdl_host.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"
#include "services/program_host.h"

namespace vextron {
namespace {

// The main thread wakes at least this often even without events.
constexpr int kPumpTimeoutMillis = 1000;

ProgramOutcome RunInWindow(const char* title, const std::function<void(Runtime&)>& program) {
  SdlLibrary sdl;
  SdlPlatform::Options options;
  options.title = title;
  SdlPlatform platform(options);

  ProgramOutcome outcome;
  std::atomic<bool> finished{false};
  std::thread programThread([&] {
    try {
      Runtime runtime(platform);
      outcome = RunProgram(runtime, title, program);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", title, error.what());
      outcome.exitStatus = 1;
    }
    // The flag is set before the wake: the other way round the pump could wake, find it still
    // false and sleep for another full timeout.
    finished = true;
    platform.Wake();
  });
  while (!finished) platform.WaitAndPump(kPumpTimeoutMillis);
  programThread.join();
  return outcome;  // the window, the audio device and SDL go here
}

}  // namespace

int RunOnSdl(int /*argc*/, char** /*argv*/, const char* title,
             const std::function<void(Runtime&)>& program) {
  ProgramOutcome outcome;
  try {
    outcome = RunInWindow(title, program);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", title, error.what());
    return 1;
  }
  if (outcome.chainPath.empty()) return outcome.exitStatus;
  ExecProgram(outcome.chainPath);
  std::fprintf(stderr, "%s: cannot start %s: %s\n", title, outcome.chainPath.c_str(),
               std::strerror(errno));
  return 1;
}

}  // namespace vextron
