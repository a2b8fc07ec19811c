// Watching a replay in the page: the real game on the replay's inputs, on
// the page's own platform (its canvas and its sound), in a scratch folder of
// the page's memory, so the player's files are never read or written.
#pragma once

#include <string>

#include "platform/web/web_platform.h"

namespace vextron {

// What the page says once a watch is over.
struct WatchOutcome {
  bool played = false;   // false: refused, `message` says why
  bool matched = false;  // it gave what it claims
  std::string message;
};

// Plays the replay at `path` (`name` is the player's name of it) with the
// sprite file at `spriteFile`, at its own pace; returns where it ends.
WatchOutcome WatchReplay(WebPlatform& platform, const std::string& path, const std::string& name,
                         const std::string& spriteFile);

// The player's last game in `replayFolder` that reads as a replay; "" when none.
std::string LastReplay(const std::string& replayFolder);

}  // namespace vextron
