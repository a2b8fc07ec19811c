#include "services/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vextron {
namespace {

// The inherited descriptor, if it is open on this folder's lock file: a
// variable left over from elsewhere names something else and is ignored.
int InheritedLock() {
  const char* text = std::getenv(kFolderLockVariable);
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 1'000'000) return -1;
  struct stat held {}, here {};
  if (::fstat(static_cast<int>(fd), &held) != 0 || ::stat(kFolderLockName, &here) != 0) return -1;
  if (held.st_dev != here.st_dev || held.st_ino != here.st_ino) return -1;
  return static_cast<int>(fd);
}

}  // namespace

FolderLock::FolderLock() {
  int fd = InheritedLock();
  const bool inherited = fd >= 0;
  // Without close-on-exec: the program that replaces this one keeps the lock.
  if (!inherited) fd = ::open(kFolderLockName, O_RDWR | O_CREAT, 0644);
  if (fd < 0) return;
  // The same open file as the holder's: locking it again succeeds.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
    if (!inherited) ::close(fd);
    return;
  }
  ::fcntl(fd, F_SETFD, 0);
  ::setenv(kFolderLockVariable, std::to_string(fd).c_str(), 1);
  state_ = State::Held;
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  ::unsetenv(kFolderLockVariable);
  ::close(fd_);
}

}  // namespace vextron
