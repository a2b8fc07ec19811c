#include "platform/sdl/termination.h"

#include <signal.h>

#include <atomic>
#include <ctime>

namespace vextron {
namespace {

std::atomic<bool> requested{false};

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t signals = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool TerminationRequested() {
  if (requested) return true;
  const sigset_t signals = TerminationSignals();
  const timespec now{};
  if (sigtimedwait(&signals, nullptr, &now) > 0) requested = true;
  return requested;
}

}  // namespace vextron
