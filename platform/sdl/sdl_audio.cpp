#include "platform/sdl/sdl_audio.h"

#include <cstring>

#include "platform/sdl/steady_time.h"

namespace vextron {

bool SdlAudio::Start(AudioSource* source) {
  std::lock_guard lock(stateMutex_);
  if (device_ != 0 || resting_) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    source_ = source;
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    return true;
  }
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return false;
  source_ = source;
  if (!Open()) {
    source_ = nullptr;
    return false;
  }
  return true;
}

bool SdlAudio::Open() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  silentBuffers_ = 0;
  restAsked_ = false;
  // No changes allowed: SDL converts to whatever the device really takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return false;
  // A buffer handed over sounds after the one playing now.
  const double latencyMicros = 2.0 * obtained.samples * 1e6 / kSampleRate;
  timeline_.emplace(kSampleRate, latencyMicros);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  timeline_.reset();
}

void SdlAudio::Stop() {
  std::lock_guard lock(stateMutex_);
  Close();
  resting_ = false;
  source_ = nullptr;
}

void SdlAudio::Resume() {
  std::lock_guard lock(stateMutex_);
  ++queued_;
  if (!resting_) return;
  // A device that will not open again leaves the programs silent, as with none.
  resting_ = false;
  if (!Open()) source_ = nullptr;
}

void SdlAudio::Tend() {
  if (!restAsked_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(stateMutex_);
  if (!restAsked_.exchange(false) || device_ == 0) return;
  if (queued_.load() != restAskedAt_) return;  // something came meanwhile
  Close();
  resting_ = true;
}

bool SdlAudio::resting() {
  std::lock_guard lock(stateMutex_);
  return resting_;
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  auto* mono = reinterpret_cast<float*>(stream);
  const int frames = length / static_cast<int>(sizeof(float));
  if (audio.source_ == nullptr || !audio.timeline_) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  // Taken before rendering: whatever is queued after this is either rendered
  // now or refuses the rest.
  const uint64_t queued = audio.queued_.load();
  audio.source_->Render(mono, frames, audio.timeline_->Next(SteadyMicros(), frames));
  const float gain = audio.gain_.load(std::memory_order_relaxed);
  if (gain != 1.0f) {
    for (int i = 0; i < frames; ++i) mono[i] *= gain;
  }
  if (!audio.source_->Silent()) {
    audio.silentBuffers_ = 0;
    return;
  }
  if (++audio.silentBuffers_ != kRestAfterBuffers) return;
  audio.restAskedAt_ = queued;
  audio.restAsked_.store(true, std::memory_order_release);
  if (audio.wakeMain_) audio.wakeMain_();
}

}  // namespace vextron
