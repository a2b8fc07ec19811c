#include "host/program_host.h"

#include <cstdio>

namespace vextron {
namespace {

// How long the error report stays on the screen without a key: about 10 s.
constexpr int kErrorReportCounts = 200'000;
constexpr int kErrorReportPollCounts = 200;

}  // namespace

void ShowReport(Runtime& runtime, const std::string& message) {
  Screen& screen = runtime.screen();
  const ScreenState& state = screen.state();
  if (state.cursorColumn != 1) screen.PrintText({}, PrintEnd::NewLine);
  screen.PrintText({message}, PrintEnd::NewLine);
  runtime.PresentIfChanged();
  for (int waited = 0; waited < kErrorReportCounts; waited += kErrorReportPollCounts) {
    if (!runtime.keyboard().ReadKey().empty()) return;
    runtime.Wait(kErrorReportPollCounts);
  }
}

ProgramOutcome RunProgram(Runtime& runtime, const char* name,
                          const std::function<void(Runtime&)>& body) {
  ProgramOutcome outcome;
  try {
    body(runtime);
  } catch (const RuntimeError& error) {
    runtime.files().AbandonAll();
    runtime.speaker().StopAndFlush();
    outcome.exitStatus = 1;
    outcome.errorMessage = error.what();
    if (error.detail().empty()) {
      std::fprintf(stderr, "%s: %s\n", name, error.what());
    } else {
      std::fprintf(stderr, "%s: %s (%s)\n", name, error.what(), error.detail().c_str());
    }
    try {
      ShowReport(runtime, error.what());
    } catch (const ProgramExit&) {
      // The window was closed while the report showed.
    } catch (const RuntimeError&) {
      // The screen itself refused (it cannot here); the message went to stderr.
    }
  } catch (const ProgramExit& exit) {
    if (exit.kind == ProgramExit::Kind::Chain) {
      outcome.chainPath = exit.chainPath;
      outcome.handOver = runtime.Locks();
    }
    if (exit.kind == ProgramExit::Kind::Break) outcome.exitStatus = 130;
    if (exit.kind == ProgramExit::Kind::Break || exit.kind == ProgramExit::Kind::WindowClosed) {
      runtime.files().AbandonAll();
    }
  }
  runtime.Shutdown();
  return outcome;
}

}  // namespace vextron
