// Puts a replay in place as the score files are: written beside the target
// under a temporary name (".NAME.tmp-PID-N"), then renamed over it, so a
// kill at any moment leaves the old version or the new one, never a part.
#pragma once

#include <filesystem>
#include <string>

#include "host/replay/byte_codec.h"

namespace vextron {

// False (with the reason in `error`) when the file could not be put in place;
// the old version then stays and no temporary file is left.
bool WriteFileReplacing(const std::filesystem::path& target, const Bytes& bytes,
                        std::string* error = nullptr);

}  // namespace vextron
