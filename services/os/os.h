// What each operating system does its own way for the host: reading a
// player's file without trusting what it is, replacing a file whole, where
// the player's folder is, locking a folder for a session, and becoming
// another program. One file implements it per system (os_posix.cpp,
// os_windows.cpp); paths are UTF-8 on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vextron::os {

struct SmallFile {
  enum class Status { Read, Missing, Refused };
  Status status = Status::Missing;
  std::string bytes;   // Read: the whole file
  std::string reason;  // Refused: why, as "it is a named pipe, not a file"
};

// Reads `path` whole only if it is a regular file of at most `limit` bytes.
// Never waits: a named pipe, a device or a folder is refused unopened.
SmallFile ReadSmallFile(const std::string& path, size_t limit);

// Puts `bytes` in place as `name` in `folder` ("" for the current one)
// through a temporary file beside it (".NAME.tmp-PID-N"), so a reader finds
// the old file or the new one, never a part. Returns 0 or the error number.
int WriteFileWhole(const std::string& folder, const std::string& name, const std::string& bytes);

// Puts the file `from` in place of `to`, whole and at once, replacing one
// that exists. Returns 0 or the error number.
int MoveIntoPlace(const std::string& from, const std::string& to);

// `path` opened for appending bytes as they are (no CR added before LF on
// Windows); nullptr when it cannot be.
std::FILE* OpenAppending(const std::string& path);

// The error's text as a phrase: "permission denied".
std::string ErrorText(int error);

// Where a desktop program keeps its users' data (${XDG_DATA_HOME:-~/.local/share});
// "" without a home.
std::string DataHome();
// The player's folder's name within DataHome: "vextron", "VEXTRON" on
// Windows; and the whole as the launcher's help names it.
std::string PlayerFolderName();
std::string PlayerFolderShown();
// Where the window's state and the configuration file are kept when the
// system has one place for them: %APPDATA%\VEXTRON on Windows, beside the
// player's files; "" on POSIX, where the XDG base directories say.
std::string SettingsFolder();
// The folder of the running executable.
std::string ProgramFolder();
// The program's arguments (argv[1] on) as UTF-8; Windows hands main its
// arguments in the ANSI code page, so they are read from the wide command line.
std::vector<std::string> CommandArguments(int argc, char** argv);
// 0 when this user may create files in `folder`, else the error number.
int FolderWritable(const std::string& folder);
// "" when `path` belongs to this user, else whom: "user nobody".
std::string OtherOwner(const std::string& path);

// A lock on a folder that the process holds and the program replacing it
// inherits; kNoLock when none.
using LockHandle = std::intptr_t;
constexpr LockHandle kNoLock = -1;
enum class LockResult { Held, Busy, Failed };

// Locks the current directory itself, never waiting. Sets `handle` when
// Held, `error` when Failed (a file system that takes no such lock).
LockResult LockCurrentFolder(LockHandle& handle, int& error);
// Takes over the lock that `text` (HandleText's) names, if this process
// holds it open on the current directory: Held, or Busy when another
// holds that folder; Failed when `text` names no such lock.
LockResult AdoptFolderLock(const char* text, LockHandle& handle);
std::string HandleText(LockHandle handle);
// Keeps the lock through ReplaceProcess (or not).
void KeepAcrossReplace(LockHandle handle, bool keep);
void ReleaseFolderLock(LockHandle handle);

// Replaces the process with `path`, given `arguments` (argv[1] on), the
// environment and a lock kept by KeepAcrossReplace going with it. Returns
// the error number only when that could not be done.
int ReplaceProcess(const std::string& path, const std::vector<std::string>& arguments);

// The name a program file is started by ("VTR" for VTR on Linux and for
// VTR.exe on Windows); "" when the file at `path` cannot be run.
std::string ProgramName(const std::string& path);
// The file a program called `name` is in: "VTR", or "VTR.exe" on Windows.
std::string ProgramFileName(const std::string& name);

// The update lock of one file: `fd` is open on the lock file `path`.
// Replaced: `path` names another file by now (its holder removed it), so
// the caller opens it afresh.
enum class FileLockResult { Held, Replaced, Busy, Failed };
// Opens the lock file `path`, made if missing; -1 when it cannot be.
int OpenLockFile(const std::string& path);
// Ends a held update lock: the lock file goes, then the lock with it.
void CloseLockFile(int fd, const std::string& path);
FileLockResult LockNamedFile(int fd, const std::string& path);

// The process's environment, as the programs it starts inherit it.
void SetVariable(const char* name, const std::string& value);
// A variable's UTF-8 value; "" when it is not set.
std::string VariableText(const char* name);
void ClearVariable(const char* name);

}  // namespace vextron::os
