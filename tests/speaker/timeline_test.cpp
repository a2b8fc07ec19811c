// The timeline's searches against a plain walk over what it holds, through
// appends with gaps and zero lengths, cuts, drops and the ring wrapping over.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "services/speaker_timeline.h"

namespace vextron {
namespace {

// The plain model the timeline is checked against: entries in time order in a deque, read from the
// front. An entry ending exactly at the asked time does not count as ending after it.
struct Reference {
  std::deque<ToneEntry> entries;

  int CountEndingAfter(double time) const {
    int count = 0;
    for (const ToneEntry& e : entries) count += e.end > time ? 1 : 0;
    return count;
  }
  const ToneEntry* FirstEndingAfter(double time) const {
    for (const ToneEntry& e : entries) {
      if (e.end > time) return &e;
    }
    return nullptr;
  }
};

TEST(ToneTimeline, SearchesAgreeWithAWalkOverTheHeldEntries) {
  // The fixed seed gives the same steps on each run, so a failing step number can be reproduced.
  std::mt19937 random(20261220);
  ToneTimeline timeline;
  Reference reference;
  double now = 0.0;
  for (int step = 0; step < 3 * ToneTimeline::kCapacity; ++step) {
    const int action = static_cast<int>(random() % 100);
    if (action < 85) {
      const double last = reference.entries.empty() ? now : reference.entries.back().end;
      // Starting no earlier than the last end or now keeps the entries sorted and free of overlap.
      const double start = std::max(last, now) + (random() % 4 == 0 ? random() % 500 : 0);
      const ToneEntry entry{start, start + static_cast<double>(random() % 3) * 700.0,
                            static_cast<int>(random() % 2000)};
      timeline.Append(entry);
      reference.entries.push_back(entry);
      if (reference.entries.size() > ToneTimeline::kCapacity) reference.entries.pop_front();
    } else if (action < 90) {
      const double at = now + static_cast<double>(random() % 5000);
      timeline.CutAt(at);
      // Entries starting at or after the cut vanish, and one reaching across it is shortened:
      // {1000, 2400} cut at 1500 becomes {1000, 1500}, while a cut at 1000 removes it.
      while (!reference.entries.empty() && reference.entries.back().start >= at) {
        reference.entries.pop_back();
      }
      if (!reference.entries.empty() && reference.entries.back().end > at) {
        reference.entries.back().end = at;
      }
    } else {
      now += static_cast<double>(random() % 20000);
      timeline.DropEndedBefore(now - 1000.0);
      while (!reference.entries.empty() && reference.entries.front().end < now - 1000.0) {
        reference.entries.pop_front();
      }
    }
    for (const double probe : {now - 1500.0, now, now + 350.0, now + 700.0, now + 1e6}) {
      ASSERT_EQ(timeline.CountEndingAfter(probe), reference.CountEndingAfter(probe))
          << "step " << step << " at " << probe;
      const ToneEntry* first = reference.FirstEndingAfter(probe);
      // All times here are whole numbers, which doubles hold exactly, so exact equality is fair.
      ASSERT_EQ(timeline.FirstEndAfter(probe), first ? first->end : ToneTimeline::kNever);
      // This is the start of the first entry that ends after the probe, so it lies before the
      // probe when that entry is already running.
      ASSERT_EQ(timeline.NextStartAfter(probe), first ? first->start : ToneTimeline::kNever);
    }
  }
}

}  // namespace
}  // namespace vextron
