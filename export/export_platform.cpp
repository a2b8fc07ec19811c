/*
 * Passes the run's sound, time and pictures on to the sink, each after the base class has handled
 * it, so now() is already up to date.
 */
#include "export/export_platform.h"

namespace vextron {

void ExportPlatform::WaitUntil(int64_t micros) {
  // A wait ending exactly at the moment still goes through.
  if (stopAfter_ && micros > *stopAfter_) throw ExportStop{};
  HeadlessPlatform::WaitUntil(micros);
  if (!samples().empty()) {
    // The samples rendered reach exactly to the present moment.
    const auto count = static_cast<int64_t>(samples().size());
    const int64_t end = now() * kSampleRate / 1'000'000;
    sink_.Sound(samples().data(), count, end - count);
    ClearSamples();
  }
  sink_.TimePassed(now());
}

void ExportPlatform::Present(const Frame& frame) {
  HeadlessPlatform::Present(frame);
  sink_.Picture(frame, now());
}

}  // namespace vextron
