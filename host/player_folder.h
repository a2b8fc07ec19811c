// The player's folder as the launcher makes it ready for a session: made if
// missing, entered, locked, marked as a player's folder, the sprite file
// refreshed from the installation and the first score files created once.
#pragma once

#include <string>

#include "services/os/os.h"

namespace vextron {

struct PlayerFolder {
  enum class Outcome {
    Ready,    // entered, locked (unless `warning` says otherwise) and set up
    Busy,     // entered; another session holds it, nothing was changed
    Refused,  // `refusal` says why, in a sentence naming the folder
  };
  Outcome outcome = Outcome::Refused;
  std::string refusal;
  std::string warning;  // Ready without a lock: why
  os::LockHandle lock = os::kNoLock;
};

// `folder` is absolute; `shipped` holds the installation's data files.
PlayerFolder OpenPlayerFolder(const std::string& folder, const std::string& shipped);

}  // namespace vextron
