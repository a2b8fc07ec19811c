/*
 * Gives each error code its fixed message and builds the exception that carries the code, that
 * message as what(), and a separate detail text.
 */
#include "services/errors.h"

namespace vextron {

const char* ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::IllegalFunctionCall: return "Illegal function call";
    case ErrorCode::Overflow: return "Overflow";
    case ErrorCode::OutOfMemory: return "Out of memory";
    case ErrorCode::DivisionByZero: return "Division by zero";
    case ErrorCode::BadFileNumber: return "Bad file number";
    case ErrorCode::FileNotFound: return "File not found";
    case ErrorCode::BadFileMode: return "Bad file mode";
    case ErrorCode::FileAlreadyOpen: return "File already open";
    case ErrorCode::DiskFull: return "Disk full";
    case ErrorCode::InputPastEnd: return "Input past end";
    case ErrorCode::BadFileName: return "Bad file name";
    case ErrorCode::TooManyFiles: return "Too many files";
  }
  // The switch has no default, so a compiler can warn when a new code lacks a message; a value
  // outside the list ends here.
  return "Unprintable error";
}

RuntimeError::RuntimeError(ErrorCode code, std::string detail)
    : std::runtime_error(ErrorMessage(code)), code_(code), detail_(std::move(detail)) {}

}  // namespace vextron
