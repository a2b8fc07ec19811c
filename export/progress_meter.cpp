/*
 * Rewrites one terminal line as emulated time advances. Reached looks at the clock on every 64th
 * call and prints once next_ has passed; Done blanks the line only if one was printed.
 */
#include "export/progress_meter.h"

#include <algorithm>

namespace vextron {

ProgressMeter::ProgressMeter(std::FILE* out, int64_t lengthMicros)
    : out_(out),
      lengthMicros_(lengthMicros),
      start_(Clock::now()),
      next_(start_ + std::chrono::seconds(1)) {}

void ProgressMeter::Reached(int64_t micros) {
  // The run waits thousands of times a second; the clock is read on some.
  if (++calls_ % 64 != 0) return;
  const Clock::time_point now = Clock::now();
  if (now < next_) return;
  // Counted from now, so a long gap is followed by one line, not several.
  next_ = now + std::chrono::seconds(1);
  // At least one second, as next_ starts that far after start_, so the speed never divides by
  // zero.
  const double real = std::chrono::duration<double>(now - start_).count();
  const double emulated = static_cast<double>(micros) / 1e6;
  const int minutes = static_cast<int>(emulated) / 60, seconds = static_cast<int>(emulated) % 60;
  if (lengthMicros_ > 0) {
    const double percent = std::min(100.0, 100.0 * static_cast<double>(micros) / lengthMicros_);
    std::fprintf(out_, "\rexporting: %5.1f %% (%d:%02d), %.1fx real time ", percent, minutes,
                 seconds, emulated / real);
  } else {
    std::fprintf(out_, "\rexporting: %d:%02d, %.1fx real time ", minutes, seconds, emulated / real);
  }
  std::fflush(out_);
  shown_ = true;
}

void ProgressMeter::Done() {
  if (!shown_) return;
  std::fprintf(out_, "\r%*s\r", 50, "");
  std::fflush(out_);
}

}  // namespace vextron
