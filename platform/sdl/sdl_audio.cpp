#include "platform/sdl/sdl_audio.h"

#include <cstring>

#include "platform/sdl/steady_time.h"

namespace vextron {

bool SdlAudio::Start(AudioSource* source) {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
    source_ = source;
    SDL_UnlockAudioDevice(device_);
    return true;
  }
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device really takes.
  source_ = source;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    source_ = nullptr;
    return false;
  }
  // A buffer handed over sounds after the one playing now.
  const double latencyMicros = 2.0 * obtained.samples * 1e6 / kSampleRate;
  timeline_.emplace(kSampleRate, latencyMicros);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Stop() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  source_ = nullptr;
  timeline_.reset();
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  auto* mono = reinterpret_cast<float*>(stream);
  const int frames = length / static_cast<int>(sizeof(float));
  std::memset(stream, 0, static_cast<size_t>(length));
  if (audio.source_ == nullptr || !audio.timeline_) return;
  audio.source_->Render(mono, frames, audio.timeline_->Next(SteadyMicros(), frames));
  const float gain = audio.gain_.load(std::memory_order_relaxed);
  if (gain != 1.0f) {
    for (int i = 0; i < frames; ++i) mono[i] *= gain;
  }
}

}  // namespace vextron
