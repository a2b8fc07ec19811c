/*
 * Hands the newest picture from Put to Take through two swapped buffers under one mutex. An
 * untaken picture is overwritten, while shownStale_ gathers the rows changed since the last Take
 * and pendingStale_ marks where the spare buffer lags. Take must get back the Frame it filled
 * last, unaltered, because unmarked rows are not copied again.
 */
#include "platform/sdl/picture_mailbox.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vextron {

bool PictureMailbox::Put(const Frame& frame) {
  std::lock_guard lock(mutex_);
  const size_t width = static_cast<size_t>(std::max(frame.width, 0));
  const size_t height = static_cast<size_t>(std::max(frame.height, 0));
  // The rows are known against the picture put before, of the same size.
  const bool rowsKnown = frame.changedRows.size() == height &&
                         frame.pixels.size() == width * height && frame.width == putWidth_ &&
                         frame.height == putHeight_;
  putWidth_ = frame.width;
  putHeight_ = frame.height;
  if (!rowsKnown || (!shownStale_.all && shownStale_.rows.size() != height)) {
    shownStale_.SetAll();
  } else if (!shownStale_.all) {
    // Rows add up over untaken pictures: row 3, then row 7, reports both.
    for (size_t y = 0; y < height; ++y) shownStale_.rows[y] |= frame.changedRows[y];
  }
  if (!rowsKnown || pending_.pixels.size() != frame.pixels.size() ||
      (!pendingStale_.all && pendingStale_.rows.size() != height)) {
    pending_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
  } else {
    for (size_t y = 0; y < height; ++y) {
      // With A and B taken, B differing in row 5, the buffer holds A; a C that changes row 9
      // copies rows 5 and 9.
      if (frame.changedRows[y] == 0 && !pendingStale_[y]) continue;
      const auto from = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
      std::copy(from, from + static_cast<std::ptrdiff_t>(width),
                pending_.pixels.begin() + static_cast<std::ptrdiff_t>(y * width));
    }
  }
  pendingStale_.Clear(height);
  pending_.width = frame.width;
  pending_.height = frame.height;
  pending_.border = frame.border;
  pending_.shiftPixels = frame.shiftPixels;
  if (shownStale_.all) {
    pending_.changedRows.clear();
  } else {
    pending_.changedRows = shownStale_.rows;
  }
  // True only for the first Put after a Take, so one wake covers several pictures.
  const bool wake = !framePending_;
  framePending_ = true;
  return wake;
}

bool PictureMailbox::Take(Frame& shown) {
  std::lock_guard lock(mutex_);
  if (!framePending_) return false;
  std::swap(pending_, shown);
  framePending_ = false;
  // The buffer given back holds the picture taken before: it lags where
  // that one did.
  pendingStale_ = std::move(shownStale_);
  shownStale_.Clear(static_cast<size_t>(std::max(shown.height, 0)));
  return true;
}

}  // namespace vextron
