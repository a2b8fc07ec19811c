// vextron-export: a replay rendered into a video or one picture of it.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "export/cli_options.h"
#include "export/export_error.h"
#include "export/export_replay.h"
#include "export/replay_input.h"

int main(int argc, char** argv) {
  using namespace vextron;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<CliOptions> cli = ParseCli(args, error);
  if (!cli) {
    std::fprintf(stderr,
                 "vextron-export: %s\n"
                 "usage: vextron-export REPLAY OUT.webm|OUT.mp4 [--size WxH|H]\n"
                 "       vextron-export REPLAY --at MM:SS OUT.png [--size WxH|H]\n",
                 error.c_str());
    return 2;
  }
  cli->exportOptions.progress = isatty(STDERR_FILENO) != 0;
  try {
    const ProgramRun run = OpenReplayRun(cli->replayPath);
    ExportReplay(run, cli->exportOptions);
  } catch (const std::exception& failure) {
    // ExportError, and a scratch folder or file the run could not make.
    std::fprintf(stderr, "vextron-export: %s\n", failure.what());
    return 1;
  }
  return 0;
}
