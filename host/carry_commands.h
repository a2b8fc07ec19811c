// The launcher's `export-files` and `import-files`: the player's score files
// and replays carried as one file (host/carry/) between machines and between
// the window and the browser.
#pragma once

#include <span>
#include <string>

namespace vextron {

// `vextron export-files FILE`. Returns the exit status.
int ExportFiles(std::span<const std::string> arguments);
// `vextron import-files [--yes] FILE`; `shipped` holds the installation's
// data files, for a player folder made afresh.
int ImportFiles(const std::string& shipped, std::span<const std::string> arguments);

}  // namespace vextron
