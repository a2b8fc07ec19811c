// A replay of VTR played again on the headless platform: the real game on
// the replay's inputs in a scratch folder holding the replay's files. What
// `vextron verify` prints and checks, and what the tests compare.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/game_claim.h"
#include "host/replay/replay.h"
#include "platform/headless/headless_platform.h"

namespace vextron {

struct PlaybackOptions {
  HeadlessPacing pacing = HeadlessPacing::Hidden;  // as fast as it goes
  // Where the front end the game hands back to is found.
  std::string programDirectory = ".";
  // The installed sprite file, copied into the scratch folder.
  std::filesystem::path spriteFile;
};

struct PlaybackResult {
  int score = 0, level = 0, shipsLeft = 0, energy = 0;
  int64_t endMicros = 0;
  std::string ending;          // "handed back", "ended", "window closed", "error: ..."
  bool ended = false;          // the game ended or handed back by itself, or the window closed
  std::string scoreFileName;   // the score file the game wrote, if any
  std::string scoreFileBytes;  // as it was left
  std::string pictureDigest;   // SHA-256 of the last picture's pixels, hex
  Frame lastPicture;
  std::vector<float> samples;  // the sound (the visible and window pacing only)
  double soundEndMicros = 0;   // where the speaker's last sound ends, emulated
};

// Plays the replay with `scratch` (made if missing, should be empty) as the
// current folder for the run, which is restored afterwards.
PlaybackResult PlayBack(const Replay& replay, const std::filesystem::path& scratch,
                        const PlaybackOptions& options);
// The same on a platform of the caller's (its pacing, not the options', counts).
PlaybackResult PlayBackOn(HeadlessPlatform& platform, const Replay& replay,
                          const std::filesystem::path& scratch, const PlaybackOptions& options);

// The digest of a picture as PlayBack gives it.
std::string PictureDigest(const Frame& frame);

// Whether the result gives what the replay claims (score and level).
bool MatchesClaim(const PlaybackResult& result, const ReplayClaim& claim);

}  // namespace vextron
