// The audio device: 48000 Hz float mono in small buffers, its callback
// rendering the speaker's time line.
#pragma once

#include <SDL.h>

#include <atomic>
#include <optional>

#include "platform/sdl/audio_timeline.h"
#include "services/platform.h"

namespace vextron {

class SdlAudio {
 public:
  static constexpr int kSampleRate = 48000;
  // 240 samples are 5 ms: short tones keep their length and latency stays
  // near 10 ms.
  static constexpr int kBufferFrames = 240;

  SdlAudio() = default;
  ~SdlAudio() { Stop(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when the machine has no device or SDL refuses one.
  bool Start(AudioSource* source);
  void Stop();
  // The player's level, 0..1, applied to what the source rendered.
  void SetGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }

 private:
  static void Callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  AudioSource* source_ = nullptr;  // touched by the callback under the device lock
  std::optional<AudioTimeline> timeline_;
  std::atomic<float> gain_{1.0f};
};

}  // namespace vextron
