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

int ToneTimeline::CountEndingAfter(double time) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (uint64_t i = tail_; i != head_ && Slot(i - 1).end > time; --i) ++count;
  return count;
}

double ToneTimeline::FirstEndAfter(double time) const {
  std::lock_guard lock(mutex_);
  double found = kNever;
  for (uint64_t i = tail_; i != head_ && Slot(i - 1).end > time; --i) found = Slot(i - 1).end;
  return found;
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
  for (uint64_t i = head_; i != tail_; ++i) {
    if (Slot(i).end > time) return Slot(i).start;
  }
  return kNever;
}

}  // namespace vextron
