#include "platform/sdl/x11_wait.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "platform/sdl/x11_symbols.h"

namespace vextron {
namespace {

// XEventsQueued's mode that reads what the connection has without flushing:
// a reply's wait can leave events read but not yet in Xlib's queue.
constexpr int kQueuedAfterReading = 1;

}  // namespace

std::unique_ptr<X11Wait> X11Wait::ForWindow(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return nullptr;
  Display* display = static_cast<Display*>(x11->display);
  // Only Xlib's queue count is wanted from it.
  EventsQueued eventsQueued = nullptr;
  const int connectionFd = ConnectionNumber(display);
  if (!LoadSymbol(kXlibName, "XEventsQueued", eventsQueued) || connectionFd < 0) {
    return nullptr;
  }
  const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) return nullptr;
  std::unique_ptr<X11Wait> wait(new X11Wait);
  wait->display_ = display;
  wait->connectionFd_ = connectionFd;
  wait->wakeFd_ = wakeFd;
  wait->eventsQueued_ = eventsQueued;
  return wait;
}

X11Wait::~X11Wait() { close(wakeFd_); }

void X11Wait::Wake() {
  const uint64_t one = 1;
  // A full counter already wakes the waiter; nothing else can go wrong here.
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool X11Wait::Wait(int timeoutMillis) {
  const bool queued = eventsQueued_(display_, kQueuedAfterReading) > 0;
  pollfd fds[2] = {{connectionFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  if (poll(fds, 2, queued ? 0 : timeoutMillis) <= 0) return queued;
  if ((fds[1].revents & POLLIN) != 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t taken = read(wakeFd_, &count, sizeof count);
  }
  return queued || fds[0].revents != 0;
}

}  // namespace vextron
