// A diagnostic log of what the runtime shows and hears, off unless the
// environment variable VEXTRON_TRACE names a file. One line per presented
// picture and one per key event delivered, so the pace, the start-up time and
// the response to keys of a real binary can be read from outside:
//
//   start <steady clock microseconds> pid <pid>      once per process
//   picture <wall> <emulated> <checksum>             wall: microseconds since start
//   key <wall> <emulated> <key name> [repeat]
//   text <wall> <emulated> <text, \xHH for blanks and bytes outside ASCII>
//   quit <wall> <emulated>                           the window was closed
//
// Lines are appended, so a program and the one it chains to share the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/platform.h"

namespace vextron {

// 64 bits of the picture: its pixels, size, border and shift.
uint64_t PictureChecksum(const Frame& frame);

// "Left", "F9", "Enter"...
const char* KeyName(Key key);

class TraceLog {
 public:
  // Appends to `path`; an empty path or a file that cannot be opened leaves it off.
  explicit TraceLog(const std::string& path);
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  bool on() const { return file_ != nullptr; }

  // The frame's changedRows, where given, are taken against the picture
  // traced before.
  void Picture(int64_t emulatedMicros, const Frame& frame);
  void Input(int64_t emulatedMicros, const InputEvent& event);
  // A sound device opened (by `driver`, taking `frames` a buffer), or none
  // for an empty driver.
  void Sound(const std::string& driver, int frames);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::mutex mutex_;
  std::unique_ptr<std::FILE, Closer> file_;
  // The rows of the picture traced last.
  std::vector<uint64_t> rowChecksums_;
  int checkedWidth_ = -1;
  int checkedHeight_ = -1;
};

// The process's log, opened on first use from VEXTRON_TRACE.
TraceLog& ProcessTrace();

}  // namespace vextron
