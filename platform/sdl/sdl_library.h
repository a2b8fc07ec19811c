// SDL for the life of this object: video, events, joysticks and game
// controllers, and audio when the machine has it (no audio is no error).
#pragma once

namespace vextron {

class SdlLibrary {
 public:
  // Throws std::runtime_error with SDL's reason when there is no video.
  SdlLibrary();
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  bool audio() const { return audio_; }

 private:
  bool audio_ = false;
};

}  // namespace vextron
