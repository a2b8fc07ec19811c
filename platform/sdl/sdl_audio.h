// The audio device: 48000 Hz float mono in small buffers, its callback
// rendering the speaker's time line. Through a silence with nothing queued
// the device rests (closed, so its thread stops waking) and opens again when
// something is queued.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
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
  // Half a second of exact silence with nothing queued: the device rests.
  static constexpr int kRestAfterBuffers = 100;

  // wakeMain: makes the main thread call Tend soon (from the audio thread).
  explicit SdlAudio(std::function<void()> wakeMain = {}) : wakeMain_(std::move(wakeMain)) {}
  ~SdlAudio() { Stop(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when the machine has no device or SDL refuses one.
  bool Start(AudioSource* source);
  void Stop();
  // The player's level, 0..1, applied to what the source rendered.
  void SetGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
  // Any thread: something was queued to sound. A resting device opens again
  // here, so the first buffer comes within the device's usual latency.
  void Resume();
  // The main thread: lets a device that asked to rest do so.
  void Tend();
  bool resting();

 private:
  bool Open();   // with stateMutex_ held
  void Close();  // with stateMutex_ held
  static void Callback(void* self, Uint8* stream, int length);

  std::function<void()> wakeMain_;
  std::mutex stateMutex_;  // device_, resting_, and opening or closing
  SDL_AudioDeviceID device_ = 0;
  bool resting_ = false;
  AudioSource* source_ = nullptr;  // touched by the callback under the device lock
  std::optional<AudioTimeline> timeline_;
  std::atomic<float> gain_{1.0f};
  // Resume calls so far: a rest asked for before the latest one is refused.
  std::atomic<uint64_t> queued_{0};
  // The callback's own: silent buffers in a row, and its request to rest.
  int silentBuffers_ = 0;
  uint64_t restAskedAt_ = 0;
  std::atomic<bool> restAsked_{false};
};

}  // namespace vextron
