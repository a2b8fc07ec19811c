// Every value of the front end program.
#pragma once

#include <array>
#include <string>

#include "datafiles/sprite_file.h"

namespace vextron {

struct FrontEndState {
  int dataLoaded = 0;
  int soundOn = 1;
  int horizontalShift = 44;
  int monitorColor = 1;
  int controlMode = 3;
  int textScreen = 0;
  int screenMode = 0, colorSwitch = 0;
  int foregroundColor = 0, backgroundColor = 0, borderColor = 0;
  int titleSpritesShown = 0;
  int recordScores = 0, startLevel = 1, scoreSlot = 0;
  std::string playerName;
  SpriteSet sprites;
};

}  // namespace vextron
