// What a replay claims of a game of VTR, taken from the game's own state.
#pragma once

#include "game/game_state.h"
#include "host/replay/replay.h"

namespace vextron {

// The name, control mode, slot, score and level reached; the rest is the recorder's.
inline ReplayClaim ClaimOf(const GameState& state, bool enteredScoreFile) {
  ReplayClaim claim;
  claim.playerName = state.playerName;
  claim.controlMode = state.controlMode;
  claim.slot = state.scoreSlot;
  claim.score = state.score;
  claim.level = state.level;
  claim.enteredScoreFile = enteredScoreFile;
  return claim;
}

}  // namespace vextron
