// Sequential text files in the current directory, by file number.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "services/input_tap.h"
#include "services/machine_clock.h"

namespace vextron {

enum class FileMode { Input, Output };
enum class WriteForm { Print, Quoted };

using FileItem = std::variant<std::string_view, int>;

constexpr int kMaxFileNumber = 127;

class FileTable {
 public:
  // Another program's read, change and rewrite of the same file waits while
  // this is held; let go when it ends. Take it before the reading and keep
  // it past the close that puts the new version in place.
  class UpdateLock {
   public:
    UpdateLock() = default;
    UpdateLock(UpdateLock&& other) noexcept;
    UpdateLock& operator=(UpdateLock&& other) = delete;
    ~UpdateLock();

   private:
    friend class FileTable;
    UpdateLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
  };

  explicit FileTable(MachineClock& clock);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Told of every file read and every output put in place (none: nobody).
  void SetTap(InputTap* tap) { tap_ = tap; }

  void OpenTextFile(std::string_view name, FileMode mode, int fileNumber);
  int ReadItemInteger(int fileNumber);
  std::string ReadItemString(int fileNumber);
  std::string ReadFileLine(int fileNumber);
  void WriteLine(int fileNumber, std::initializer_list<FileItem> items, WriteForm form);
  void CloseFile(int fileNumber);
  // The name an open file was opened by, for error details.
  const std::string& NameOf(int fileNumber) { return Require(fileNumber).name; }
  // An advisory lock on ".NAME.lock" beside the file, waited for as long as
  // another program holds it (a closed window ends the wait). A folder that
  // takes no lock file leaves the update unguarded.
  UpdateLock LockForUpdate(std::string_view name);
  // Closes every file (the end of a program). Output files are completed.
  void CloseAll();
  // Drops every file without completing output (the error report): a file
  // being written is abandoned and the old file stays as it was.
  void AbandonAll();

 private:
  // One open file. Input is read whole at the opening; output goes to a
  // temporary file beside the target, which replaces the target only when
  // the file is completed. Destroying an uncompleted one abandons it.
  struct OpenFile {
    FileMode mode = FileMode::Input;
    std::string name;  // as the program gave it, for error details
    std::string data;  // input: the bytes before the end-of-file mark
    size_t position = 0;
    int fd = -1;  // output: the temporary file, open until completed
    std::string temporaryPath;
    std::string targetPath;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile();
  };

  OpenFile& Require(int fileNumber);       // "Bad file number" unless open
  OpenFile& RequireInput(int fileNumber);  // and "Input past end" for output
  void Complete(OpenFile& file);

  MachineClock& clock_;
  InputTap* tap_ = nullptr;
  std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> files_;  // element 0 unused
};

// Every file the programs and the launcher write into a player's folder, in
// capitals (the last one is the launcher's mark, kPlayerFolderMark).
constexpr std::array<std::string_view, 6> kWrittenFileNames = {
    "SCORES1.VEX", "SCORES2.VEX", "SCORES3.VEX", "VEXTRONA.DAT", "VEXTRON.DAT", ".VEXTRON-FOLDER"};

// Removes the temporary files of writers that were stopped mid-write
// (".NAME.tmp-PID-N" for the NAMEs above, in any case). Only for a program
// that holds the lock of a player's folder: no other writer can be at work
// then, and no one else's file can be named so.
void RemoveAbandonedFiles();

// An integer in print form without the trailing blank: " 7", "-12".
std::string NumberText(int n);

}  // namespace vextron
