// The main thread's sleep on X11: the X connection and an eventfd of our own
// polled together. SDL's own wait is woken from another thread by a message
// sent through the X server, which costs the server a request and the window
// an extra event for every picture handed over.
#pragma once

#include <SDL.h>

#include <memory>

namespace vextron {

class X11Wait {
 public:
  // Null unless the window is on X11 and Xlib's queue can be looked at.
  static std::unique_ptr<X11Wait> ForWindow(SDL_Window* window);
  ~X11Wait();
  X11Wait(const X11Wait&) = delete;
  X11Wait& operator=(const X11Wait&) = delete;

  // Any thread: ends the current or the next Wait.
  void Wake();
  // Main thread: until the connection has something to read, Xlib holds
  // events it has read already (waiting for a reply reads what comes with
  // it), a Wake, or timeoutMillis. True when the connection had something.
  bool Wait(int timeoutMillis);

 private:
  X11Wait() = default;

  using EventsQueued = int (*)(void* display, int mode);
  void* display_ = nullptr;
  int connectionFd_ = -1;
  int wakeFd_ = -1;
  EventsQueued eventsQueued_ = nullptr;
};

}  // namespace vextron
