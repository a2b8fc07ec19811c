#include "platform/sdl/sdl_audio.h"

#include <cstring>

#include "platform/sdl/steady_time.h"
#include "services/trace.h"

namespace vextron {

SdlAudio::~SdlAudio() {
  Stop();
  {
    std::lock_guard lock(stateMutex_);
    quit_ = true;
  }
  Signal();
  if (keeper_.joinable()) keeper_.join();  // after it has closed the last device
}

bool SdlAudio::Start(AudioSource* source) {
  std::lock_guard lock(stateMutex_);
  if (keeper_.joinable()) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    source_ = source;
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    if (!resting_) {
      wanted_ = true;
      Signal();
    }
    return true;
  }
  // The first device tells whether there is sound at all.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return false;
  double latencyMicros = 0.0;
  const SDL_AudioDeviceID id = OpenPaused(this, latencyMicros);
  if (id == 0) return false;
  source_ = source;
  wanted_ = true;
  Run(id, latencyMicros);
  keeper_ = std::thread(&SdlAudio::Keep, this);
  return true;
}

SDL_AudioDeviceID SdlAudio::OpenPaused(void* self, double& latencyMicros) {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudio::Callback;
  wanted.userdata = self;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device really takes.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  ProcessTrace().Sound(id != 0 && driver != nullptr ? driver : "", obtained.samples);
  // A buffer handed over sounds after the one playing now.
  latencyMicros = 2.0 * obtained.samples * 1e6 / kSampleRate;
  return id;
}

void SdlAudio::Run(SDL_AudioDeviceID id, double latencyMicros) {
  timeline_.emplace(kSampleRate, latencyMicros);
  silentBuffers_ = 0;
  restAsked_ = false;
  device_ = id;
  SDL_PauseAudioDevice(id, 0);
}

void SdlAudio::Retire() {
  if (device_ == 0) return;
  // Waits for a running callback only; none runs after it.
  SDL_PauseAudioDevice(device_, 1);
  closing_.push_back(device_);
  device_ = 0;
  timeline_.reset();
  Signal();
}

void SdlAudio::Stop() {
  std::lock_guard lock(stateMutex_);
  Retire();
  wanted_ = false;
  resting_ = false;
  source_ = nullptr;
}

void SdlAudio::Resume() {
  std::lock_guard lock(stateMutex_);
  ++queued_;
  if (!resting_) return;
  resting_ = false;
  wanted_ = true;
  Signal();
}

bool SdlAudio::resting() {
  std::lock_guard lock(stateMutex_);
  return resting_;
}

void SdlAudio::TakeRest() {
  if (!restAsked_.exchange(false) || device_ == 0) return;
  if (queued_.load() != restAskedAt_) return;  // something came meanwhile
  Retire();
  wanted_ = false;
  resting_ = true;
}

void SdlAudio::Signal() {
  signals_.fetch_add(1);
  signals_.notify_one();
}

// Closes first: a driver with one device refuses a second while the last
// is still open, and SDL does not expect both at once from two threads.
void SdlAudio::Keep() {
  std::unique_lock lock(stateMutex_);
  for (;;) {
    const uint32_t seen = signals_.load();
    TakeRest();
    if (!closing_.empty()) {
      std::vector<SDL_AudioDeviceID> ids;
      ids.swap(closing_);
      lock.unlock();
      for (const SDL_AudioDeviceID id : ids) SDL_CloseAudioDevice(id);
      lock.lock();
      continue;
    }
    if (quit_) return;
    if (wanted_ && device_ == 0) {
      lock.unlock();
      double latencyMicros = 0.0;
      const SDL_AudioDeviceID id = OpenPaused(this, latencyMicros);
      lock.lock();
      if (id == 0) {
        // A device that will not open again leaves the programs silent, as with none.
        wanted_ = false;
        source_ = nullptr;
      } else if (!wanted_) {
        closing_.push_back(id);  // stopped meanwhile
      } else {
        Run(id, latencyMicros);
      }
      continue;
    }
    lock.unlock();
    signals_.wait(seen);
    lock.lock();
  }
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
  audio.restAsked_.store(true);
  audio.Signal();
}

}  // namespace vextron
