// One running copy per player folder: an advisory lock on the folder itself,
// held for a whole session and handed across the chain between the programs
// as an inherited descriptor. Locking the folder, not a file in it, leaves
// nothing behind and cannot be undone by deleting or replacing a file.
#pragma once

#include "services/os/os.h"

namespace vextron {

// The descriptor of a lock the launcher or the previous program holds.
constexpr const char* kFolderLockVariable = "VEXTRON_FOLDER_LOCK";
// What a second copy on the same player folder shows instead of playing.
constexpr const char* kAlreadyRunningMessage = "VEXTRON is already running here.";
// The launcher's mark on a player's folder: only there do the programs
// tidy up what killed writers left, elsewhere such names may be someone's.
constexpr const char* kPlayerFolderMark = ".vextron-folder";

class FolderLock {
 public:
  enum class State { Held, Busy, Unavailable };

  // Adopts the session's lock (named by kFolderLockVariable) or takes the
  // current folder's lock afresh; never waits. Unavailable: the file
  // system takes no such lock, and the program runs without one.
  FolderLock();
  // Lets go of the lock, unless the process was replaced first: then the
  // next program of the session holds it.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  // The current folder carries the launcher's mark.
  bool playerFolder() const { return playerFolder_; }

 private:
  State state_ = State::Unavailable;
  bool playerFolder_ = false;
  os::LockHandle handle_ = os::kNoLock;
};

}  // namespace vextron
