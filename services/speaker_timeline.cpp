#include "services/speaker_timeline.h"

namespace vextron {

ToneTimeline::ToneTimeline() : ring_(std::make_unique<ToneEntry[]>(kCapacity)) {}

std::optional<double> ToneTimeline::LastEnd() const {
  std::lock_guard lock(mutex_);
  if (head_ == tail_) return std::nullopt;
  return Slot(tail_ - 1).end;
}

void ToneTimeline::Append(const ToneEntry& entry) {
  std::lock_guard lock(mutex_);
  if (tail_ - head_ == kCapacity) ++head_;
  Slot(tail_) = entry;
  ++tail_;
}

void ToneTimeline::DropEndedBefore(double time) {
  std::lock_guard lock(mutex_);
  while (head_ != tail_ && Slot(head_).end < time) ++head_;
}

void ToneTimeline::CutAt(double time) {
  std::lock_guard lock(mutex_);
  while (head_ != tail_ && Slot(tail_ - 1).start >= time) --tail_;
  if (head_ != tail_ && Slot(tail_ - 1).end > time) Slot(tail_ - 1).end = time;
}

uint64_t ToneTimeline::FirstEndingAfter(double time) const {
  // Ends never decrease from the oldest entry to the newest (an entry starts
  // at or after the last one's end, and a cut only shortens the last), so a
  // background tune thousands of entries long is searched, not walked.
  uint64_t low = head_;
  uint64_t high = tail_;
  while (low < high) {
    const uint64_t middle = low + (high - low) / 2;
    if (Slot(middle).end > time) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

int ToneTimeline::CountEndingAfter(double time) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(tail_ - FirstEndingAfter(time));
}

double ToneTimeline::FirstEndAfter(double time) const {
  std::lock_guard lock(mutex_);
  const uint64_t first = FirstEndingAfter(time);
  return first == tail_ ? kNever : Slot(first).end;
}

ToneTimeline::Span ToneTimeline::At(double time) const {
  std::lock_guard lock(mutex_);
  // The audio side moves forward through time; after a cut or a step back
  // it starts again from the oldest entry.
  if (cursor_ < head_ || cursor_ > tail_) cursor_ = head_;
  if (cursor_ != head_ && Slot(cursor_ - 1).end > time) cursor_ = head_;
  while (cursor_ != tail_ && Slot(cursor_).end <= time) ++cursor_;
  if (cursor_ == tail_) return {};
  const ToneEntry& entry = Slot(cursor_);
  if (entry.start > time) return {0, entry.start};
  return {entry.divisor, entry.end};
}

double ToneTimeline::NextStartAfter(double time) const {
  std::lock_guard lock(mutex_);
  const uint64_t first = FirstEndingAfter(time);
  return first == tail_ ? kNever : Slot(first).start;
}

}  // namespace vextron
