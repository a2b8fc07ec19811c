// PrintScreen: the picture as the adapter sent it (320 x 200, or 640 x 200),
// saved as a PNG under a numbered name that never replaces a file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "services/platform.h"

namespace vextron {

// Writes the frame's pixels (without border) as an 8-bit RGB PNG.
bool WritePng(std::FILE* file, const Frame& frame);

// Saves into `directory` as prefix + 4 digits + ".PNG", the first number not
// taken. Returns the file name, or "" when nothing could be written.
std::string SaveScreenshot(const Frame& frame, const std::string& prefix,
                           const std::filesystem::path& directory = ".");

}  // namespace vextron
