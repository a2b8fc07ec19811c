/*
 * Appends a plain-text trace of a run, one line per event: pictures as checksums, input, and the
 * sound driver in use. ProcessTrace builds the one shared log from an environment variable; with
 * an empty path or a file that does not open, file_ stays null and the logging methods return at
 * once. Those methods take the time since process start first, then lock the mutex, which guards
 * both the file and the row checksums kept between pictures. Because Picture rereads only marked
 * rows where it can, a frame's changedRows must cover every change since the picture traced before
 * it.
 */
#include "services/trace.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "services/os/os.h"

namespace vextron {
namespace {

// A steady clock never steps back when the system time is set, so differences from kProcessStart
// stay valid as elapsed time.
int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Taken while the program loads, before main: "since start" counts from here.
const int64_t kProcessStart = SteadyMicros();

// Each step can be undone, so different inputs never give the same result; 0 stays 0.
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  return h ^ (h >> 33);
}

// Rows as the checksum sees them: the frame's own, or the pixels as one row
// where they do not fill its rows.
size_t RowLength(const Frame& frame) {
  const size_t width = static_cast<size_t>(std::max(frame.width, 0));
  const size_t height = static_cast<size_t>(std::max(frame.height, 0));
  // 320 by 200 with 64000 pixels gives rows of 320; with 63999 pixels the whole buffer is one row
  // of 63999. Only an empty buffer gives 0.
  return width > 0 && width * height == frame.pixels.size() ? width : frame.pixels.size();
}

uint64_t RowChecksum(const uint32_t* p, size_t n, size_t row) {
  // Two pixels a word and four independent lanes, so the multiplies do not
  // wait on each other: a traced picture costs a few microseconds.
  constexpr uint64_t kPrime = 0x100000001b3ULL;
  // The row number seeds one lane, so equal pixels in different rows give different starting
  // states.
  uint64_t a = 1 + row, b = 2, c = 3, d = 4;
  auto word = [p](size_t i) { return static_cast<uint64_t>(p[i]) << 32 | p[i + 1]; };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    a = (a ^ word(i)) * kPrime;
    b = (b ^ word(i + 2)) * kPrime;
    c = (c ^ word(i + 4)) * kPrime;
    d = (d ^ word(i + 6)) * kPrime;
  }
  // The last n % 8 pixels go singly into the first lane: with n = 11, one pass above takes 0 to 7
  // and this loop takes 8, 9 and 10.
  for (; i < n; ++i) a = (a ^ p[i]) * kPrime;
  // The differing offsets keep two lanes that end up equal from cancelling each other in the XOR.
  return Mix(a) ^ Mix(b + 1) ^ Mix(c + 2) ^ Mix(d + 3);
}

// The checksum of each row into `rows`; with `only`, of the rows it marks
// (the others are kept).
void RowChecksums(const Frame& frame, std::vector<uint64_t>& rows,
                  const std::vector<uint8_t>* only = nullptr) {
  const size_t length = RowLength(frame);
  // Length 0 means no pixels, so the test also avoids dividing by zero. resize keeps the checksums
  // already there, which the rows skipped below rely on.
  rows.resize(length == 0 ? 0 : frame.pixels.size() / length);
  for (size_t y = 0; y < rows.size(); ++y) {
    if (only != nullptr && (*only)[y] == 0) continue;
    rows[y] = RowChecksum(frame.pixels.data() + y * length, length, y);
  }
}

// Multiplying after each XOR makes the order of the rows count. Size, border and shift are mixed
// in as well, so a change of border or shift alone changes the result.
uint64_t Combine(const Frame& frame, const std::vector<uint64_t>& rows) {
  uint64_t h = 0;
  for (uint64_t row : rows) h = (h ^ row) * 0x9E3779B97F4A7C15ULL;
  h = Mix(h ^ (static_cast<uint64_t>(frame.width) << 48) ^
          (static_cast<uint64_t>(frame.height) << 32) ^ frame.border);
  // The shift gets a round of its own: sign-extended, a negative one sets the high bits, where
  // width and height already lie.
  return Mix(h ^ static_cast<uint64_t>(static_cast<int64_t>(frame.shiftPixels)));
}

}  // namespace

// Reads every row and keeps nothing between calls, but shares its steps with TraceLog::Picture, so
// results can be compared with the logged ones.
uint64_t PictureChecksum(const Frame& frame) {
  std::vector<uint64_t> rows;
  RowChecksums(frame, rows);
  return Combine(frame, rows);
}

const char* KeyName(Key key) {
  switch (key) {
    case Key::Other: return "Other";
    case Key::Enter: return "Enter";
    case Key::Backspace: return "Backspace";
    case Key::Tab: return "Tab";
    case Key::Escape: return "Escape";
    case Key::Space: return "Space";
    case Key::F1: return "F1";
    case Key::F2: return "F2";
    case Key::F3: return "F3";
    case Key::F4: return "F4";
    case Key::F5: return "F5";
    case Key::F6: return "F6";
    case Key::F7: return "F7";
    case Key::F8: return "F8";
    case Key::F9: return "F9";
    case Key::F10: return "F10";
    case Key::F11: return "F11";
    case Key::F12: return "F12";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Home: return "Home";
    case Key::End: return "End";
    case Key::PageUp: return "PageUp";
    case Key::PageDown: return "PageDown";
    case Key::Insert: return "Insert";
    case Key::Delete: return "Delete";
    case Key::Keypad0: return "Keypad0";
    case Key::Keypad1: return "Keypad1";
    case Key::Keypad2: return "Keypad2";
    case Key::Keypad3: return "Keypad3";
    case Key::Keypad4: return "Keypad4";
    case Key::Keypad5: return "Keypad5";
    case Key::Keypad6: return "Keypad6";
    case Key::Keypad7: return "Keypad7";
    case Key::Keypad8: return "Keypad8";
    case Key::Keypad9: return "Keypad9";
    case Key::KeypadPeriod: return "KeypadPeriod";
    case Key::KeypadEnter: return "KeypadEnter";
    case Key::LetterC: return "LetterC";
    case Key::Pause: return "Pause";
  }
  // Reached only by a value without a case above; leaving out a default lets compilers warn when a
  // new key is not listed.
  return "Other";
}

namespace {

// One word of the line: blanks, backslashes and bytes outside ASCII as \xNN.
std::string Escaped(const std::string& raw) {
  std::string text;
  for (unsigned char c : raw) {
    // Escaping the backslash too keeps the text reversible: "a b" becomes a\x20b, while a typed
    // backslash becomes \x5C. With no blanks left, the result stays one field of the line.
    if (c > 0x20 && c < 0x7f && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

}  // namespace

TraceLog::TraceLog(const std::string& path) {
  if (path.empty()) return;
  // Appending keeps earlier runs in the file; the start line below marks where each new one
  // begins.
  file_.reset(os::OpenAppending(path));
  if (!file_) return;
  // Whole lines reach the file at once: a reader may follow it while we run.
  // Each is flushed too, as Windows' C run-time has no line buffering.
  std::setvbuf(file_.get(), nullptr, _IOLBF, 4096);
  // This is the raw steady-clock reading; adding a later line's elapsed time to it gives that
  // event's time on the same clock.
  std::fprintf(file_.get(), "start %lld pid %ld\n", static_cast<long long>(kProcessStart),
               static_cast<long>(getpid()));
  std::fflush(file_.get());
}

void TraceLog::Picture(int64_t emulatedMicros, const Frame& frame) {
  if (!file_) return;
  // Read before the lock, so waiting for another thread does not shift the time; lines may
  // therefore stand slightly out of time order.
  const long long wall = SteadyMicros() - kProcessStart;
  std::lock_guard lock(mutex_);
  // Only the rows that changed since the picture traced before are read again.
  const bool rowsKnown = frame.changedRows.size() == rowChecksums_.size() &&
                         frame.width == checkedWidth_ && frame.height == checkedHeight_ &&
                         RowLength(frame) == static_cast<size_t>(std::max(frame.width, 0));
  // A null pointer rereads every row, as happens after a change of size.
  RowChecksums(frame, rowChecksums_, rowsKnown ? &frame.changedRows : nullptr);
  checkedWidth_ = frame.width;
  checkedHeight_ = frame.height;
  const unsigned long long checksum = Combine(frame, rowChecksums_);
  std::fprintf(file_.get(), "picture %lld %lld %016llx\n", wall,
               static_cast<long long>(emulatedMicros), checksum);
  std::fflush(file_.get());
}

void TraceLog::Input(int64_t emulatedMicros, const InputEvent& event) {
  if (!file_) return;
  const long long wall = SteadyMicros() - kProcessStart;
  const long long emulated = emulatedMicros;
  std::lock_guard lock(mutex_);
  // An event type without a case here writes nothing.
  switch (event.type) {
    case InputEvent::Type::KeyDown:
      std::fprintf(file_.get(), "key %lld %lld %s%s\n", wall, emulated, KeyName(event.key),
                   event.repeat ? " repeat" : "");
      std::fflush(file_.get());
      break;
    case InputEvent::Type::Text: {
      std::fprintf(file_.get(), "text %lld %lld %s\n", wall, emulated, Escaped(event.text).c_str());
      std::fflush(file_.get());
      break;
    }
    case InputEvent::Type::Quit:
      std::fprintf(file_.get(), "quit %lld %lld\n", wall, emulated);
      std::fflush(file_.get());
      break;
    case InputEvent::Type::FocusLost:
      std::fprintf(file_.get(), "focus-lost %lld %lld\n", wall, emulated);
      std::fflush(file_.get());
      break;
    case InputEvent::Type::Click:
      std::fprintf(file_.get(), "click %lld %lld\n", wall, emulated);
      std::fflush(file_.get());
      break;
    case InputEvent::Type::PadButton:
      std::fprintf(file_.get(), "pad %lld %lld %d %s\n", wall, emulated,
                   static_cast<int>(event.button), event.pressed ? "down" : "up");
      std::fflush(file_.get());
      break;
  }
}

void TraceLog::Sound(const std::string& driver, int frames) {
  if (!file_) return;
  const long long wall = SteadyMicros() - kProcessStart;
  std::lock_guard lock(mutex_);
  if (driver.empty()) {
    // No frame count follows here, so a driver that is itself called "none" still gives a
    // different line.
    std::fprintf(file_.get(), "sound %lld none\n", wall);
  } else {
    std::fprintf(file_.get(), "sound %lld %s %d\n", wall, Escaped(driver).c_str(), frames);
  }
  std::fflush(file_.get());
}

TraceLog& ProcessTrace() {
  // Built on the first call and kept from then on, so the variable is read once and later changes
  // to it have no effect.
  static TraceLog log([] { return os::VariableText("VEXTRON_TRACE"); }());
  return log;
}

}  // namespace vextron
