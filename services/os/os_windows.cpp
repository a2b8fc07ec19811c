// The Windows side of os.h. Paths are UTF-8 in the services and widened
// here, so a folder with blanks and letters outside ASCII works. Windows
// locks no folder: a session holds a lock file in it opened for nobody
// else, and that handle, inherited, is what the next program holds.
#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/os/os.h"

namespace vextron::os {
namespace {

// In the locked folder; the handle opened on it is the session's lock.
constexpr const wchar_t* kFolderLockFile = L".vextron-lock";

std::wstring Wide(const std::string& text) {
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
    case ERROR_BAD_EXE_FORMAT: return ENOEXEC;
    default: return EIO;
  }
}

SmallFile Refused(std::string reason) {
  SmallFile file;
  file.status = SmallFile::Status::Refused;
  file.reason = std::move(reason);
  return file;
}

std::string SizeText(size_t bytes) {
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// What Windows has in place of a device and inode number.
bool SameFileAs(HANDLE held, const std::wstring& path) {
  // Asking for no data is not refused by a holder that shares nothing.
  const HANDLE named = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  const bool same = GetFileInformationByHandle(held, &a) && GetFileInformationByHandle(named, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

// One argument as CommandLineToArgvW and the C run-time read it back.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) line += L' ';
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes double only before a quote, which is escaped itself.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

}  // namespace

SmallFile ReadSmallFile(const std::string& path, size_t limit) {
  WIN32_FILE_ATTRIBUTE_DATA named{};
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &named)) {
    const int error = LastErrno();
    if (error == ENOENT) return {};
    return Refused(ErrorText(error));
  }
  if (named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Refused("it is a folder, not a file");
  }
  const std::string tooLarge = "it is larger than " + SizeText(limit);
  const unsigned long long size =
      (static_cast<unsigned long long>(named.nFileSizeHigh) << 32) | named.nFileSizeLow;
  if (size > limit) return Refused(tooLarge);
  const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Refused(ErrorText(LastErrno()));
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
      const int error = LastErrno();
      CloseHandle(file);
      return Refused(ErrorText(error));
    }
    if (got == 0) break;
    result.bytes.append(chunk, got);
    if (result.bytes.size() > limit) {
      CloseHandle(file);
      return Refused(tooLarge);
    }
  }
  CloseHandle(file);
  return result;
}

int WriteFileWhole(const std::string& folder, const std::string& name, const std::string& bytes) {
  const std::string prefix = folder.empty() ? std::string() : folder + "\\";
  static std::atomic<unsigned> serial{0};
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  while (file == INVALID_HANDLE_VALUE) {
    temporary = Wide(prefix + "." + name + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(serial++));
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && LastErrno() != EEXIST) return LastErrno();
  }
  int error = 0;
  DWORD written = 0;
  if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !FlushFileBuffers(file)) {
    error = LastErrno();
  }
  CloseHandle(file);
  if (error == 0) error = MoveIntoPlace(Narrow(temporary), prefix + name);
  if (error != 0) DeleteFileW(temporary.c_str());
  return error;
}

// Windows' rename refuses an existing target; this one replaces it whole.
int MoveIntoPlace(const std::string& from, const std::string& to) {
  if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return LastErrno();
}

std::FILE* OpenAppending(const std::string& path) { return _wfopen(Wide(path).c_str(), L"ab"); }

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
  CoTaskMemFree(path);
  return home;
}

std::string PlayerFolderName() { return "VEXTRON"; }

std::string PlayerFolderShown() { return "%APPDATA%\\VEXTRON"; }

std::string SettingsFolder() {
  const std::string home = DataHome();
  return home.empty() ? std::string() : home + "\\" + PlayerFolderName();
}

std::string ProgramFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return ".";
  path.resize(path.find_last_of(L"\\/", length));
  return Narrow(path);
}

std::vector<std::string> CommandArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv + (argc > 0 ? 1 : 0), argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

int FolderWritable(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
  // The read-only attribute means nothing on a folder: only trying tells.
  const std::wstring probe =
      Wide(folder + "\\.vextron-probe-" + std::to_string(GetCurrentProcessId()));
  const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  CloseHandle(file);
  return 0;
}

// A player's folder lies in the user's own profile; whose it is is not asked.
std::string OtherOwner(const std::string&) { return {}; }

LockResult LockCurrentFolder(LockHandle& handle, int& error) {
  // Shared with nobody: a second opener is refused until every program of
  // the session has closed it, however it ended.
  const HANDLE file = CreateFileW(kFolderLockFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_SHARING_VIOLATION) return LockResult::Busy;
    error = LastErrno();
    return LockResult::Failed;
  }
  handle = reinterpret_cast<LockHandle>(file);
  return LockResult::Held;
}

LockResult AdoptFolderLock(const char* text, LockHandle& handle) {
  if (text == nullptr || *text == '\0') return LockResult::Failed;
  char* end = nullptr;
  const unsigned long long number = std::strtoull(text, &end, 10);
  if (*end != '\0' || number == 0) return LockResult::Failed;
  // Left over from elsewhere, a number names another handle or none.
  const HANDLE held = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(number));
  if (GetFileType(held) != FILE_TYPE_DISK || !SameFileAs(held, kFolderLockFile)) {
    return LockResult::Failed;
  }
  handle = reinterpret_cast<LockHandle>(held);
  return LockResult::Held;
}

std::string HandleText(LockHandle handle) {
  return std::to_string(static_cast<unsigned long long>(handle));
}

void KeepAcrossReplace(LockHandle handle, bool keep) {
  SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT,
                       keep ? HANDLE_FLAG_INHERIT : 0);
}

void ReleaseFolderLock(LockHandle handle) {
  if (handle != kNoLock) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

// No exec: the next program starts holding what this one keeps for it (the
// lock's inherited handle, the environment), then this one ends. Both hold
// the lock in between, so no other launcher finds the folder free.
int ReplaceProcess(const std::string& path, const std::vector<std::string>& arguments) {
  const std::wstring program = Wide(path);
  std::wstring line;
  AppendQuoted(line, program);
  for (const std::string& argument : arguments) AppendQuoted(line, Wide(argument));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The messages the next program writes go where this one's go.
  const HANDLE streams[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                            GetStdHandle(STD_ERROR_HANDLE)};
  bool haveStreams = true;
  for (HANDLE stream : streams) {
    haveStreams = haveStreams && stream != nullptr && stream != INVALID_HANDLE_VALUE &&
                  SetHandleInformation(stream, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  if (haveStreams) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams[0];
    startup.hStdOutput = streams[1];
    startup.hStdError = streams[2];
  }
  std::fflush(nullptr);
  PROCESS_INFORMATION started{};
  // No console window for a program that would otherwise get one.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &startup, &started)) {
    return LastErrno();
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  // As exec would: nothing of this program runs on, not even its exit code.
  ExitProcess(0);
}

std::string ProgramName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // No execute bit: what runs is an .exe file.
  if (name.size() <= 4 || _stricmp(name.c_str() + name.size() - 4, ".exe") != 0) return {};
  return name.substr(0, name.size() - 4);
}

std::string ProgramFileName(const std::string& name) { return name + ".exe"; }

// An open file cannot be removed here: the lock file goes when its last
// opener closes it, which every opener allows.
int OpenLockFile(const std::string& path) {
  const HANDLE file =
      CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

void CloseLockFile(int fd, const std::string&) { _close(fd); }

FileLockResult LockNamedFile(int fd, const std::string& path) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) return FileLockResult::Failed;
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                  &whole)) {
    return GetLastError() == ERROR_LOCK_VIOLATION ? FileLockResult::Busy : FileLockResult::Failed;
  }
  if (SameFileAs(file, Wide(path))) return FileLockResult::Held;
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  return FileLockResult::Replaced;
}

// _wputenv_s changes the C run-time's copy and Windows' own, which a
// started program inherits.
void SetVariable(const char* name, const std::string& value) {
  _wputenv_s(Wide(name).c_str(), Wide(value).c_str());
}

std::string VariableText(const char* name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  return value == nullptr ? std::string() : Narrow(value);
}

void ClearVariable(const char* name) { _wputenv_s(Wide(name).c_str(), L""); }

}  // namespace vextron::os
