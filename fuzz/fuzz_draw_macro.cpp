// RunDrawMacro with arbitrary text from an arbitrary pen and colour: only
// "Illegal function call" comes out, pixels stay 0..3 and the pen in the
// 16-bit range.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  if (size < 5) return 0;
  fuzzing::FuzzSession session;
  Runtime& rt = *session.runtime;
  rt.screen().SetScreenMode(1, 0);
  const int x = static_cast<int16_t>(data[0] | (data[1] << 8));
  const int y = static_cast<int16_t>(data[2] | (data[3] << 8));
  rt.graphics().PlotPoint(x, y, data[4] & 3);
  try {
    rt.graphics().RunDrawMacro(fuzzing::AsText(data + 5, size - 5));
  } catch (const RuntimeError& error) {
    if (error.code() != ErrorCode::IllegalFunctionCall) std::abort();
  }
  if (!fuzzing::PixelsInRange(rt.screen())) std::abort();
  const ScreenState& state = rt.screen().state();
  for (int value : {state.pen.x, state.pen.y}) {
    if (value < INT16_MIN || value > INT16_MAX) std::abort();
  }
  if (state.drawingColour < 0 || state.drawingColour > 3) std::abort();
  return 0;
}
