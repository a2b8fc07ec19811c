/*
 * Does the programs' file, lock, environment and process work with POSIX calls. Most failures come
 * back as an errno value, an empty result or a status, and ErrorText turns an errno value into
 * words. The folder lock is a descriptor on the current folder: LockCurrentFolder takes it,
 * KeepAcrossReplace lets it survive ReplaceProcess, and the next program takes it over from its
 * number with AdoptFolderLock. The named lock file has its own order: OpenLockFile, then
 * LockNamedFile on that descriptor, then CloseLockFile.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "services/os/os.h"

namespace vextron::os {
namespace {

std::string KindReason(mode_t mode) {
  if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

// Whole multiples of 1024 are shown in KiB, anything else exactly: 65536 gives "64 KiB", 1000
// gives "1000 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

SmallFile Refused(std::string reason) {
  SmallFile file;
  file.status = SmallFile::Status::Refused;
  file.reason = std::move(reason);
  return file;
}

// write may take only part of the bytes, so the loop goes on from done until none are left. On
// false, errno still holds the cause, which WriteFileWhole reads.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

// A missing file gives a default SmallFile, not a refusal, so callers can tell "not there" from
// "there but unusable". A file of exactly limit bytes is still read.
SmallFile ReadSmallFile(const std::string& path, size_t limit) {
  // Looked at before opening: opening a pipe or a device may wait or act.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return {};
    return Refused(ErrorText(errno));
  }
  if (!S_ISREG(named.st_mode)) return Refused(KindReason(named.st_mode));
  const std::string tooLarge = "it is larger than " + SizeText(limit);
  if (static_cast<unsigned long long>(named.st_size) > limit) return Refused(tooLarge);
  // Replaced by something else in between: O_NONBLOCK keeps even that from waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Refused(ErrorText(errno));
  struct stat opened {};
  // Checked again on the descriptor, because the path may have come to name something else since
  // the stat.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return Refused(KindReason(opened.st_mode));
  }
  SmallFile file;
  file.status = SmallFile::Status::Read;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first, since close may change errno.
      const int error = errno;
      ::close(fd);
      return Refused(ErrorText(error));
    }
    if (got == 0) break;
    file.bytes.append(chunk, static_cast<size_t>(got));
    // The size seen by stat is not enough: a file can grow while it is read, and some, as under
    // /proc, report a size of 0.
    if (file.bytes.size() > limit) {
      ::close(fd);
      return Refused(tooLarge);
    }
  }
  ::close(fd);
  return file;
}

// The bytes go to a temporary file in the same folder, which is then renamed over the name, so a
// reader sees the old content or the new, never a part. Returns 0 or the errno of the first step
// that failed; the old file then stays as it was.
int WriteFileWhole(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  // Process id and serial together keep threads and processes on different names; a leftover with
  // the same name gives EEXIST, and the loop tries the next number.
  static std::atomic<unsigned> serial{0};
  std::string temporary;
  int fd = -1;
  while (fd < 0) {
    temporary =
        prefix + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  int error = 0;
  // Synced before the rename, so that the final name is not given to data that has yet to reach
  // the disk.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), (prefix + name).c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

int MoveIntoPlace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::FILE* OpenAppending(const std::string& path) { return std::fopen(path.c_str(), "a"); }

std::string ErrorText(int error) {
  std::string text = std::strerror(error);
  // Lowers the first letter so the text fits inside a sentence, unless the second character sorts
  // at or below 'Z': "No such file" becomes "no such file", but "I/O error" keeps its capital.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string DataHome() {
  // A relative XDG home is ignored, as every desktop program does.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  return std::string(home) + "/.local/share";
}

std::string PlayerFolderName() { return "vextron"; }

std::string PlayerFolderShown() { return "${XDG_DATA_HOME:-~/.local/share}/vextron"; }

std::string ProgramFolder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  const std::string self(path, static_cast<size_t>(length));
  const size_t slash = self.rfind('/');
  // For a program directly in the root, such as "/game", the slash is at 0 and substr would give
  // an empty text.
  return slash == 0 ? "/" : self.substr(0, slash);
}

std::string SettingsFolder() { return {}; }

std::vector<std::string> CommandArguments(int argc, char** argv) {
  // With argc 0 there is no program name to skip, and both ends of the range are argv.
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

int FolderWritable(const std::string& folder) {
  // Creating or renaming entries in a folder needs search permission as well as write permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// Empty means the file is our own or could not be looked at; an owner with no account entry is
// given by number.
std::string OtherOwner(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_uid == ::geteuid()) return {};
  if (const passwd* owner = ::getpwuid(info.st_uid)) return std::string("user ") + owner->pw_name;
  return "user id " + std::to_string(info.st_uid);
}

LockResult LockCurrentFolder(LockHandle& handle, int& error) {
  // The flock belongs to this open folder, not to the process, so it lasts until every descriptor
  // for it is closed. Close-on-exec is the default; KeepAcrossReplace lifts it.
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return LockResult::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
  }
  handle = fd;
  return LockResult::Held;
}

LockResult AdoptFolderLock(const char* text, LockHandle& handle) {
  if (text == nullptr || *text == '\0') return LockResult::Failed;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  // The whole text must be a number, so "12x" is refused, and the upper bound keeps the later
  // casts to int exact.
  if (*end != '\0' || fd < 0 || fd > 1'000'000) return LockResult::Failed;
  // Left over from elsewhere, a number names something else: ignored.
  struct stat held {
  }, here{};
  if (::fstat(static_cast<int>(fd), &held) != 0 || ::stat(".", &here) != 0) {
    return LockResult::Failed;
  }
  // Device and inode together identify a folder, whatever path led to it.
  if (!S_ISDIR(held.st_mode) || held.st_dev != here.st_dev || held.st_ino != here.st_ino) {
    return LockResult::Failed;
  }
  // The same open folder as the holder's: locking it again succeeds.
  if (::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
  }
  handle = fd;
  return LockResult::Held;
}

std::string HandleText(LockHandle handle) { return std::to_string(handle); }

void KeepAcrossReplace(LockHandle handle, bool keep) {
  ::fcntl(static_cast<int>(handle), F_SETFD, keep ? 0 : FD_CLOEXEC);
}

void ReleaseFolderLock(LockHandle handle) {
  if (handle != kNoLock) ::close(static_cast<int>(handle));
}

int ReplaceProcess(const std::string& path, const std::vector<std::string>& arguments) {
  // argv points into these strings, so words must not change once the pointers are taken.
  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  // Reached only when execv failed; on success this program is gone.
  return errno;
}

std::string ProgramName(const std::string& path) {
  if (::access(path.c_str(), X_OK) != 0) return {};
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramFileName(const std::string& name) { return name; }

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

// Removed while still held: whoever opened it meanwhile finds it gone once
// it gets the lock, and tries again on a fresh one.
void CloseLockFile(int fd, const std::string& path) {
  ::unlink(path.c_str());
  ::close(fd);
}

FileLockResult LockNamedFile(int fd, const std::string& path) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? FileLockResult::Busy : FileLockResult::Failed;
  }
  struct stat held {
  }, named{};
  // The lock is on the open file, not on its name. If the name was removed or now leads to another
  // file, others could lock that one too, so this lock does not count as Held.
  if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino) {
    return FileLockResult::Held;
  }
  return FileLockResult::Replaced;
}

void SetVariable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

std::string VariableText(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

void ClearVariable(const char* name) { ::unsetenv(name); }

}  // namespace vextron::os
