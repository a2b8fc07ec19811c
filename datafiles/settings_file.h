// The settings hand-over file "VEXTRONA.DAT": ten lines from the front end
// to the game.
#pragma once

#include <string>

#include "services/files.h"

namespace vextron {

constexpr const char* kSettingsFileName = "VEXTRONA.DAT";

struct Settings {
  int screenMode = 0;
  int colorSwitch = 1;
  int horizontalShift = 44;
  int monitorColor = 1;
  int controlMode = 1;
  int soundOn = 1;
  int recordScores = 0;
  int startLevel = 1;
  int scoreSlot = 0;
  std::string playerName;  // the reader gives it without trailing blanks
};

void WriteSettingsFile(FileTable& files, const Settings& settings);
// Reads and range-checks the values used as indices or names (control mode
// 1..3, level 1..6, slot 0..9) and the picture shift (40..45): out of range
// ends through the error report.
Settings ReadSettingsFile(FileTable& files);

}  // namespace vextron
