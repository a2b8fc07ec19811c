/*
 * Keeps a level within 0..100 apart from the mute flag, so muting never loses the level.
 */
#include "platform/sdl/volume_control.h"

#include <algorithm>

namespace vextron {

VolumeControl::VolumeControl(int level, bool muted) : level_(kMaxLevel), muted_(muted) {
  SetLevel(level);
}

void VolumeControl::SetLevel(int level) { level_ = std::clamp(level, 0, kMaxLevel); }

void VolumeControl::Louder() {
  muted_ = false;
  // SetLevel clamps the step: 95 goes to 100, not 105.
  SetLevel(level_ + kStep);
}

void VolumeControl::Softer() {
  muted_ = false;
  SetLevel(level_ - kStep);
}

float VolumeControl::Gain() const {
  if (muted_) return 0.0f;
  // Without the cast, integer division would give 0 below full level; 70 gives 0.7, squared 0.49.
  const float share = static_cast<float>(level_) / kMaxLevel;
  return share * share;
}

std::string VolumeControl::Describe() const {
  if (muted_) return "sound muted";
  return "volume " + std::to_string(level_) + "%";
}

}  // namespace vextron
