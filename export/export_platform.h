// The headless platform as the exporter runs a program on it: each presented
// picture with its emulated time and the speaker's samples as virtual time
// passes go straight on to a sink, so nothing of the run piles up.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/headless/headless_platform.h"

namespace vextron {

class ExportSink {
 public:
  virtual ~ExportSink() = default;
  virtual void Picture(const Frame& frame, int64_t micros) = 0;
  // `count` samples at HeadlessPlatform::kSampleRate, the first of them
  // sample number `firstSample` from time 0.
  virtual void Sound(const float* samples, int64_t count, int64_t firstSample) = 0;
  // Virtual time reached `micros`.
  virtual void TimePassed(int64_t micros) = 0;
};

// Thrown out of the run when it reaches the moment asked for; the run lets it
// pass (it is neither a program's error nor its end).
struct ExportStop {};

class ExportPlatform : public HeadlessPlatform {
 public:
  explicit ExportPlatform(ExportSink& sink) : sink_(sink) {}

  // Time never passes `micros`: the wait that would pass it throws ExportStop.
  void StopAfter(int64_t micros) { stopAfter_ = micros; }

  void WaitUntil(int64_t micros) override;
  void Present(const Frame& frame) override;

 private:
  ExportSink& sink_;
  std::optional<int64_t> stopAfter_;
};

}  // namespace vextron
