// Sequential text files in the current directory, by file number.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "services/machine_clock.h"

namespace vextron {

enum class FileMode { Input, Output };
enum class WriteForm { Print, Quoted };

using FileItem = std::variant<std::string_view, int>;

class FileTable {
 public:
  explicit FileTable(MachineClock& clock);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  void OpenTextFile(std::string_view name, FileMode mode, int fileNumber);
  int ReadItemInteger(int fileNumber);
  std::string ReadItemString(int fileNumber);
  std::string ReadFileLine(int fileNumber);
  void WriteLine(int fileNumber, std::initializer_list<FileItem> items, WriteForm form);
  void CloseFile(int fileNumber);
  // Closes every file (the end of a program). Output files are completed.
  void CloseAll();
  // Drops every file without completing output (the error report): a file
  // being written is abandoned and the old file stays as it was.
  void AbandonAll();
};

// An integer in print form without the trailing blank: " 7", "-12".
std::string NumberText(int n);

}  // namespace vextron
