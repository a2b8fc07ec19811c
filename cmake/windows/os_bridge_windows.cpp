// The Windows side of services/os/os.h as far as the unit tests need it,
// for the cross build only (cmake/Windows.cmake): reading and replacing
// files whole, the error texts and the folders. Locking a folder and
// replacing the process are not done here yet: the programs run without a
// lock and a hand-over fails with ENOSYS. Paths are UTF-8, as everywhere in
// the services.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "services/os/os.h"

namespace vextron::os {
namespace {

// Converts in two passes: the first call only measures, the second fills a buffer of exactly that
// size. The length is passed explicitly, so no terminator is counted.
std::wstring Wide(const std::string& text) {
  // Both conversion calls treat a length of zero as an error, so empty text returns early.
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

// The C run-time's number for the last Win32 error.
int LastErrno() {
  // Call this straight after the failing function, since any later Win32 call may overwrite the
  // last error. Codes not listed become EIO.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    default: return EIO;
  }
}

SmallFile Refused(std::string reason) {
  SmallFile file;
  file.status = SmallFile::Status::Refused;
  file.reason = std::move(reason);
  return file;
}

// Whole multiples of 1024 read as KiB: 65536 gives "64 KiB", while 1000 gives "1000 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

// Checks the attributes first, so that folders and oversized files are refused without being
// opened. A file of exactly `limit` bytes is still accepted.
SmallFile ReadSmallFile(const std::string& path, size_t limit) {
  WIN32_FILE_ATTRIBUTE_DATA named{};
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &named)) {
    const int error = LastErrno();
    // A missing file comes back as a default-constructed SmallFile, not through Refused.
    if (error == ENOENT) return {};
    return Refused(ErrorText(error));
  }
  if (named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Refused("it is a folder, not a file");
  }
  const std::string tooLarge = "it is larger than " + SizeText(limit);
  // The high half is widened before the shift because a DWORD has only 32 bits: high 1 and low 0
  // give 4294967296.
  const unsigned long long size =
      (static_cast<unsigned long long>(named.nFileSizeHigh) << 32) | named.nFileSizeLow;
  if (size > limit) return Refused(tooLarge);
  // Sharing all three kinds of access lets the open succeed while another program has the file
  // open for writing, and does not block a rename or delete.
  const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Refused(ErrorText(LastErrno()));
  // A name such as CON can open a device, where a read could wait for input.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return Refused("it is a device, not a file");
  }
  SmallFile result;
  result.status = SmallFile::Status::Read;
  char chunk[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      // The error is taken before CloseHandle, which could change it.
      const int error = LastErrno();
      CloseHandle(file);
      return Refused(ErrorText(error));
    }
    // A successful read of zero bytes marks the end of the file.
    if (got == 0) break;
    result.bytes.append(chunk, got);
    // The file may have grown since its size was checked, so the limit is enforced again after
    // each chunk.
    if (result.bytes.size() > limit) {
      CloseHandle(file);
      return Refused(tooLarge);
    }
  }
  CloseHandle(file);
  return result;
}

// Writes a temporary file beside the target, then renames it over the target, so a failed write
// leaves the old contents in place. Returns 0 or an errno value.
int WriteFileWhole(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string prefix = folder.empty() ? std::string() : folder + "\\";
  // The process id keeps names apart between processes, the atomic counter between threads:
  // process 42 writing a.dat may start with ".a.dat.tmp-42-0".
  static std::atomic<unsigned> serial{0};
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  while (file == INVALID_HANDLE_VALUE) {
    temporary = Wide(prefix + "." + name + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(serial++));
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name already taken leads to another try with the next number; other errors end the
    // loop.
    if (file == INVALID_HANDLE_VALUE && LastErrno() != EEXIST) return LastErrno();
  }
  int error = 0;
  DWORD written = 0;
  // The flush puts the bytes on disk before the rename makes them visible under the real name.
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file)) {
    error = LastErrno();
  }
  // The handle was opened without sharing, so the rename would fail while it is still open.
  CloseHandle(file);
  // Windows' rename refuses an existing target; this one replaces it whole.
  if (error == 0 && !MoveFileExW(temporary.c_str(), Wide(prefix + name).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = LastErrno();
  }
  // A failure in either step removes the temporary file; `error` already holds the cause.
  if (error != 0) DeleteFileW(temporary.c_str());
  return error;
}

// Lowers the first letter so the text fits inside a sentence, unless the second character is no
// lower-case letter: "Permission denied" changes, "I/O error" stays.
std::string ErrorText(int error) {
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string DataHome() {
  PWSTR path = nullptr;
  std::string home;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK) {
    home = Narrow(path);
  }
  // The path must be freed whether or not the call succeeded; a null pointer is allowed here.
  CoTaskMemFree(path);
  return home;
}

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A result equal to the buffer size means the path was cut off, so the current folder stands in.
  if (length == 0 || length >= path.size()) return ".";
  path.resize(length);
  return Narrow(std::filesystem::path(path).parent_path().wstring());
}

// Returns 0 when a file can be created in the folder, otherwise an errno value.
int FolderWritable(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
  // The read-only attribute means nothing on a folder: only trying tells.
  const std::wstring probe =
      Wide(folder + "\\.vextron-probe-" + std::to_string(GetCurrentProcessId()));
  // The probe file deletes itself when its handle closes.
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  CloseHandle(file);
  return 0;
}

// A player's folder lies in the user's own profile; whose it is is not asked.
std::string OtherOwner(const std::string&) { return {}; }

// Always fails with ENOSYS and leaves the handle untouched.
LockResult LockCurrentFolder(LockHandle&, int& error) {
  error = ENOSYS;
  return LockResult::Failed;
}

LockResult AdoptFolderLock(const char*, LockHandle&) { return LockResult::Failed; }

std::string HandleText(LockHandle handle) { return std::to_string(handle); }

void KeepAcrossReplace(LockHandle, bool) {}

void ReleaseFolderLock(LockHandle) {}

int ReplaceProcess(const std::string&, const std::vector<std::string>&) { return ENOSYS; }

}  // namespace vextron::os
