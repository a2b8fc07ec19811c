// The player's sound level and mute: a comfort of the host's, applied to the
// audio output only, so the programs never see it.
#pragma once

#include <string>

#include "platform/sdl/window_settings.h"

namespace vextron {

class VolumeControl {
 public:
  static constexpr int kMaxLevel = kMaxVolume;
  static constexpr int kStep = 10;

  explicit VolumeControl(int level = kMaxLevel, bool muted = false);

  int level() const { return level_; }
  bool muted() const { return muted_; }

  // Out-of-range levels are taken as the nearest end.
  void SetLevel(int level);
  void SetMuted(bool muted) { muted_ = muted; }
  // One step up or down; either unmutes, so the player hears the change.
  void Louder();
  void Softer();
  void ToggleMute() { muted_ = !muted_; }

  // The factor for the output's amplitude, 0..1: the square of the level,
  // so equal steps sound about equally far apart.
  float Gain() const;

  // "volume 70%" or "sound muted", for the window title.
  std::string Describe() const;

 private:
  int level_;
  bool muted_;
};

}  // namespace vextron
