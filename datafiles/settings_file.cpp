#include "datafiles/settings_file.h"

#include <string_view>

#include "services/errors.h"

namespace vextron {
namespace {

constexpr size_t kNameLength = 20;

// The game indexes its tables with these and builds the score file's name from
// the control mode, so a hand-edited file must not smuggle in a wild value.
void Check(int value, int low, int high, const char* what) {
  if (value < low || value > high) {
    throw RuntimeError(ErrorCode::IllegalFunctionCall,
                       std::string(kSettingsFileName) + ": " + what + " " + std::to_string(value) +
                           " is outside " + std::to_string(low) + ".." + std::to_string(high));
  }
}

}  // namespace

void WriteSettingsFile(FileTable& files, const Settings& settings) {
  files.OpenTextFile(kSettingsFileName, FileMode::Output, 1);
  for (const int value : {settings.screenMode, settings.colorSwitch, settings.horizontalShift,
                          settings.monitorColor, settings.controlMode, settings.soundOn,
                          settings.recordScores, settings.startLevel, settings.scoreSlot}) {
    files.WriteLine(1, {value}, WriteForm::Print);
  }
  // A name fills its 20-character field; no name leaves the line empty.
  std::string name = settings.playerName.substr(0, kNameLength);
  if (!name.empty()) name.resize(kNameLength, ' ');
  files.WriteLine(1, {std::string_view(name)}, WriteForm::Print);
  files.CloseFile(1);
}

Settings ReadSettingsFile(FileTable& files) {
  files.OpenTextFile(kSettingsFileName, FileMode::Input, 1);
  Settings settings;
  settings.screenMode = files.ReadItemInteger(1);
  settings.colorSwitch = files.ReadItemInteger(1);
  settings.horizontalShift = files.ReadItemInteger(1);
  settings.monitorColor = files.ReadItemInteger(1);
  settings.controlMode = files.ReadItemInteger(1);
  settings.soundOn = files.ReadItemInteger(1);
  settings.recordScores = files.ReadItemInteger(1);
  settings.startLevel = files.ReadItemInteger(1);
  settings.scoreSlot = files.ReadItemInteger(1);
  settings.playerName = files.ReadItemString(1);
  files.CloseFile(1);
  // The shift moves the picture by whole cells: far out, it leaves the window.
  Check(settings.horizontalShift, 40, 45, "horizontal shift");
  Check(settings.controlMode, 1, 3, "control mode");
  Check(settings.startLevel, 1, 6, "level");
  Check(settings.scoreSlot, 0, 9, "score slot");
  // The name becomes one line of a score file: a quoted name that runs over
  // a line end would split that line and shift every record after it.
  if (settings.playerName.find_first_of("\r\n") != std::string::npos) {
    throw RuntimeError(ErrorCode::IllegalFunctionCall,
                       std::string(kSettingsFileName) + ": the name runs over a line end");
  }
  // A hand-edited name longer than its field would never match its slot's
  // 20 characters, and every save would wipe that slot's bests.
  if (settings.playerName.size() > kNameLength) {
    settings.playerName.resize(kNameLength);
    settings.playerName.erase(settings.playerName.find_last_not_of(' ') + 1);
  }
  return settings;
}

}  // namespace vextron
