// PlayTune with arbitrary text, split at line ends into successive calls so
// the music state carries over as it does in a program run. Only "Illegal
// function call" comes out, and no element lasts longer than 65535 slices:
// no call waits, and nothing stays queued, longer than that for each element
// the whole input could queue (two per character).
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  fuzzing::FuzzSession session;
  Runtime& rt = *session.runtime;
  Speaker& speaker = rt.speaker();
  std::string_view text = fuzzing::AsText(data, size);
  constexpr double kLongestElement = 65535 * kSliceMicros;
  // With the costs of the commands themselves, a millisecond each at most.
  const double limit = (2.0 * static_cast<double>(size) + 2.0) * (kLongestElement + 1e3);
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view tune = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const int64_t start = rt.clock().Now();
    try {
      speaker.PlayTune(tune);
    } catch (const RuntimeError& error) {
      if (error.code() != ErrorCode::IllegalFunctionCall) std::abort();
    }
    const double spent = static_cast<double>(rt.clock().Now() - start);
    const int64_t queueEnd = speaker.QueueEndMicros();
    const double queued = queueEnd == 0 ? 0.0 : static_cast<double>(queueEnd - rt.clock().Now());
    if (spent > limit || queued > limit || queued < 0.0) std::abort();
  }
  speaker.StopAndFlush();
  if (speaker.QueueEndMicros() != 0) std::abort();
  return 0;
}
