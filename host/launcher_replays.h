// The launcher's replay commands: `vextron verify` and `vextron replays`.
#pragma once

#include <span>
#include <string>

namespace vextron {

// Plays each replay headless as fast as it goes, in a scratch folder with the
// installed sprite file and the front end found in `programs`, and prints
// what it gives beside its claim. 0 only when every one matches.
int VerifyReplays(const std::string& programs, const std::string& shipped,
                  std::span<const std::string> files);

// The replays in the player's folder, oldest first.
int ListPlayerReplays(const std::string& playerFolder);

}  // namespace vextron
