// RunDrawMacro with arbitrary text from an arbitrary pen.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  if (size < 4) return 0;
  fuzzing::FuzzSession session;
  Runtime& rt = *session.runtime;
  rt.screen().SetScreenMode(1, 0);
  const int x = static_cast<int16_t>(data[0] | (data[1] << 8)) % 1000;
  const int y = static_cast<int16_t>(data[2] | (data[3] << 8)) % 1000;
  rt.graphics().PlotPoint(x, y, 3);
  try {
    rt.graphics().RunDrawMacro(
        std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::IllegalFunctionCall) std::abort();
  }
  for (uint8_t value : rt.screen().Pixels()) {
    if (value > 3) std::abort();
  }
  return 0;
}
