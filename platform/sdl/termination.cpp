#include "platform/sdl/termination.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace vextron {
namespace {

std::atomic<bool> requested{false};

sigset_t TerminationSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  // A closed terminal or a logged-out session: an ending like the others.
  sigaddset(&signals, SIGHUP);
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
  // A zero timeout only looks: with nothing pending the call returns -1 at once and the flag stays
  // false.
  const timespec now{};
  if (sigtimedwait(&signals, nullptr, &now) > 0) requested = true;
  return requested;
}

TerminationWatch::TerminationWatch(std::function<void()> onSignal) {
  const sigset_t signals = TerminationSignals();
  signalFd_ = signalfd(-1, &signals, SFD_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  // No thread starts then, so watching() is false; the destructor closes whichever descriptor did
  // open.
  if (signalFd_ < 0 || stopFd_ < 0) return;
  thread_ = std::thread([this, onSignal = std::move(onSignal)] {
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    // Readable, not read: the signal stays for TerminationRequested.
    if ((fds[0].revents & POLLIN) != 0) onSignal();
  });
}

TerminationWatch::~TerminationWatch() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) < 0) {
      // An eventfd takes a write unless it overflows, which one write cannot.
    }
    // The thread polls both descriptors, so it must end before they close; an onSignal under way
    // is waited for.
    thread_.join();
  }
  if (signalFd_ >= 0) close(signalFd_);
  if (stopFd_ >= 0) close(stopFd_);
}

}  // namespace vextron
