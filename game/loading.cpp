// The game's data: the sprite file, the front end's settings and the score
// file of the chosen control mode.
#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "datafiles/sprite_file.h"
#include "game/game.h"

namespace vextron {

void Game::LoadGameData() {
  FileTable& files = rt_.files();
  LoadSpriteFile(files, s_.sprites);
  NameSpritesInErrors(rt_.graphics(), s_.sprites);

  const Settings settings = ReadSettingsFile(files);
  s_.screenMode = settings.screenMode;
  s_.colorSwitch = settings.colorSwitch;
  s_.horizontalShift = settings.horizontalShift;
  s_.monitorColor = settings.monitorColor;
  s_.controlMode = settings.controlMode;
  s_.soundOn = settings.soundOn;
  s_.recordScores = settings.recordScores;
  s_.level = settings.startLevel;
  s_.scoreSlot = settings.scoreSlot;
  s_.playerName = settings.playerName;
  // The shift is in force while the loading screen still shows.
  rt_.screen().SetHorizontalShift(s_.horizontalShift);

  // The score file's name depends on the control mode just read.
  s_.scoreFileName = ScoreFileName(s_.controlMode);
  s_.scores = LoadScoreFile(files, s_.controlMode);

  s_.shortName = s_.playerName.substr(0, 12);
  s_.highScore = s_.scores.levelHighScore[s_.level];
}

}  // namespace vextron
