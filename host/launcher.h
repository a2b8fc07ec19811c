// The launcher `vextron`: the player's folder around the two programs. Its
// command line is a command (a verb) and that command's options; without
// one it plays.
#pragma once

#include <string>
#include <vector>

namespace vextron {

// `arguments` are argv[1] on. Returns the exit status, or does not return
// when the front end took the process over.
int RunLauncher(const std::vector<std::string>& arguments);

}  // namespace vextron
