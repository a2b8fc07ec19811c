// A program run in a real SDL window the way VTR and VTR1 run: the program on
// its own thread, SDL's events and the display on the main thread. A script
// on a third thread types through SDL's own event queue, as a keyboard would,
// and sees every picture the runtime hands to the window. The offscreen video
// driver unless SDL_VIDEODRIVER names another.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/platform.h"
#include "services/runtime.h"

namespace vextron::figures {

// One picture handed to the window.
struct Shown {
  int64_t wallMicros = 0;      // steady clock
  int64_t emulatedMicros = 0;  // the machine clock when it was handed over
  int shipLeft = -1;           // lit columns of the ship's line (y 167..175), or -1
  int shipRight = -1;
};

struct CpuTimes {
  int64_t process = 0;  // microseconds of CPU, every thread but the script's
  int64_t program = 0;  // the program's thread
  int64_t main = 0;     // the event loop and the display
};

class WindowRun {
 public:
  using Program = std::function<void(Runtime&)>;
  using Script = std::function<void(WindowRun&)>;

  WindowRun(Program program, Script script);

  // On the main thread: opens the window, runs the program and the script, and
  // returns when the program has ended (the script closes the window).
  void Run();
  std::string label() const { return label_; }

  // --- for the script
  static int64_t Now();
  void Sleep(int64_t micros);
  // A key press and its release; returns when it went into SDL's queue.
  int64_t Press(Key key);
  void Type(const std::string& text);  // one key and one character each
  void Close();
  bool finished();

  // Waits until no picture came for `quiet` (and at least one came).
  bool WaitForQuiet(int64_t quietMicros, int64_t timeoutMicros);
  // The first picture handed over after `since` for which `wanted` holds.
  std::optional<Shown> WaitForPicture(int64_t since,
                                      const std::function<bool(const Shown&)>& wanted,
                                      int64_t timeoutMicros);
  std::optional<Shown> LastShown();
  std::vector<Shown> ShownBetween(int64_t from, int64_t to);
  CpuTimes Cpu();

 private:
  class Watcher;
  void Record(const Frame& frame, int64_t emulated);

  Program program_;
  Script script_;
  std::string label_;
  uint32_t windowId_ = 0;
  clockid_t programClock_{};
  clockid_t mainClock_{};
  clockid_t scriptClock_{};
  Runtime* runtime_ = nullptr;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Shown> shown_;
  bool finished_ = false;
};

// Median and other order statistics of a sample, in the sample's unit.
double Quantile(std::vector<double> values, double q);

// Peak resident memory of this process (VmHWM), in MiB.
double PeakMemoryMiB();

}  // namespace vextron::figures
