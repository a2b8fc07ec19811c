/*
 * Moves a player's score files and replays between a folder and a bundle, refusing what the
 * matching reader cannot read. For an export, GatherFiles passes each candidate to Take, which
 * keeps it or notes why it was left out; for an import, CheckBundle decodes the bytes and checks
 * the files, and PutFiles writes a list out. Both directions share CarriedFileProblem, which picks
 * the reader by file name. PutFiles checks nothing itself, so a bundle must go through CheckBundle
 * first.
 */
#include "host/carry/carried_files.h"

#include <algorithm>
#include <optional>

#include "datafiles/score_file.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_folder.h"
#include "host/scratch_folder.h"
#include "services/errors.h"
#include "services/machine_clock.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// The file table reads the current folder only, so a score file is checked
// alone in a folder of its own; the caller's folder is back on return.
class CheckFolder {
 public:
  CheckFolder() : previous_(std::filesystem::current_path()) {}
  // Uses the overload with an error code, since an exception leaving a destructor ends the
  // program. The body runs before the members are destroyed, so the process has already stepped
  // out of the scratch folder when scratch_ goes.
  ~CheckFolder() {
    std::error_code error;
    fs::current_path(previous_, error);
  }
  CheckFolder(const CheckFolder&) = delete;
  CheckFolder& operator=(const CheckFolder&) = delete;

  // Lays the file out and enters the folder; false when it cannot.
  bool Enter(const std::string& name, const std::string& bytes) {
    std::error_code error;
    if (os::WriteFileWhole(os::Utf8FromPath(scratch_.path()), name, bytes) != 0) return false;
    fs::current_path(scratch_.path(), error);
    return !error;
  }

 private:
  fs::path previous_;
  ScratchFolder scratch_{"vextron-check"};
};

std::string ScoreFileProblem(const BundleFile& file) {
  // Held in an optional so that construction, which can throw, sits in its own try while the
  // object lives until the function returns. The table below is declared later and so destroyed
  // earlier, while the scratch folder is still current.
  std::optional<CheckFolder> scratch;
  try {
    scratch.emplace();
  } catch (const std::filesystem::filesystem_error&) {
    return file.name + ": cannot be checked here";
  }
  if (!scratch->Enter(file.name, file.bytes)) return file.name + ": cannot be checked here";
  MachineClock clock;
  FileTable table(clock);
  try {
    ScoreRecords records;
    table.OpenTextFile(file.name, FileMode::Input, 1);
    ReadScoreFile(table, 1, records);
    table.CloseFile(1);
  } catch (const RuntimeError& error) {
    const std::string& detail = error.detail();
    // The message must name the file once. With no detail the name stands alone, a detail that
    // already starts with it is kept, and for SCORES2.VEX a detail of "ends after 3 lines" becomes
    // "SCORES2.VEX: ends after 3 lines".
    const std::string where = detail.empty()                  ? file.name
                              : detail.starts_with(file.name) ? detail
                                                              : file.name + ": " + detail;
    return where + " (" + ErrorMessage(error.code()) + ")";
  }
  return {};
}

void Take(GatheredFiles& gathered, const fs::path& path, std::string name, size_t limit) {
  const os::SmallFile read = os::ReadSmallFile(os::Utf8FromPath(path), limit);
  // A file that does not exist is skipped without a note, so a player with one score file gets no
  // complaint about the other two.
  if (read.status == os::SmallFile::Status::Missing) return;
  if (read.status == os::SmallFile::Status::Refused) {
    gathered.leftOut.push_back(name + ": not read (" + read.reason + ")");
    return;
  }
  BundleFile file{std::move(name), read.bytes};
  if (std::string problem = CarriedFileProblem(file); !problem.empty()) {
    gathered.leftOut.push_back(std::move(problem));
    return;
  }
  gathered.files.push_back(std::move(file));
}

}  // namespace

std::string CarriedFileProblem(const BundleFile& file) {
  if (ScoreFileMode(file.name) != 0) return ScoreFileProblem(file);
  const std::string_view replay = ReplayFileNameIn(file.name);
  if (replay.empty()) return file.name + ": no file of the player's";
  try {
    DecodeReplay(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size(), replay);
  } catch (const ReplayError& error) {
    return kReplayFolderName + std::string("/") + error.what();
  }
  return {};
}

std::string FirstProblem(const std::vector<BundleFile>& files) {
  for (const BundleFile& file : files) {
    if (std::string problem = CarriedFileProblem(file); !problem.empty()) return problem;
  }
  return {};
}

CheckedBundle CheckBundle(std::string_view bytes) {
  CheckedBundle checked;
  try {
    checked.files = DecodeBundle(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const BundleError& error) {
    checked.problem = error.what();
    return checked;
  }
  checked.problem = checked.files.empty() ? "it holds no files" : FirstProblem(checked.files);
  // A refused bundle hands out no files at all: one bad file among ten empties the list, so a
  // caller cannot import the other nine by mistake.
  if (!checked.problem.empty()) checked.files.clear();
  return checked;
}

GatheredFiles GatherFiles(const fs::path& folder) {
  GatheredFiles gathered;
  for (int mode = 1; mode <= 3; ++mode) {
    const std::string name = ScoreFileName(mode);
    Take(gathered, folder / name, name, kMaxScoreFileBytes);
  }
  std::vector<std::string> replays;
  std::error_code error;
  // With an error code passed in, a replay folder that cannot be opened gives an end iterator, and
  // the loop runs zero times.
  for (const fs::directory_entry& entry : fs::directory_iterator(ReplayFolderOf(folder), error)) {
    const std::string name =
        kReplayFolderName + std::string("/") + entry.path().filename().string();
    // A writer's temporary file starts with a dot and is no replay's name.
    if (CarriedFileName(name)) replays.push_back(name);
  }
  // Directory order is unspecified; sorting here makes the order of leftOut repeatable, which
  // SortBundle below does not touch.
  std::sort(replays.begin(), replays.end());
  for (const std::string& name : replays) Take(gathered, folder / name, name, kMaxReplayBytes);
  SortBundle(gathered.files);
  return gathered;
}

std::string PutFiles(const fs::path& folder, const std::vector<BundleFile>& files,
                     WholeFileWriter write) {
  if (write == nullptr) write = os::WriteFileWhole;
  for (const BundleFile& file : files) {
    const fs::path target = folder / file.name;
    std::error_code error;
    const fs::path into = target.parent_path();
    // For "replays/x" the parent is the subfolder; for a score file it is folder itself, which is
    // not created here. create_directory resets error, so a code left by is_directory on a missing
    // path does not count as a failure.
    if (into != folder && !fs::is_directory(into, error)) {
      fs::create_directory(into, error);
      if (error) return file.name + ": " + os::ErrorText(error.value());
    }
    if (const int written =
            write(os::Utf8FromPath(into), os::Utf8FromPath(target.filename()), file.bytes);
        written != 0) {
      return file.name + ": " + os::ErrorText(written);
    }
  }
  return {};
}

BundleCounts CountFiles(const std::vector<BundleFile>& files) {
  BundleCounts counts;
  for (const BundleFile& file : files) {
    // The conditional yields the field itself, so ++ raises the chosen counter. Whatever is no
    // score file counts as a replay, so the names must have been checked before.
    ++(ScoreFileMode(file.name) != 0 ? counts.scoreFiles : counts.replays);
  }
  return counts;
}

std::string CountsText(const BundleCounts& counts) {
  auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (counts.scoreFiles == 0 && counts.replays == 0) return "no files";
  if (counts.replays == 0) return count(counts.scoreFiles, "score file", "score files");
  if (counts.scoreFiles == 0) return count(counts.replays, "replay", "replays");
  return count(counts.scoreFiles, "score file", "score files") + " and " +
         count(counts.replays, "replay", "replays");
}

std::string ImportQuestion(const std::string& where, const std::string& bundle,
                           const std::vector<BundleFile>& files) {
  const BundleCounts counts = CountFiles(files);
  std::string replaced;
  // A bundle holds no name twice, so three score files are all of them. Otherwise at most two
  // names remain, and a plain " and " joins them: "SCORES1.VEX and SCORES3.VEX".
  if (counts.scoreFiles == 3) {
    replaced = "the score files";
  } else {
    for (const BundleFile& file : files) {
      if (ScoreFileMode(file.name) == 0) continue;
      if (!replaced.empty()) replaced += " and ";
      replaced += file.name;
    }
  }
  const std::string replays = CountsText({0, counts.replays});
  if (counts.scoreFiles == 0)
    return "This adds the " + replays + " of " + bundle + " to the replays " + where + ".";
  std::string question = "This replaces " + replaced + " " + where + " with the " +
                         CountsText({counts.scoreFiles, 0}) + " of " + bundle;
  if (counts.replays > 0) question += ", and adds its " + replays;
  return question + ".";
}

}  // namespace vextron
