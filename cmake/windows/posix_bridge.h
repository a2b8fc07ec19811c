// Only for the Windows cross build, until the last POSIX names in the
// file table, the window's host and the screenshot writer go through
// services/os (docs/design-notes.md, "Windows"): those names mapped to the
// C run-time's. Force-included into the files that need it by
// cmake/Windows.cmake; no source includes it. It is a bridge, not the
// seam: a rename that refuses to replace shows up in the tests as it is.
#pragma once

#include <direct.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <windows.h>

// Every open of those files has O_CLOEXEC, and every one must be binary:
// the C run-time's default text mode writes CR CR LF for the files' CR LF.
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
// Windows opens no folder as a file: the folder's sync is skipped.
#define O_DIRECTORY 0
// No open waits there for a pipe's other end; nothing to turn off.
#define O_NONBLOCK 0
// Windows sockets' "quota exceeded", a number no C run-time error has.
#define EDQUOT 10069
inline int fsync(int fd) { return _commit(fd); }
// Windows keeps only a read-only bit, which a new file already has right.
inline int fchmod(int, int) { return 0; }
inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}
// A path's c_str() as the value.
inline int setenv(const char* name, const wchar_t* value, int) {
  wchar_t wide[256];
  if (MultiByteToWideChar(CP_UTF8, 0, name, -1, wide, 256) == 0) return -1;
  return _wputenv_s(wide, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
// Paths' c_str() is wchar_t text on Windows.
inline int open(const wchar_t* path, int flags, int mode) { return _wopen(path, flags, mode); }
inline int unlink(const wchar_t* path) { return _wunlink(path); }
inline struct tm* localtime_r(const time_t* time, struct tm* result) {
  return localtime_s(result, time) == 0 ? result : nullptr;
}
// A new folder from a name ending in XXXXXX, as POSIX makes it.
inline char* mkdtemp(char* pattern) {
  const size_t size = strlen(pattern) + 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char* name = static_cast<char*>(_alloca(size));
    memcpy(name, pattern, size);
    if (_mktemp_s(name, size) != 0) return nullptr;
    if (_mkdir(name) == 0) return static_cast<char*>(memcpy(pattern, name, size));
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}
