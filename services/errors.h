// The two exception types of the run-time library. A failing service throws
// RuntimeError; ending or chaining throws ProgramExit. Both are caught in the
// program host after the stack has unwound, so every file is closed first.
#pragma once

#include <stdexcept>
#include <string>

namespace vextron {

// The run-time error numbers and their fixed messages.
enum class ErrorCode {
  IllegalFunctionCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  DivisionByZero = 11,
  BadFileNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DiskFull = 61,
  InputPastEnd = 62,
  BadFileName = 64,
  TooManyFiles = 67,
};

const char* ErrorMessage(ErrorCode code);

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(ErrorCode code, std::string detail = {});
  ErrorCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }
  // Extra context for standard error only (a file name, say); the screen
  // shows just the fixed message.
  const std::string& detail() const { return detail_; }

 private:
  ErrorCode code_;
  std::string detail_;
};

// Thrown by EndProgram, ChainProgram, Ctrl-Break and a closed window.
struct ProgramExit {
  // WindowClosed and Break interrupt the program wherever it is: a file it was
  // writing is abandoned, so the old one stays whole.
  enum class Kind { End, Chain, Break, WindowClosed };
  Kind kind = Kind::End;
  std::string chainPath;  // for Chain: the executable that replaces us
};

[[noreturn]] inline void IllegalFunctionCall() {
  throw RuntimeError(ErrorCode::IllegalFunctionCall);
}

}  // namespace vextron
