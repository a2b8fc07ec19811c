// The export's progress on standard error, for a terminal: how far through
// the run it is and how many times real time it goes, about once a second,
// on one line written over.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace vextron {

class ProgressMeter {
 public:
  // lengthMicros 0: unknown, so only the emulated time is shown.
  ProgressMeter(std::FILE* out, int64_t lengthMicros);
  // Emulated time reached `micros`; cheap when no second has passed.
  void Reached(int64_t micros);
  // Clears the line.
  void Done();

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* out_;
  int64_t lengthMicros_;
  Clock::time_point start_, next_;
  int calls_ = 0;
  bool shown_ = false;
};

}  // namespace vextron
