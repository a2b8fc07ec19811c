// PlayTune with arbitrary text: the music state carries over between calls,
// as it does in a program run.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  static fuzzing::FuzzSession session;
  Speaker& speaker = session.runtime->speaker();
  try {
    speaker.PlayTune(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::IllegalFunctionCall) std::abort();
  }
  speaker.StopAndFlush();
  return 0;
}
