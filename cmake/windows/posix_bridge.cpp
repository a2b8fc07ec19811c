/*
 * Performs POSIX-style flock on a C run-time descriptor through Win32 file locks, reporting
 * failure as -1 with errno set.
 */
#include "cmake/windows/posix_bridge.h"

#include <windows.h>

namespace vextron::windows_bridge {

int Flock(int fd, int operation) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED whole{};
  if (operation & LOCK_UN) {
    return UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole) ? 0 : (errno = EINVAL, -1);
  }
  DWORD flags = 0;
  // Without this flag LockFileEx takes a shared lock, so LOCK_SH needs no case.
  if (operation & LOCK_EX) flags |= LOCKFILE_EXCLUSIVE_LOCK;
  if (operation & LOCK_NB) flags |= LOCKFILE_FAIL_IMMEDIATELY;
  if (LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole)) return 0;
  errno = GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EINVAL;
  return -1;
}

}  // namespace vextron::windows_bridge
