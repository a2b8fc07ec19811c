// The tone timeline: the queued tones and silences with their emulated start
// and end times. The program appends to it and cuts it; the audio side reads
// it. Every operation takes a short lock and never allocates.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace vextron {

// The timer's input clock: a divisor d gives a square wave of kTimerHz / d.
constexpr int kTimerHz = 1193180;

struct ToneEntry {
  double start = 0.0;  // emulated microseconds
  double end = 0.0;
  int divisor = 0;  // timer divisor of the square wave; 0 is silence
};

class ToneTimeline {
 public:
  static constexpr int kCapacity = 4096;
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  ToneTimeline();

  // --- the program's side
  // End of the last entry, if there is one.
  std::optional<double> LastEnd() const;
  // Appends an entry that starts at or after the last one's end; when the
  // ring is full the oldest entry goes.
  void Append(const ToneEntry& entry);
  // Forgets the entries that ended before `time`.
  void DropEndedBefore(double time);
  // Nothing sounds from `time` on: later entries go, a sounding one is cut.
  void CutAt(double time);
  // Entries still to finish after `time`, and the end of the first of them.
  int CountEndingAfter(double time) const;
  double FirstEndAfter(double time) const;

  // --- the audio side
  // What sounds at `time`: a divisor (0 for silence) that holds until `until`.
  struct Span {
    int divisor = 0;
    double until = kNever;
  };
  Span At(double time) const;
  // Start of the first entry that ends after `time` (kNever if none).
  double NextStartAfter(double time) const;

 private:
  // The oldest held entry that ends after `time` (tail_ if none); the lock
  // is held.
  uint64_t FirstEndingAfter(double time) const;
  const ToneEntry& Slot(uint64_t index) const { return ring_[index % kCapacity]; }
  ToneEntry& Slot(uint64_t index) { return ring_[index % kCapacity]; }

  mutable std::mutex mutex_;
  std::unique_ptr<ToneEntry[]> ring_;
  uint64_t head_ = 0;  // entries [head_, tail_) are held
  uint64_t tail_ = 0;
  mutable uint64_t cursor_ = 0;  // where the audio side last looked
};

}  // namespace vextron
