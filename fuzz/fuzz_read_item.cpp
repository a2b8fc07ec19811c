// ReadItemInteger and ReadItemString over arbitrary files: only the defined
// errors come out, every value is in range, and every item moves the reading
// on (so a file of n bytes holds at most n items).
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  fuzzing::FreshScratchDirectory();
  // The first byte chooses the sequence of integer and string items.
  const uint8_t pattern = size > 0 ? data[0] : 0;
  fuzzing::WriteInput("ITEMS.DAT", fuzzing::AsText(data, size));
  MachineClock clock;  // a file table needs no more of a runtime
  FileTable files(clock);
  files.OpenTextFile("ITEMS.DAT", FileMode::Input, 1);
  size_t items = 0;
  try {
    for (;; ++items) {
      if (items > size) std::abort();  // an item that consumed nothing
      if (pattern & (1u << (items % 8))) {
        const std::string item = files.ReadItemString(1);
        if (item.size() > 255) std::abort();
      } else {
        const int value = files.ReadItemInteger(1);
        if (value < -32768 || value > 32767) std::abort();
      }
    }
  } catch (const RuntimeError& error) {
    if (error.code() == ErrorCode::Overflow) return 0;
    if (error.code() != ErrorCode::InputPastEnd) std::abort();
  }
  // Past the end it stays past the end.
  try {
    files.ReadItemString(1);
    std::abort();
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::InputPastEnd) std::abort();
  }
  return 0;
}
