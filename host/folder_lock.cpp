/*
 * Adopts the folder lock named in the environment or takes a fresh one, then publishes the handle
 * for the next program.
 */
#include "host/folder_lock.h"

#include <cstdlib>
#include <filesystem>

namespace vextron {

FolderLock::FolderLock() {
  std::error_code error;
  playerFolder_ = std::filesystem::is_regular_file(kPlayerFolderMark, error);
  os::LockHandle handle = os::kNoLock;
  os::LockResult result = os::AdoptFolderLock(std::getenv(kFolderLockVariable), handle);
  // Only a failed adoption leads to a fresh lock; Busy stands as the answer.
  if (result == os::LockResult::Failed) {
    int reason = 0;
    result = os::LockCurrentFolder(handle, reason);
  }
  if (result != os::LockResult::Held) {
    state_ = result == os::LockResult::Busy ? State::Busy : State::Unavailable;
    return;
  }
  // The program that replaces this one keeps the lock.
  os::KeepAcrossReplace(handle, true);
  os::SetVariable(kFolderLockVariable, os::HandleText(handle));
  state_ = State::Held;
  handle_ = handle;
}

FolderLock::~FolderLock() {
  if (handle_ == os::kNoLock) return;
  // Cleared first, so the variable never names a released handle.
  os::ClearVariable(kFolderLockVariable);
  os::ReleaseFolderLock(handle_);
}

}  // namespace vextron
