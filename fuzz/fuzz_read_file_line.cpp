// ReadFileLine over arbitrary files.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  fuzzing::FuzzSession session;
  fuzzing::WriteInput("LINES.DAT", data, size);
  FileTable& files = session.runtime->files();
  size_t returned = 0;
  try {
    files.OpenTextFile("LINES.DAT", FileMode::Input, 1);
    for (;;) {
      const std::string line = files.ReadFileLine(1);
      if (line.size() > 255 || line.find('\0') != std::string::npos) std::abort();
      returned += line.size();
      if (returned > size) std::abort();  // never more text than the file holds
    }
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::InputPastEnd) std::abort();
  }
  files.CloseAll();
  return 0;
}
