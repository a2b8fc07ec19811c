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

// `vextron watch` hands the game the replay to play here, and the scratch
// folder it plays in (laid out with the replay's files) there.
constexpr const char* kWatchVariable = "VEXTRON_WATCH";
constexpr const char* kWatchFolderVariable = "VEXTRON_WATCH_FOLDER";

// Starts the game `programs`/VTR in the window on the replay `arguments[0]`
// (else the player's last game) in a scratch folder, never the player's, in
// this process's place; the rest of `arguments` are the window's options.
// Returns only when it could not.
int WatchReplay(const std::string& programs, const std::string& shipped,
                const std::string& playerFolder, std::span<const std::string> arguments);

// The game watched removes its scratch folder at its end.
void RemoveWatchFolder();

}  // namespace vextron
