// Runs a program's body on a runtime and turns its ending into an outcome:
// the error report for a failed service, the hand-over for a chain.
#pragma once

#include <functional>
#include <string>

#include "host/hand_over.h"
#include "services/runtime.h"

namespace vextron {

struct ProgramOutcome {
  int exitStatus = 0;
  std::string chainPath;     // non-empty: replace the process with this program
  HandOver handOver;         // for the program chained to
  std::string errorMessage;  // the message of the error report, if any
};

// Prints the message on a new line of the current screen and keeps it there
// until a key or for about 10 s (the error report's way).
void ShowReport(Runtime& runtime, const std::string& message);

// `name` prefixes the error report on standard error ("VTR: File not found").
ProgramOutcome RunProgram(Runtime& runtime, const char* name,
                          const std::function<void(Runtime&)>& body);

}  // namespace vextron
