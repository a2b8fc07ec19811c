/*
 * Builds the text for a replay from its claim and from the result of playing it again. ClaimReport
 * needs the replay alone, while PlaybackReport also takes the result and ends with the verdict of
 * ReplayHolds.
 */
#include "host/playback_report.h"

#include "host/replay/replay_folder.h"

namespace vextron {

std::string ClaimText(const ReplayClaim& claim) {
  std::string name = claim.playerName.empty() ? "no name" : claim.playerName;
  return name + ", " + ControlModeName(claim.controlMode) + ", slot " + std::to_string(claim.slot) +
         ": score " + std::to_string(claim.score) + " at level " + std::to_string(claim.level) +
         (claim.ended ? "" : ", recording cut short") + " (" + LengthText(claim.lengthMicros) + ")";
}

// Matching numbers are not enough: a replay with an inexactly kept file fails here, so its report
// carries both the note from ClaimReport and the failing verdict.
bool ReplayHolds(const Replay& replay, const PlaybackResult& result) {
  return MatchesClaim(result, replay.claim) && !replay.claim.filesInexact;
}

std::string ClaimReport(const Replay& replay) {
  std::string text = "  claim:        " + ClaimText(replay.claim) + "\n";
  if (replay.claim.filesInexact) {
    text += "  note:         a file the game read was not kept as it read it\n";
  }
  return text;
}

std::string PlaybackReport(const Replay& replay, const PlaybackResult& result) {
  std::string text = "  played again: score " + std::to_string(result.score) + " at level " +
                     std::to_string(result.level) + ", " + std::to_string(result.shipsLeft) +
                     " ships, energy " + std::to_string(result.energy) + ", " + result.ending +
                     " (" + LengthText(result.endMicros) + ")\n";
  if (result.scoreFileName.empty()) {
    text += "  score file:   none written\n";
  } else {
    text += "  score file:   " + result.scoreFileName + "\n";
    std::string line;
    // The file's bytes are split at newlines and at 0x1A, the DOS end-of-file mark; carriage
    // returns are dropped and empty lines skipped, so "A\r\n\r\nB\x1a" prints as the two lines A
    // and B.
    for (char c : result.scoreFileBytes) {
      if (c == '\n' || c == '\x1a') {
        if (!line.empty()) text += "    " + line + "\n";
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
  }
  text += "  last picture: " + result.pictureDigest + "\n";
  text += ReplayHolds(replay, result) ? "  matches its claim\n" : "  DOES NOT match its claim\n";
  return text;
}

}  // namespace vextron
