// Where the exporter gets its run: a replay file opened and played on the
// exporter's platform.
#pragma once

#include <string>

#include "export/export_options.h"

namespace vextron {

// The launcher names the installed sprite file here (else it is looked for
// beside this program).
constexpr const char* kSpriteFileVariable = "VEXTRON_SPRITE_FILE";

// The run of the game the replay at `path` records; throws ExportError when
// it cannot be read.
ProgramRun OpenReplayRun(const std::string& path);

}  // namespace vextron
