/*
 * Names, lists and prunes the replay files in a player's folder. File names start with a
 * zero-padded date and time, so sorting by name puts the games in order of their start; listing
 * and pruning both rely on this. ListReplays decodes each file for its claim, PruneReplays turns
 * that list into entries for ReplaysToPrune and deletes what it picks, and ReplayTable prints the
 * same list. A file that cannot be decoded stays in the list with the reason.
 */
#include "host/replay/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host/replay/replay_file.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

constexpr size_t kNamePartLength = 20;

// The extension must match in case and have something before it. Names with a leading dot are left
// out, which keeps writers' temporary files off the list.
bool IsReplayName(const std::string& name) {
  const std::string extension = kReplayExtension;
  return name.size() > extension.size() && name[0] != '.' &&
         name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

// A writer's ".NAME.tmp-PID-N", as WriteFileReplacing names it.
bool IsTemporaryName(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos;
}

// Text that is already as wide as the column comes back uncut, so it pushes the rest of its row to
// the right instead of losing characters.
std::string Column(std::string text, size_t width, bool right = false) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

std::string DateText(int64_t unixSeconds) {
  const CivilTime t = LocalCivilTime(unixSeconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

}  // namespace

CivilTime LocalCivilTime(int64_t unixSeconds) {
  const std::time_t moment = static_cast<std::time_t>(unixSeconds);
  // Only the launcher's own thread asks, so the shared result is safe.
  const std::tm* local = std::localtime(&moment);
  // A moment that cannot be converted gives CivilTime's defaults, midnight on 1 January 1970.
  if (local == nullptr) return {};
  const std::tm& parts = *local;
  // tm counts years from 1900 and months from 0, so 127 and 0 become 2027 and 1.
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::string FileNamePart(std::string_view playerName) {
  std::string part;
  bool gap = false;
  // A run of other characters only sets `gap`; the dash is written when the next plain one
  // arrives. " A.. B!" gives "A-B": the leading space finds `part` empty, and nothing follows the
  // "!".
  for (char c : playerName) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain) {
      gap = true;
      continue;
    }
    const bool dash = gap && !part.empty();
    // A dash and the character after it must fit together. At 19 characters a plain one still
    // fits, but after a gap it would make 21, so the name ends there rather than on a dash.
    if (part.size() + (dash ? 2 : 1) > kNamePartLength) break;
    if (dash) part += '-';
    gap = false;
    part += c;
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part.empty() ? "nameless" : part;
}

// The fixed widths of the date and time fields make the order of names the order of times.
std::string ReplayFileName(const CivilTime& when, std::string_view playerName,
                           std::optional<int> score) {
  char stamp[96];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d_", when.year, when.month,
                when.day, when.hour, when.minute, when.second);
  std::string name = stamp + FileNamePart(playerName);
  if (score) name += "_" + std::to_string(*score);
  return name + kReplayExtension;
}

fs::path ReplayFolderOf(const fs::path& playerFolder) { return playerFolder / kReplayFolderName; }

fs::path UnusedPath(const fs::path& folder, std::string_view name) {
  fs::path path = folder / name;
  const std::string stem = os::Utf8FromPath(path.stem()),
                    extension = os::Utf8FromPath(path.extension());
  std::error_code error;
  // If the check itself fails, exists returns false and the loop ends with the current path. For
  // "A_5.vxr" already there, the next tries are "A_5-2.vxr" and "A_5-3.vxr". Nothing is created
  // here.
  for (int n = 2; fs::exists(path, error); ++n) {
    path = folder / (stem + "-" + std::to_string(n) + extension);
  }
  return path;
}

std::vector<std::string> ReplaysToPrune(std::vector<ReplayEntry> entries, size_t kept) {
  std::sort(entries.begin(), entries.end(),
            [](const ReplayEntry& a, const ReplayEntry& b) { return a.fileName < b.fileName; });
  std::vector<std::string> pruned;
  // Files marked keep count among the last `kept` too. With 103 entries and 100 kept, only the
  // oldest 3 are candidates; if one of them is marked, 2 go and 101 stay. The comparison avoids an
  // unsigned wrap when there are fewer entries than `kept`.
  const size_t older = entries.size() > kept ? entries.size() - kept : 0;
  for (size_t i = 0; i < older; ++i) {
    if (!entries[i].keep) pruned.push_back(entries[i].fileName);
  }
  return pruned;
}

std::vector<ListedReplay> ListReplays(const fs::path& folder) {
  std::vector<ListedReplay> listed;
  std::error_code error;
  // A folder that is missing or cannot be opened gives an empty range, and so an empty list.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = os::Utf8FromPath(entry.path().filename());
    if (!IsReplayName(name) || !entry.is_regular_file(error)) continue;
    ListedReplay replay{name, std::nullopt, {}};
    try {
      // The whole file is decoded and checked just for its claim, so a listed claim comes from a
      // replay that decodes.
      replay.claim = ReadReplayFile(entry.path()).claim;
    } catch (const ReplayError& refused) {
      replay.problem = refused.what();
    }
    listed.push_back(std::move(replay));
  }
  std::sort(listed.begin(), listed.end(),
            [](const ListedReplay& a, const ListedReplay& b) { return a.fileName < b.fileName; });
  return listed;
}

size_t PruneReplays(const fs::path& folder, size_t kept) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (IsTemporaryName(os::Utf8FromPath(entry.path().filename()))) fs::remove(entry.path(), error);
  }
  std::vector<ReplayEntry> entries;
  for (const ListedReplay& replay : ListReplays(folder)) {
    // A refused file has no claim, so its `keep` is false and it goes once it is old enough.
    entries.push_back({replay.fileName, replay.claim && replay.claim->enteredScoreFile});
  }
  size_t removed = 0;
  for (const std::string& name : ReplaysToPrune(std::move(entries), kept)) {
    // Only files really removed are counted; one that could not be deleted is passed over, and the
    // temporary files above are not in the count.
    if (fs::remove(folder / name, error)) ++removed;
  }
  return removed;
}

std::string ControlModeName(int controlMode) {
  switch (controlMode) {
    case 1: return "Keyboard";
    case 2: return "Momentum";
    case 3: return "Direct";
    // A decoded claim can hold any mode from 0 to 255, so unknown ones still need a text.
    default: return "?";
  }
}

std::string LengthText(int64_t micros) {
  // Drops the fraction of a second and treats negative times as zero: 125,900,000 gives "2:05".
  // Minutes run on past an hour, as in "60:00".
  const int64_t seconds = std::max<int64_t>(micros, 0) / 1'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string ReplayTable(const std::vector<ListedReplay>& replays) {
  // The heading is spaced by hand to the column widths below (18, 21, 8, 7, 7, 8), so the two must
  // change together.
  std::string table = "date              name                 mode      score  level  length\n";
  for (const ListedReplay& replay : replays) {
    if (!replay.claim) {
      // The problem text already begins with the file's name, so it stands alone as the row.
      table += replay.problem + "\n";
      continue;
    }
    const ReplayClaim& claim = *replay.claim;
    std::string line = Column(DateText(claim.recordedAt), 18) + Column(claim.playerName, 21) +
                       Column(ControlModeName(claim.controlMode), 8) +
                       Column(std::to_string(claim.score), 7, true) +
                       Column(std::to_string(claim.level), 7, true) +
                       Column(LengthText(claim.lengthMicros), 8, true);
    if (!claim.ended) line += "  (cut short)";
    table += line + "\n";
  }
  return table;
}

}  // namespace vextron
