/*
 * Readies the player's folder in fixed steps and stops at the first failure with a sentence for
 * the player. PrepareFolder makes the folder and changes the process's current directory to it, so
 * the later steps use bare file names. The lock is tried before anything is written inside, which
 * lets a busy folder be left as it is. Then come the write check, the mark, the sprite file and
 * the score files.
 */
#include "host/player_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "datafiles/score_file.h"
#include "datafiles/sprite_file.h"
#include "host/folder_lock.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkText =
    "This folder holds a player's VEXTRON files; the launcher keeps this mark here.\n";

PlayerFolder Refuse(std::string refusal) {
  PlayerFolder result;
  result.refusal = std::move(refusal);
  return result;
}

// Why a file could not be written into the folder, as a player would say it.
std::string WriteProblem(int error, const std::string& folder) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "it is on a read-only file system";
    case EACCES:
    case EPERM: {
      const std::string owner = os::OtherOwner(folder);
      return owner.empty() ? "it is read-only"
                           : "it belongs to " + owner + " and is read-only for you";
    }
    case EISDIR: return "a folder stands where the file should be";
    default: return os::ErrorText(error);
  }
}

// The nearest part of `path` that exists, to say what stands in the way.
fs::path ExistingPart(fs::path path) {
  std::error_code error;
  // Walks up until something exists: with only /home/a present, /home/a/b/c gives /home/a. The
  // has_relative_path test ends the walk at the root.
  while (path.has_relative_path() && !fs::exists(fs::symlink_status(path, error))) {
    path = path.parent_path();
  }
  return path;
}

std::string MakeProblem(const fs::path& folder, const std::error_code& made) {
  const fs::path existing = ExistingPart(folder);
  std::error_code error;
  const std::string shown = os::Utf8FromPath(existing);
  // Checked before the error code, so a file among the parents is named as the obstacle whatever
  // the system reported.
  if (!fs::is_directory(existing, error)) return shown + " is a file, not a folder";
  if (made.value() == EACCES || made.value() == EPERM || made.value() == EROFS) {
    return WriteProblem(made.value(), shown) + " (" + shown + ")";
  }
  return os::ErrorText(made.value());
}

std::string ReadShipped(const fs::path& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  // The flag tells a file that cannot be opened from an empty one, since both return an empty
  // string.
  found = in.is_open();
  std::ostringstream bytes;
  if (found) bytes << in.rdbuf();
  return bytes.str();
}

// The folder made (for the player alone) if missing, refused if it cannot be one.
std::string PrepareFolder(const fs::path& folder) {
  const std::string name = os::Utf8FromPath(folder);
  std::error_code error;
  const fs::file_status link = fs::symlink_status(folder, error);
  // symlink_status looks at the link itself and status at what it points to; comparing them finds
  // a link whose target is missing. A link to a real folder passes.
  const fs::file_status target = fs::status(folder, error);
  if (fs::is_symlink(link) && !fs::exists(target)) {
    return "cannot use the player folder " + name + ": it is a link to " +
           os::Utf8FromPath(fs::read_symlink(folder, error)) + ", which does not exist";
  }
  if (fs::exists(target) && !fs::is_directory(target)) {
    return "cannot use the player folder " + name + ": it is a file, not a folder";
  }
  if (!fs::exists(target)) {
    // create_directories also returns false when there was nothing to make, so only false together
    // with an error is a failure.
    if (!fs::create_directories(folder, error) && error) {
      return "cannot make the player folder " + name + ": " + MakeProblem(folder, error);
    }
    // Only a folder made here is narrowed to its owner; one that already existed keeps its
    // permissions. A failure is not fatal, because the next call overwrites the error.
    fs::permissions(folder, fs::perms::owner_all, error);
  }
  fs::current_path(folder, error);
  if (error) return "cannot use the player folder " + name + ": " + os::ErrorText(error.value());
  return {};
}

}  // namespace

PlayerFolder OpenPlayerFolder(const std::string& folder, const std::string& shipped) {
  if (std::string problem = PrepareFolder(os::PathFromUtf8(folder)); !problem.empty())
    return Refuse(problem);
  const std::string inFolder = " in the player folder " + folder + ": ";

  PlayerFolder result;
  int lockError = 0;
  switch (os::LockCurrentFolder(result.lock, lockError)) {
    case os::LockResult::Busy: result.outcome = PlayerFolder::Outcome::Busy; return result;
    // Failing to lock is not a refusal: setup goes on without the lock and the outcome can still
    // be Ready, with the warning set.
    case os::LockResult::Failed:
      result.warning = "cannot lock the player folder " + folder + " (" + os::ErrorText(lockError) +
                       "), so a second copy would not be stopped";
      break;
    case os::LockResult::Held: break;
  }
  // From here on a refusal must go through this helper: Refuse builds a new result, so the lock
  // held in the old one has to be released first.
  const auto refuse = [&](std::string refusal) {
    os::ReleaseFolderLock(result.lock);
    return Refuse(std::move(refusal));
  };
  if (const int error = os::FolderWritable("."); error != 0) {
    return refuse("cannot use the player folder " + folder + ": " + WriteProblem(error, "."));
  }
  std::error_code error;
  // An existing mark is left alone, whatever it contains; only its presence as a regular file
  // counts.
  if (!fs::is_regular_file(kPlayerFolderMark, error)) {
    if (const int written = os::WriteFileWhole("", kPlayerFolderMark, kMarkText); written != 0) {
      return refuse("cannot mark the player folder " + folder + ": " + WriteProblem(written, "."));
    }
  }

  // The pictures follow the installation; the scores belong to the player.
  bool found = false;
  const std::string sprites = ReadShipped(os::PathFromUtf8(shipped) / kSpriteFileName, found);
  if (!found)
    return refuse("cannot read the shipped " + std::string(kSpriteFileName) + " in " + shipped);
  const os::SmallFile current = os::ReadSmallFile(kSpriteFileName, sprites.size());
  // A sprite file that is missing, refused or different is replaced, while an identical one costs
  // no write.
  if (current.status != os::SmallFile::Status::Read || current.bytes != sprites) {
    if (const int written = os::WriteFileWhole("", kSpriteFileName, sprites); written != 0) {
      return refuse("cannot put " + std::string(kSpriteFileName) + inFolder +
                    WriteProblem(written, "."));
    }
  }
  for (int mode = 1; mode <= 3; ++mode) {
    const std::string name = ScoreFileName(mode);
    // An existing score file is never overwritten, not even by a newer installation, and its
    // shipped copy is then not needed.
    if (fs::exists(name, error)) continue;
    const std::string scores = ReadShipped(os::PathFromUtf8(shipped) / name, found);
    if (!found) return refuse("cannot read the shipped " + name + " in " + shipped);
    if (const int written = os::WriteFileWhole("", name, scores); written != 0) {
      return refuse("cannot put " + name + inFolder + WriteProblem(written, "."));
    }
  }
  // The outcome starts as Refused, so Ready is set only once every step has passed.
  result.outcome = PlayerFolder::Outcome::Ready;
  return result;
}

}  // namespace vextron
