// What a replay claims of a game of VTR, taken from the game's own state.
#pragma once

#include <cstdint>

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

// A game that ended by itself is given this long past its recording's end to
// end again; one that goes on is not the recorded game.
constexpr int64_t kReplayOverrunMicros = 10'000'000;

// Where a playback of the replay gives up: its end, and for a game that
// ended by itself a little more, for it to end there.
inline int64_t PlaybackEndMicros(const ReplayClaim& claim) {
  return claim.lengthMicros + (claim.ended ? kReplayOverrunMicros : 0);
}

// Whether a game played again on a replay's inputs gave what the replay
// claims: its score and level, and ending by itself as the recorded one did.
inline bool GivesClaim(int score, int level, bool ended, const ReplayClaim& claim) {
  return ended == claim.ended && score == claim.score && level == claim.level;
}

}  // namespace vextron
