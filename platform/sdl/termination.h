// SIGTERM, SIGINT and SIGHUP end a program as closing its window does, at every
// moment, the hand-over included. They stay blocked in every thread: a
// watcher sees one arrive without taking it and closes the window's input,
// and one that arrives during the hand-over stays pending across the exec,
// so the next program finds it before it opens a window.
#pragma once

#include <functional>
#include <thread>

namespace vextron {

// First thing in the process, before any thread is started.
void BlockTerminationSignals();
// Takes a pending signal if there is one; true from the first one on.
bool TerminationRequested();

// Calls onSignal once, from a thread of its own, as soon as a termination
// signal is pending (at once if one already is), leaving it pending. Costs
// nothing while none comes: the thread sleeps on a signalfd.
class TerminationWatch {
 public:
  explicit TerminationWatch(std::function<void()> onSignal);
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

  // False when the system gave no signalfd: then look with TerminationRequested.
  bool watching() const { return thread_.joinable(); }

 private:
  int signalFd_ = -1;
  int stopFd_ = -1;
  std::thread thread_;
};

}  // namespace vextron
