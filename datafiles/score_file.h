// The score files "SCORES1.VEX" .. "SCORES3.VEX", one per control mode.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/files.h"

namespace vextron {

struct ScoreRecords {
  std::array<std::string, 10> slotName;             // 1..9, 20 characters as read
  std::array<std::array<int, 7>, 10> slotBest{};    // [slot 1..9][level 1..6]
  std::array<std::string, 7> levelHighName;         // 1..6
  std::array<int, 7> levelHighScore{};              // 1..6
};

// "SCORES" + last digit of the control mode + ".VEX".
std::string ScoreFileName(int controlMode);

// The number a score field holds after its leading blanks, rounded; 0 for
// none. Outside -32768..32767 it is the "Overflow" error, with `where` (the
// file and line) and the field's text on standard error.
int ScoreFieldValue(std::string_view field, const std::string& where);

// The file is open for input / output as fileNumber; the caller opens and closes it.
void ReadScoreFile(FileTable& files, int fileNumber, ScoreRecords& records);
void WriteScoreFile(FileTable& files, int fileNumber, ScoreRecords& records);

// Opens, reads and closes the score file of a control mode (file number 1).
ScoreRecords LoadScoreFile(FileTable& files, int controlMode);

}  // namespace vextron
