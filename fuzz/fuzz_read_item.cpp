// ReadItem over arbitrary files: only the defined errors may come out.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  fuzzing::FuzzSession session;
  // The first byte chooses the sequence of integer and string items.
  const uint8_t pattern = size > 0 ? data[0] : 0;
  fuzzing::WriteInput("ITEMS.DAT", data, size);
  FileTable& files = session.runtime->files();
  try {
    files.OpenTextFile("ITEMS.DAT", FileMode::Input, 1);
    for (int i = 0; i < 100000; ++i) {
      if (pattern & (1u << (i % 8))) {
        const std::string item = files.ReadItemString(1);
        if (item.size() > 255) std::abort();
      } else {
        const int value = files.ReadItemInteger(1);
        if (value < -32768 || value > 32767) std::abort();
      }
    }
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::InputPastEnd && error.code() != ErrorCode::Overflow) {
      std::abort();
    }
  }
  files.CloseAll();
  return 0;
}
