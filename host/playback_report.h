// What `vextron verify` says of a replay played again: its claim, what the
// game gave, the score file it wrote and the last picture's digest, and
// whether that matches. The golden replays' expected outcomes are this text.
#pragma once

#include <string>

#include "host/game_playback.h"
#include "host/replay/replay.h"

namespace vextron {

std::string ClaimText(const ReplayClaim& claim);

// Whether the replay gives what it claims and could be played exactly.
bool ReplayHolds(const Replay& replay, const PlaybackResult& result);

// The lines printed under the replay's name, each indented by two blanks:
// the claim's before it is played, the rest after.
std::string ClaimReport(const Replay& replay);
std::string PlaybackReport(const Replay& replay, const PlaybackResult& result);

}  // namespace vextron
