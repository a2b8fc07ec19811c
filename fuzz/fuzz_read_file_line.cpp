// ReadFileLine over arbitrary files: the lines, put together, are the text
// before the end-of-file byte less its line ends and zero bytes; no piece is
// longer than 255 characters, and the end is "Input past end".
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  fuzzing::FreshScratchDirectory();
  const std::string_view bytes = fuzzing::AsText(data, size);
  fuzzing::WriteInput("LINES.DAT", bytes);
  std::string expected;
  for (char c : bytes.substr(0, bytes.find('\x1a'))) {
    if (c != '\r' && c != '\n' && c != '\0') expected += c;
  }
  MachineClock clock;  // a file table needs no more of a runtime
  FileTable files(clock);
  files.OpenTextFile("LINES.DAT", FileMode::Input, 1);
  std::string joined;
  size_t lines = 0;
  try {
    for (;; ++lines) {
      if (lines > size) std::abort();  // a call that consumed nothing
      const std::string line = files.ReadFileLine(1);
      if (line.size() > 255) std::abort();
      joined += line;
    }
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::InputPastEnd) std::abort();
  }
  if (joined != expected) std::abort();
  return 0;
}
