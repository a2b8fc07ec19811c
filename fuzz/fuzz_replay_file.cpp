// DecodeReplay over arbitrary bytes: it refuses with a message naming the file,
// or gives a replay that writes back to bytes it reads the same from, and
// that playback can be driven through to its end. With the first byte odd the
// checksum is made right first, so the fuzzer reaches the sections' readers.
#include "fuzz/fuzz_support.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  if (size == 0) return 0;
  Bytes bytes(data + 1, data + size);
  if ((data[0] & 1) && bytes.size() >= 4) {
    const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  Replay replay;
  try {
    replay = DecodeReplay(bytes, "FUZZ.vxr");
  } catch (const ReplayError& refused) {
    if (std::string_view(refused.what()).substr(0, 10) != "FUZZ.vxr: ") std::abort();
    return 0;
  }
  for (const ReplayFileContents& file : replay.files) {
    if (!PlainFileName(file.name)) std::abort();
  }
  const Bytes again = EncodeReplay(replay);
  if (EncodeReplay(DecodeReplay(again, "AGAIN.vxr")) != again) std::abort();

  ReplaySource source(std::move(replay));
  std::vector<InputEvent> due;
  int64_t last = INT64_MIN;
  while (source.InputsLeft()) {
    const int64_t next = source.NextInputMicros();
    if (next < last) std::abort();  // time never runs back
    const size_t before = due.size();
    source.TakeInputsDue(next, due, UINT32_MAX);
    if (due.size() == before) std::abort();  // nothing due at the moment said
    last = next;
  }
  for (size_t port = 0; port < 2; ++port) {
    for (const JoystickChange& change : source.replay().joystick) {
      if (change.port == static_cast<int>(port) &&
          !(source.ReadingAt(change.port, change.sample) == change.reading)) {
        std::abort();
      }
    }
  }
  return 0;
}
