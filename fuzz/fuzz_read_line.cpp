// ReadLine fed arbitrary keystrokes: editing keys, text and Enter. A final
// empty line always ends it (an empty line is 0 or "").
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  if (size < 1) return 0;
  fuzzing::FuzzSession session;
  HeadlessPlatform& platform = session.platform;
  const bool integerTarget = (data[0] & 1) != 0;
  int64_t at = 1000;
  for (size_t i = 1; i < size && i < 4000; ++i, at += 1000) {
    const uint8_t byte = data[i];
    switch (byte) {
      case 1: platform.KeyAt(at, Key::Left); break;
      case 2: platform.KeyAt(at, Key::Right); break;
      case 3: platform.KeyAt(at, Key::Home); break;
      case 4: platform.KeyAt(at, Key::End); break;
      case 5: platform.KeyAt(at, Key::Delete); break;
      case 8: platform.KeyAt(at, Key::Backspace); break;
      case 13: platform.KeyAt(at, Key::Enter); break;
      case 27: platform.KeyAt(at, Key::Escape); break;
      default:
        if (byte >= 32) platform.TypeAt(at, std::string(1, static_cast<char>(byte)));
        break;
    }
  }
  platform.KeyAt(at, Key::Escape);
  platform.KeyAt(at + 1000, Key::Enter);
  Runtime& rt = *session.runtime;
  rt.screen().SetScreenMode(1, 0);
  rt.screen().SetKeyLineShown(false);
  try {
    if (integerTarget) {
      const int value = rt.keyboard().ReadLineInteger("STARTING SCORE ");
      if (value < -32768 || value > 32767) std::abort();
    } else {
      const std::string text = rt.keyboard().ReadLineText("Your Name: ");
      if (text.size() > 255) std::abort();
    }
  } catch (const ProgramExit& exit) {
    if (exit.kind != ProgramExit::Kind::Break) std::abort();
  }
  return 0;
}
