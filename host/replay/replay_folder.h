// Where replays live: replays/ in the player's folder, one file a game, named
// so they sort by time and show the name and the score
// ("2027-01-04_05-10-22_ACE_12340.vxr"). The last 100 games are kept, and
// every game whose score entered a score file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/replay/replay.h"

namespace vextron {

constexpr const char* kReplayFolderName = "replays";
constexpr const char* kReplayExtension = ".vxr";
constexpr size_t kReplaysKept = 100;

struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// The local time of a moment (seconds since 1970).
CivilTime LocalCivilTime(int64_t unixSeconds);

// The player's name as a part of a file name: letters and digits as they
// are, every other run of characters one '-', none at either end, at most 20
// characters; "nameless" when nothing is left.
std::string FileNamePart(std::string_view playerName);
// Without a score (a game still running): "2027-01-04_05-10-22_ACE.vxr".
std::string ReplayFileName(const CivilTime& when, std::string_view playerName,
                           std::optional<int> score);
std::filesystem::path ReplayFolderOf(const std::filesystem::path& playerFolder);
// `name` in `folder`, or with "-2", "-3"... before the extension where a file
// of that name is there already.
std::filesystem::path UnusedPath(const std::filesystem::path& folder, std::string_view name);

struct ReplayEntry {
  std::string fileName;
  bool keep = false;  // its score entered a score file
};
// The files to remove: all but the last `kept` by name (which is by time) and
// those to keep.
std::vector<std::string> ReplaysToPrune(std::vector<ReplayEntry> entries,
                                        size_t kept = kReplaysKept);

struct ListedReplay {
  std::string fileName;
  std::optional<ReplayClaim> claim;  // none: the file is refused
  std::string problem;               // why it is refused
};
// Every replay in the folder, by name, with its claim.
std::vector<ListedReplay> ListReplays(const std::filesystem::path& folder);
// Removes what ReplaysToPrune chooses (a refused file is not kept for its
// score) and the temporary files of killed writers; only for a program that
// holds the player folder's lock. Returns how many replays went.
size_t PruneReplays(const std::filesystem::path& folder, size_t kept = kReplaysKept);

// "Keyboard", "Momentum", "Direct".
std::string ControlModeName(int controlMode);
// Emulated time as "M:SS".
std::string LengthText(int64_t micros);
// The table `vextron replays` prints: date, name, mode, score, level, length.
std::string ReplayTable(const std::vector<ListedReplay>& replays);

}  // namespace vextron
