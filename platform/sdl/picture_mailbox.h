// The picture on its way from the program's thread to the main thread: one
// buffer the program writes into and one the main thread shows from,
// swapped when the main thread takes a picture. Each side copies only the
// rows that changed since its buffer was last brought up to date, so a
// picture where a few sprites moved costs a few rows, not the whole frame.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "services/platform.h"

namespace vextron {

class PictureMailbox {
 public:
  // The program's thread: the latest picture, whose changedRows (if any)
  // tell how it differs from the one put before it. True when the main
  // thread had taken everything before, so it needs a wake.
  bool Put(const Frame& frame);
  // The main thread: swaps the latest picture into `shown`, which must be
  // the buffer the last Take left there (or empty at first). Its
  // changedRows then tell how it differs from the picture taken before.
  // False, and `shown` untouched, when no new picture came.
  bool Take(Frame& shown);

 private:
  // Rows in which a buffer lags the latest picture.
  struct StaleRows {
    bool all = true;
    std::vector<uint8_t> rows;
    void SetAll() {
      all = true;
      rows.clear();
    }
    void Clear(size_t height) {
      all = false;
      rows.assign(height, 0);
    }
    bool operator[](size_t row) const { return all || rows[row] != 0; }
  };

  std::mutex mutex_;
  Frame pending_;
  bool framePending_ = false;
  int putWidth_ = -1;  // the picture put last
  int putHeight_ = -1;
  StaleRows pendingStale_;  // where pending_ lags the picture put last
  StaleRows shownStale_;    // where the taken buffer lags it
};

}  // namespace vextron
