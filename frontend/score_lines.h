// The front end's view of a score file: its first lines read whole, and the
// names and scores taken from fixed character positions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/files.h"

namespace vextron {

// Lines 1 to count of the score file of a control mode (element 0 unused);
// the file is opened as file number 1 and closed again.
std::vector<std::string> ReadScoreLines(FileTable& files, int controlMode, int count);

// Characters first .. first + length - 1 (from 1) of a line; what lies
// beyond its end is not there.
std::string LineField(std::string_view line, int first, int length);

// The score in a field of line `lineNumber` of the score file of a control
// mode, as ScoreFieldValue reads it.
int LineNumber(const std::vector<std::string>& lines, int lineNumber, int controlMode, int first,
               int length);

}  // namespace vextron
