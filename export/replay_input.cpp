#include "export/replay_input.h"

#include "export/export_error.h"

namespace vextron {

// The replay reader and player are not part of this build yet: an export
// says so rather than writing a video of nothing.
ProgramRun OpenReplayRun(const std::string& path) {
  throw ExportError(path + ": replays cannot be read by this build yet");
}

}  // namespace vextron
