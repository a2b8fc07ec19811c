// The level start and one pass of the main loop, each step in its order: the
// targets' behaviour depends on what was drawn and moved before it.
#include <string>

#include "game/game.h"

namespace vextron {
namespace {

constexpr int kTopScore = 32000;

// minutes x 100 + seconds of "hh:mm:ss".
int ClockSeed(const std::string& clock) {
  return std::stoi(clock.substr(3, 2)) * 100 + std::stoi(clock.substr(6, 2));
}

}  // namespace

Stage Game::StartLevel() {
  Screen& screen = rt_.screen();
  Graphics& graphics = rt_.graphics();

  screen.ClearScreen();
  rt_.random().SeedRandom(ClockSeed(rt_.ClockText()));

  s_.textScreen = 0;
  ScreenSetup();
  screen.SetScreenMode(s_.screenMode, s_.colorSwitch);
  screen.SetColors(0, 1);
  // A mode change puts the picture back in its standard place.
  screen.SetHorizontalShift(s_.horizontalShift);

  s_.shipsLeft = 3;
  s_.bonusShipsAwarded = 0;
  s_.rayHeat = 0;
  s_.heatWarned = 0;
  s_.energy = 999;

  DrawPlayfield();

  s_.leftRun = s_.rightRun = 0;
  s_.leftPressed = s_.rightPressed = s_.stopPressed = 0;
  s_.movingRight = s_.movingLeft = 0;
  s_.rightStep = s_.leftStep = 1;
  s_.shipVelocity = 0;
  s_.kind3Unlocked = s_.kind4Unlocked = s_.kind5Unlocked = s_.kind7Unlocked = 0;

  DrawSecondReserveShip();
  ReadKindTable();
  if (s_.controlMode == 1) InstallControls();
  ReadKillPoints();
  ReadBounds();
  if (s_.controlMode == 1 || s_.controlMode == 2) s_.shipX = 140;
  ReadRaiderDelays();
  ReadLevelRows();
  if (s_.controlMode == 2 || s_.controlMode == 3) rt_.joystick().EnableTriggers();

  StartLevelTargets();

  s_.score = 0;
  PrintScoreAndTitle();

  // The typed score is not shown until it first changes, but it counts at
  // once: the bonus ships and the level end of the first passes follow it.
  screen.LocateText(5, 10);
  s_.score = rt_.keyboard().ReadLineInteger("STARTING SCORE ");
  screen.LocateText(5, 10);
  const std::string blanks(26, ' ');
  screen.PrintText({std::string_view(blanks)});

  s_.targetX[1] = 60;
  s_.targetY[1] = 100;
  s_.targetX[2] = 120;
  s_.targetY[2] = 100;
  graphics.PutSprite(60, 100, s_.sprites[kKind1Sprite], SpriteAction::Copy);
  graphics.PutSprite(120, 100, s_.sprites[kKind2Sprite], SpriteAction::Copy);
  graphics.PutSprite(s_.targetX[6], s_.targetY[6], s_.sprites[kKind6Sprite], SpriteAction::Copy);

  // Kind 6 keeps the heading of its level row: to the right.
  for (int k : {1, 2, 3, 4, 5, 7}) s_.targetDir[k] = RandomInt(1, 8);

  PrintHighScore();

  s_.raiderActive = 0;
  StartRaiderCountdown();
  s_.raiderStarted = 0;
  return Stage::GamePass;
}

void Game::StartRaiderCountdown() {
  s_.raiderCountdown =
      s_.raiderDelayBase[s_.level] + RandomInt(0, s_.raiderDelayRange[s_.level] - 1);
}

Stage Game::GamePass() {
  s_.turnRoll = RandomInt(0, 14);
  CoolRay();
  // A bonus ship starts the pass again, so thresholds passed at once give
  // their ships one pass after another.
  if (AwardBonusShip()) return Stage::GamePass;
  if (s_.score >= kTopScore) return s_.level == 6 ? Stage::Champion : Stage::LevelComplete;
  UpdateTargets();
  ControlShip();
  if (s_.fireRequest != 0) {
    const Stage afterShot = FireRay();
    if (afterShot != Stage::Continue) return afterShot;
    TestRayHits();
  }
  const Stage afterFire = EnemyFire();
  if (afterFire != Stage::Continue) return afterFire;
  return Stage::GamePass;
}

}  // namespace vextron
