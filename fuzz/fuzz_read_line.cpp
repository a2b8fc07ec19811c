// ReadLineText and ReadLineInteger fed arbitrary keystrokes: editing keys,
// text (any bytes, so also broken UTF-8), Enter and Ctrl-C, a key every
// millisecond. Then empty lines are offered until one ends the input: it must
// end by then, with a value in range, or by Ctrl-C's "*Break".
#include "fuzz/fuzz_support.h"

namespace {

using namespace vextron;

InputEvent KeyEvent(Key key, bool ctrl = false) {
  InputEvent event;
  event.key = key;
  event.mods.ctrl = ctrl;
  return event;
}

InputEvent TextEvent(std::string text) {
  InputEvent event;
  event.type = InputEvent::Type::Text;
  event.text = std::move(text);
  return event;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzzing::FuzzSession session;
  fuzzing::FuzzPlatform& platform = session.platform;
  const bool integerTarget = (data[0] & 1) != 0;
  const bool graphics = (data[0] & 2) != 0;
  int64_t at = 1000;
  for (size_t i = 1; i < size && i < 4000; ++i, at += 1000) {
    const uint8_t byte = data[i];
    switch (byte) {
      case 1: platform.EventAt(at, KeyEvent(Key::Left)); break;
      case 2: platform.EventAt(at, KeyEvent(Key::Right)); break;
      case 3: platform.EventAt(at, KeyEvent(Key::Home)); break;
      case 4: platform.EventAt(at, KeyEvent(Key::End)); break;
      case 5: platform.EventAt(at, KeyEvent(Key::Delete)); break;
      case 6: platform.EventAt(at, KeyEvent(Key::LetterC, true)); break;
      case 7: platform.EventAt(at, KeyEvent(Key::F1)); break;
      case 8: platform.EventAt(at, KeyEvent(Key::Backspace)); break;
      case 13: platform.EventAt(at, KeyEvent(Key::Enter)); break;
      case 27: platform.EventAt(at, KeyEvent(Key::Escape)); break;
      default:
        if (byte >= 0x80 && i + 1 < size) {
          // A two-byte piece of text: valid UTF-8 or not.
          platform.EventAt(
              at, TextEvent(std::string{static_cast<char>(byte), static_cast<char>(data[++i])}));
        } else if (byte >= 0x20) {
          platform.EventAt(at, KeyEvent(Key::Other));
          platform.EventAt(at, TextEvent(std::string(1, static_cast<char>(byte))));
        }
        break;
    }
  }
  // Empty lines: one soon after the keys, which ends most lines, then more far
  // enough apart that a full keyboard buffer has drained.
  constexpr int64_t kFirstOffer = 50'000;
  constexpr int64_t kOffer = 2'000'000;
  for (int n = 0; n < 4; ++n) {
    platform.EventAt(at + kFirstOffer + n * kOffer, KeyEvent(Key::Escape));
    platform.EventAt(at + kFirstOffer + n * kOffer, KeyEvent(Key::Enter));
  }
  platform.QuitAt(at + 6 * kOffer);

  Runtime& rt = *session.runtime;
  rt.keyboard().SetKeyLine(false);
  if (graphics) rt.screen().SetScreenMode(1, 0);
  bool broke = false;
  try {
    if (integerTarget) {
      const int value = rt.keyboard().ReadLineInteger("STARTING SCORE ");
      if (value < -32768 || value > 32767) std::abort();
    } else {
      const std::string text = rt.keyboard().ReadLineText("Your Name: ");
      if (text.size() > 255) std::abort();
    }
  } catch (const ProgramExit& exit) {
    if (exit.kind != ProgramExit::Kind::Break) std::abort();  // it never ended
    broke = true;
  }
  const ScreenState& state = rt.screen().state();
  if (state.cursorRow < 1 || state.cursorRow > 25) std::abort();
  if (state.cursorColumn < 1 || state.cursorColumn > state.textWidth) std::abort();
  if (!broke && state.cursorColumn != 1) std::abort();  // an ended line moves to the next row
  return 0;
}
