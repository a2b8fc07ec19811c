// The hand-over: the chosen settings go to the game in the settings file.
#include "datafiles/settings_file.h"
#include "frontend/front_end.h"

namespace vextron {

void FrontEnd::HandOver() {
  ShortPause();
  Settings settings;
  // The mode and switch of the last text screen, as the file has always held.
  settings.screenMode = s_.screenMode;
  settings.colorSwitch = s_.colorSwitch;
  settings.horizontalShift = s_.horizontalShift;
  settings.monitorColor = s_.monitorColor;
  settings.controlMode = s_.controlMode;
  settings.soundOn = s_.soundOn;
  settings.recordScores = s_.recordScores;
  settings.startLevel = s_.startLevel;
  settings.scoreSlot = s_.scoreSlot;
  settings.playerName = s_.playerName;
  WriteSettingsFile(rt_.files(), settings);
  rt_.ChainProgram("VTR.EXE");
}

}  // namespace vextron
