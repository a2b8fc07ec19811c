// Every value of the game program. Arrays by target kind run 1..7 and by
// level 1..6; element 0 exists and is not used, so code reads like the tables.
#pragma once

#include <array>
#include <string>

#include "datafiles/score_file.h"
#include "datafiles/sprite_file.h"

namespace vextron {

using KindArray = std::array<int, 8>;   // [1..7]
using LevelArray = std::array<int, 7>;  // [1..6]

constexpr int kShipY = 167;
constexpr int kShipXMin = 3;
constexpr int kShipXMax = 276;

struct GameState {
  // --- settings in force
  int soundOn = 0;
  int horizontalShift = 0;
  int monitorColor = 0;
  int controlMode = 0;
  int recordScores = 0;
  int level = 0;
  int scoreSlot = 0;
  std::string playerName;
  std::string shortName;
  int textScreen = 0;
  int screenMode = 0;
  int colorSwitch = 0;
  std::string scoreFileName;

  // --- game progress
  int score = 0;
  int highScore = 0;
  int shipsLeft = 0;
  int bonusShipsAwarded = 0;
  int energy = 0;
  int rayHeat = 0;
  int heatWarned = 0;

  // --- ship and controls
  int shipX = 0;
  int fireRequest = 0;
  int firstPass = 0;
  int leftRun = 0, rightRun = 0;
  int leftPressed = 0, rightPressed = 0, stopPressed = 0;
  int movingRight = 0, movingLeft = 0;
  int rightStep = 0, leftStep = 0;
  int shipVelocity = 0;
  int newShipX = 0;
  int stickValue = 0;

  // --- ray
  int rayX1 = 0, rayX2 = 0;

  // --- targets: table fields per kind
  KindArray targetYMin{}, targetYMax{}, targetXMin{}, targetXMax{};
  KindArray targetActive{}, levelAbsent{};
  KindArray stepYBase{}, stepXBase{};
  KindArray targetDir{};
  KindArray fireThreshold{};
  KindArray stepRandomRange{};
  KindArray killPoints{};
  KindArray loadWeight{};
  KindArray shotTolerance{}, rayTolerance{};
  KindArray blastRadius{};
  KindArray centreDX{}, muzzleDY{}, blastDY{};
  KindArray blastColour{};
  KindArray respawnRange{};
  KindArray aimDX{};
  KindArray unusedField1{}, unusedField3{}, unusedLevelField8{};  // read, never used
  // live fields per kind
  KindArray targetX{}, targetY{};
  KindArray spawnCountdown{};
  KindArray fireRoll{};
  // per level
  LevelArray raiderDelayRange{}, raiderDelayBase{};
  // single values
  int currentKind = 0;
  int turnRoll = 0;
  int stepY = 0, stepX = 0;
  int activeLoad = 0;
  int kind3Unlocked = 0, kind4Unlocked = 0, kind5Unlocked = 0, kind7Unlocked = 0;
  int raiderActive = 0, raiderStarted = 0, raiderCountdown = 0, raiderSide = 0, raiderDir = 0;

  // --- hits, enemy fire and ship loss
  int hitKind = 0;
  int firingKind = 0;
  int shotSpread = 0, shotBase = 0, shotOffset = 0;
  std::string bonusText;
  int bonusShift = 0;
  int arrivalX = 0;

  // --- score records of the control mode's file, and scratch lines
  ScoreRecords scores;
  std::array<std::string, 16> scoreLines;  // [1..15]

  // --- the twenty sprite arrays, by their number in the file
  SpriteSet sprites;
};

}  // namespace vextron
