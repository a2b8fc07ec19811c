// The file table: opening by 8.3 names, writing lines, closing; output files
// replace their target only when completed, so a program that dies while
// writing leaves the old file whole.
#include "services/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "services/costs.h"
#include "services/errors.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporaryMark = ".tmp-";

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// Plain names only: the programs' files live in the current directory.
bool AcceptableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

[[noreturn]] void FailOpen(int error, std::string_view name) {
  const std::string detail = std::string(name) + ": " + std::strerror(error);
  switch (error) {
    case EMFILE:
    case ENFILE: throw RuntimeError(ErrorCode::TooManyFiles, detail);
    case ENOENT: throw RuntimeError(ErrorCode::FileNotFound, detail);
    case ENOSPC:
    case EDQUOT: throw RuntimeError(ErrorCode::DiskFull, detail);
    default: throw RuntimeError(ErrorCode::BadFileName, detail);
  }
}

struct DirectoryMatch {
  std::string name;
  bool regular = false;
};

// The entry of the current directory that the name means, matched without
// regard to case; an exact match wins over others.
std::optional<DirectoryMatch> FindEntry(std::string_view name) {
  const std::string wanted = Upper(name);
  std::optional<DirectoryMatch> found;
  std::error_code error;
  fs::directory_iterator entries(".", error);
  if (error) FailOpen(error.value(), name);
  for (const fs::directory_entry& entry : entries) {
    const std::string entryName = os::Utf8FromPath(entry.path().filename());
    if (Upper(entryName) != wanted) continue;
    DirectoryMatch match{entryName, entry.is_regular_file(error)};
    if (entryName == name) return match;
    if (!found || entryName < found->name) found = match;
  }
  return found;
}

// Creating the new version of a file: a disk that refuses to be written is
// full as far as the program can tell.
[[noreturn]] void FailCreate(int error, std::string_view name) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      throw RuntimeError(ErrorCode::DiskFull, std::string(name) + ": " + std::strerror(error));
    default: FailOpen(error, name);
  }
}

[[noreturn]] void FailWrite(int error, std::string_view name) {
  throw RuntimeError(ErrorCode::DiskFull, std::string(name) + ": " + std::strerror(error));
}

void WriteAll(int fd, std::string_view bytes, std::string_view name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      FailWrite(errno, name);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void SyncDirectory(const std::string& path) {
  const std::string directory = os::Utf8FromPath(os::PathFromUtf8(path).parent_path());
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string ReadWhole(int fd, std::string_view name) {
  std::string data;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      FailOpen(error, name);
    }
    if (got == 0) break;
    data.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  return data;
}

void RequireFileNumber(int fileNumber) {
  if (fileNumber < 1 || fileNumber > kMaxFileNumber) {
    throw RuntimeError(ErrorCode::BadFileNumber, std::to_string(fileNumber));
  }
}

void AppendPrintForm(std::string& out, int n) {
  out += NumberText(n);
  out += ' ';
}

// The temporary name of a new version of `target`; the launcher makes its own
// the same way, so stale ones of both are found alike.
std::string TemporaryName(const std::string& target, unsigned serial) {
  return "." + target + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(serial);
}

// ".NAME.tmp-PID-N" for one of the names our writers write, in any case.
bool IsTemporaryName(std::string_view name) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
  const std::string target = Upper(name.substr(1, mark - 1));
  bool ours = false;
  for (std::string_view written : kWrittenFileNames) ours = ours || target == written;
  const std::string_view numbers = name.substr(mark + std::strlen(kTemporaryMark));
  const size_t dash = numbers.find('-');
  auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return ours && dash != std::string_view::npos && digits(numbers.substr(0, dash)) &&
         digits(numbers.substr(dash + 1));
}

}  // namespace

void RemoveAbandonedFiles() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
    const std::string name = os::Utf8FromPath(entry.path().filename());
    if (IsTemporaryName(name) && entry.is_regular_file(error)) fs::remove(entry.path(), error);
  }
}

std::string NumberText(int n) {
  std::string text = n < 0 ? "-" : " ";
  text += std::to_string(n < 0 ? -static_cast<long>(n) : n);
  return text;
}

FileTable::OpenFile::~OpenFile() {
  if (fd < 0) return;
  ::close(fd);
  ::unlink(temporaryPath.c_str());
}

FileTable::FileTable(MachineClock& clock) : clock_(clock) {}

FileTable::~FileTable() { AbandonAll(); }

FileTable::OpenFile& FileTable::Require(int fileNumber) {
  RequireFileNumber(fileNumber);
  if (!files_[fileNumber]) throw RuntimeError(ErrorCode::BadFileNumber, std::to_string(fileNumber));
  return *files_[fileNumber];
}

FileTable::OpenFile& FileTable::RequireInput(int fileNumber) {
  OpenFile& file = Require(fileNumber);
  if (file.mode != FileMode::Input) throw RuntimeError(ErrorCode::InputPastEnd, file.name);
  return file;
}

void FileTable::OpenTextFile(std::string_view name, FileMode mode, int fileNumber) {
  RequireFileNumber(fileNumber);
  if (files_[fileNumber]) throw RuntimeError(ErrorCode::FileAlreadyOpen, std::string(name));
  if (!AcceptableName(name)) throw RuntimeError(ErrorCode::BadFileName, std::string(name));

  auto file = std::make_unique<OpenFile>();
  file->mode = mode;
  file->name = std::string(name);
  const std::optional<DirectoryMatch> existing = FindEntry(name);
  if (mode == FileMode::Input) {
    if (!existing || !existing->regular) {
      throw RuntimeError(ErrorCode::FileNotFound, std::string(name));
    }
    // A pipe swapped in since the look above fails the read instead of waiting.
    const int fd = ::open(existing->name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) FailOpen(errno, name);
    file->data = ReadWhole(fd, name);
    if (tap_) tap_->FileRead(name, file->data);
    // Everything from the end-of-file byte on is not part of the text.
    const size_t mark = file->data.find('\x1a');
    if (mark != std::string::npos) file->data.resize(mark);
  } else {
    if (existing && !existing->regular) {
      throw RuntimeError(ErrorCode::BadFileName, std::string(name));
    }
    file->targetPath = existing ? existing->name : std::string(name);
    // A file marked read-only keeps its contents, whoever runs the program:
    // the new version would otherwise simply be renamed over it.
    struct stat old {};
    const bool replacing = existing && ::stat(file->targetPath.c_str(), &old) == 0;
    if (replacing && (old.st_mode & 0222) == 0) FailCreate(EACCES, name);
    static std::atomic<unsigned> serial{0};
    for (;;) {
      file->temporaryPath = TemporaryName(file->targetPath, serial++);
      file->fd = ::open(file->temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (file->fd >= 0) break;
      if (errno != EEXIST) FailCreate(errno, name);
    }
    // The replacement keeps the old file's permissions.
    if (replacing) ::fchmod(file->fd, old.st_mode & 07777);
  }
  files_[fileNumber] = std::move(file);
  clock_.Spend(costs::kOpenFile);
}

void FileTable::WriteLine(int fileNumber, std::initializer_list<FileItem> items, WriteForm form) {
  OpenFile& file = Require(fileNumber);
  if (file.mode != FileMode::Output) throw RuntimeError(ErrorCode::BadFileMode, file.name);
  std::string line;
  bool first = true;
  for (const FileItem& item : items) {
    if (form == WriteForm::Quoted && !first) line += ',';
    first = false;
    if (const auto* text = std::get_if<std::string_view>(&item)) {
      if (form == WriteForm::Quoted) line += '"';
      line += *text;
      if (form == WriteForm::Quoted) line += '"';
      continue;
    }
    const int n = std::get<int>(item);
    if (n < -32768 || n > 32767) throw RuntimeError(ErrorCode::Overflow, std::to_string(n));
    if (form == WriteForm::Print) {
      AppendPrintForm(line, n);
    } else {
      line += std::to_string(n);
    }
  }
  line += "\r\n";
  WriteAll(file.fd, line, file.name);
  clock_.Spend(costs::kWriteLine);
}

void FileTable::Complete(OpenFile& file) {
  if (file.mode != FileMode::Output || file.fd < 0) return;
  WriteAll(file.fd, "\x1a", file.name);
  if (::fsync(file.fd) != 0) FailWrite(errno, file.name);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(file.temporaryPath.c_str());
    FailWrite(error, file.name);
  }
  if (const int error = os::MoveIntoPlace(file.temporaryPath, file.targetPath); error != 0) {
    ::unlink(file.temporaryPath.c_str());
    FailWrite(error, file.name);
  }
  SyncDirectory(file.targetPath);
  if (tap_) tap_->FileWritten(file.name);
}

FileTable::UpdateLock::UpdateLock(UpdateLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

FileTable::UpdateLock::~UpdateLock() {
  if (fd_ >= 0) os::CloseLockFile(fd_, path_);
}

FileTable::UpdateLock FileTable::LockForUpdate(std::string_view name) {
  if (!AcceptableName(name)) throw RuntimeError(ErrorCode::BadFileName, std::string(name));
  const std::string path = "." + Upper(name) + ".lock";
  for (;;) {
    const int fd = os::OpenLockFile(path);
    if (fd < 0) return {};
    const os::FileLockResult locked = os::LockNamedFile(fd, path);
    if (locked == os::FileLockResult::Held) return UpdateLock(fd, path);
    ::close(fd);
    if (locked == os::FileLockResult::Failed) return {};
    if (locked == os::FileLockResult::Busy) clock_.Spend(costs::kUpdateLockRetry);
  }
}

void FileTable::CloseFile(int fileNumber) {
  RequireFileNumber(fileNumber);
  // Out of the table first: a file that fails to complete is closed all the same.
  if (std::unique_ptr<OpenFile> file = std::move(files_[fileNumber])) Complete(*file);
  clock_.Spend(costs::kCloseFile);
}

// The program is ending: no time is spent, and a file that cannot be
// completed is dropped (its old version stays) rather than stopping the end.
void FileTable::CloseAll() {
  for (std::unique_ptr<OpenFile>& slot : files_) {
    std::unique_ptr<OpenFile> file = std::move(slot);
    if (!file) continue;
    try {
      Complete(*file);
    } catch (const RuntimeError&) {
    }
  }
}

void FileTable::AbandonAll() {
  for (std::unique_ptr<OpenFile>& slot : files_) slot.reset();
}

}  // namespace vextron
