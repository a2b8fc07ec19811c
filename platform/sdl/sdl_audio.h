// The audio device: 48000 Hz float mono in small buffers, its callback
// rendering the speaker's time line. Through a silence with nothing queued
// the device rests (closed, so its thread stops waking) and opens again when
// something is queued. Closing waits for SDL's audio thread to wake, and
// opening must wait for the last close, so a keeper thread of ours does both:
// the callers only pause a device and state what they want.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sdl/audio_timeline.h"
#include "services/platform.h"

namespace vextron {

class SdlAudio {
 public:
  static constexpr int kSampleRate = 48000;
  // 240 samples are 5 ms: short tones keep their length and latency stays
  // near 10 ms.
  static constexpr int kBufferFrames = 240;
  // 80 ms of exact silence with nothing queued: the device rests. A close
  // drops what the device still holds, so this must outlast its latency:
  // PulseAudio and PipeWire hold some 20-50 ms, more with a large quantum.
  // In a level most gaps between effects are under 100 ms, yet resting after
  // 80 ms instead of 500 ms gives most of the sleep there is, at under one
  // close and open a second.
  static constexpr int kRestAfterBuffers = 16;

  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when the machine has no device or SDL refuses one. The first call
  // opens the device here; later ones leave the opening to the keeper.
  bool Start(AudioSource* source);
  // The source is called no more once this returns; the device closes on
  // the keeper.
  void Stop();
  // The player's level, 0..1, applied to what the source rendered.
  void SetGain(float gain) { gain_.store(gain, std::memory_order_relaxed); }
  // Any thread, never waiting on the device: something was queued to sound.
  // A resting device opens again on the keeper at once.
  void Resume();
  // Resting since the last silence (its device may still be closing).
  bool resting();

 private:
  // Opened paused; latencyMicros: how long a buffer handed over takes to sound.
  static SDL_AudioDeviceID OpenPaused(void* self, double& latencyMicros);
  void Run(SDL_AudioDeviceID id, double latencyMicros);  // with stateMutex_ held
  void Retire();                                         // with stateMutex_ held
  void TakeRest();                                       // with stateMutex_ held
  void Keep();
  void Signal();
  static void Callback(void* self, Uint8* stream, int length);

  std::mutex stateMutex_;  // all below but the atomics and the callback's own
  SDL_AudioDeviceID device_ = 0;            // the one whose callback may run
  std::vector<SDL_AudioDeviceID> closing_;  // paused, for the keeper to close
  bool wanted_ = false;                     // the keeper opens a device while none is
  bool resting_ = false;
  bool quit_ = false;
  std::thread keeper_;
  // Changed only while no callback runs: under the device lock, or with the
  // device paused or closed.
  AudioSource* source_ = nullptr;
  std::optional<AudioTimeline> timeline_;
  std::atomic<float> gain_{1.0f};
  // Bumped whenever the keeper has something to do; it sleeps on it.
  std::atomic<uint32_t> signals_{0};
  // Resume calls so far: a rest asked for before the latest one is refused.
  std::atomic<uint64_t> queued_{0};
  // The callback's own: silent buffers in a row, and its request to rest.
  int silentBuffers_ = 0;
  uint64_t restAskedAt_ = 0;
  std::atomic<bool> restAsked_{false};
};

}  // namespace vextron
