// One running copy per player folder: an advisory lock on a file in the
// current directory, held for a whole session and handed across the chain
// between the programs as an inherited descriptor.
#pragma once

namespace vextron {

constexpr const char* kFolderLockName = ".vextron.lock";
// The descriptor of a lock the launcher or the previous program holds.
constexpr const char* kFolderLockVariable = "VEXTRON_FOLDER_LOCK";
// What a second copy on the same player folder shows instead of playing.
constexpr const char* kAlreadyRunningMessage = "VEXTRON is already running here.";

class FolderLock {
 public:
  enum class State { Held, Busy, Unavailable };

  // Adopts the session's lock (named by kFolderLockVariable) or takes the
  // folder's lock afresh; never waits. Unavailable: the folder takes no
  // lock file (read-only, say), and the program runs without one.
  FolderLock();
  // Lets go of the lock, unless the process was replaced first: then the
  // next program of the session holds it.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }

 private:
  State state_ = State::Unavailable;
  int fd_ = -1;
};

}  // namespace vextron
