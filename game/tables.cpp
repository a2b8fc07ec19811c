// The five built-in tables of target kinds and levels, held as one stream of
// values in the order the level start reads them, and the reader over it.
#include <array>

#include "game/game.h"

namespace vextron {
namespace {

// to_array, not the deduction guide, which some compilers refuse at this length.
constexpr auto kTableStream = std::to_array<int>({
    // Table 1, kind properties, kind by kind: (unused), loadWeight, (unused),
    // stepRandomRange, blastRadius, centreDX, blastDY, blastColour,
    // targetDir, muzzleDY, aimDX.
    1, 1, 0, 0, 10, 7, 6, 1, 0, 10, 1,    // kind 1
    1, 1, 0, 0, 15, 10, 9, 2, 0, 12, 3,   // kind 2
    1, 2, 1, 0, 11, 11, 10, 2, 0, 18, 5,  // kind 3
    1, 2, 0, 3, 11, 10, 11, 1, 0, 20, 4,  // kind 4
    0, 3, 1, 3, 12, 11, 10, 2, 0, 17, 5,  // kind 5
    1, 1, 0, 2, 10, 10, 0, 0, 3, 9, 3,    // kind 6
    0, 2, 0, 2, 8, 11, 0, 0, 7, 13, 4,    // kind 7
    // Table 2, killPoints of kinds 1..7.
    20, 30, 60, 100, 50, 50, 50,
    // Table 3, bounds, kind by kind: targetYMax, targetYMin, targetXMax, targetXMin.
    144, 25, 271, 11,  // kind 1
    135, 25, 262, 11,  // kind 2
    133, 25, 259, 11,  // kind 3
    131, 25, 261, 11,  // kind 4
    133, 25, 259, 11,  // kind 5
    145, 9, 266, 5,    // kind 6
    100, 25, 259, 11,  // kind 7
    // Table 4, raider delays, level by level: raiderDelayRange, raiderDelayBase.
    500, 400, 500, 400, 400, 300, 300, 200, 200, 150, 100, 100,
    // Table 5, one row per level, kind by kind: targetActive, levelAbsent,
    // stepYBase, stepXBase, targetDir, fireThreshold, respawnRange, (unused),
    // shotTolerance, rayTolerance.
    // Level 1.
    1, 0, 2, 2, 0, 16, 200, 1, 4, 5,  // kind 1
    1, 0, 3, 3, 0, 14, 200, 1, 3, 7,  // kind 2
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0,     // kind 3
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0,     // kind 4
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0,     // kind 5
    1, 0, 0, 1, 3, 13, 80, 1, 2, 8,   // kind 6
    0, 1, 0, 0, 0, 0, 0, 0, 3, 9,     // kind 7
    // Level 2.
    1, 0, 2, 2, 0, 16, 150, 1, 5, 4,  // kind 1
    1, 0, 3, 3, 0, 14, 150, 1, 4, 6,  // kind 2
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0,     // kind 3
    0, 0, 2, 2, 0, 12, 200, 0, 2, 5,  // kind 4
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0,     // kind 5
    1, 0, 0, 1, 3, 12, 90, 0, 3, 6,   // kind 6
    0, 1, 0, 0, 0, 0, 0, 0, 3, 8,     // kind 7
    // Level 3.
    1, 0, 2, 2, 0, 14, 100, 1, 4, 4,  // kind 1
    1, 0, 3, 3, 0, 12, 100, 1, 4, 4,  // kind 2
    0, 0, 4, 4, 0, 10, 100, 1, 3, 5,  // kind 3
    0, 0, 2, 2, 0, 12, 200, 0, 2, 5,  // kind 4
    0, 1, 0, 0, 0, 0, 0, 0, 0, 0,     // kind 5
    1, 0, 0, 1, 3, 11, 60, 1, 3, 6,   // kind 6
    0, 0, 2, 1, 7, 14, 100, 0, 3, 7,  // kind 7
    // Level 4.
    1, 0, 2, 2, 0, 14, 90, 1, 4, 4,   // kind 1
    1, 0, 3, 3, 0, 12, 90, 1, 4, 4,   // kind 2
    0, 0, 4, 4, 0, 10, 90, 1, 3, 5,   // kind 3
    0, 0, 2, 2, 0, 12, 160, 0, 2, 5,  // kind 4
    0, 0, 1, 1, 0, 18, 300, 0, 3, 4,  // kind 5
    1, 0, 0, 1, 3, 11, 50, 1, 3, 6,   // kind 6
    0, 0, 0, 1, 7, 14, 90, 0, 3, 7,   // kind 7
    // Level 5.
    1, 0, 2, 2, 0, 13, 80, 1, 4, 4,   // kind 1
    1, 0, 3, 3, 0, 11, 80, 1, 4, 4,   // kind 2
    0, 0, 4, 4, 0, 10, 80, 1, 3, 5,   // kind 3
    0, 0, 2, 2, 0, 12, 120, 0, 2, 5,  // kind 4
    0, 0, 1, 1, 0, 15, 220, 0, 3, 4,  // kind 5
    1, 0, 0, 1, 3, 11, 50, 1, 3, 5,   // kind 6
    0, 0, 1, 2, 7, 13, 80, 0, 3, 6,   // kind 7
    // Level 6.
    1, 0, 2, 2, 0, 12, 70, 1, 4, 4,   // kind 1
    1, 0, 3, 3, 0, 11, 70, 1, 4, 4,   // kind 2
    0, 0, 4, 4, 0, 10, 70, 1, 4, 4,   // kind 3
    0, 0, 2, 2, 0, 12, 100, 0, 3, 4,  // kind 4
    0, 0, 1, 1, 0, 12, 150, 0, 4, 3,  // kind 5
    1, 0, 0, 1, 3, 11, 40, 1, 4, 4,   // kind 6
    0, 0, 1, 2, 7, 13, 70, 0, 4, 5,   // kind 7
});

constexpr int kKinds = 7;
constexpr int kLevels = 6;
static_assert(kTableStream.size() ==
              kKinds * 11 + kKinds + kKinds * 4 + kLevels * 2 + kLevels * kKinds * 10);

}  // namespace

int Game::ReadTableValue() {
  // The level start never reads past the end: the level comes range-checked
  // from the settings file. A stray read stops the program rather than wrap.
  if (tablePosition_ >= static_cast<int>(kTableStream.size())) IllegalFunctionCall();
  return kTableStream[tablePosition_++];
}

void Game::RewindTables() { tablePosition_ = 0; }

void Game::ReadKindTable() {
  for (int k = 1; k <= kKinds; ++k) {
    s_.unusedField1[k] = ReadTableValue();
    s_.loadWeight[k] = ReadTableValue();
    s_.unusedField3[k] = ReadTableValue();
    s_.stepRandomRange[k] = ReadTableValue();
    s_.blastRadius[k] = ReadTableValue();
    s_.centreDX[k] = ReadTableValue();
    s_.blastDY[k] = ReadTableValue();
    s_.blastColour[k] = ReadTableValue();
    s_.targetDir[k] = ReadTableValue();
    s_.muzzleDY[k] = ReadTableValue();
    s_.aimDX[k] = ReadTableValue();
  }
}

void Game::ReadKillPoints() {
  for (int k = 1; k <= kKinds; ++k) s_.killPoints[k] = ReadTableValue();
}

void Game::ReadBounds() {
  for (int k = 1; k <= kKinds; ++k) {
    s_.targetYMax[k] = ReadTableValue();
    s_.targetYMin[k] = ReadTableValue();
    s_.targetXMax[k] = ReadTableValue();
    s_.targetXMin[k] = ReadTableValue();
    s_.spawnCountdown[k] = RandomInt(5, 304);
  }
}

void Game::ReadRaiderDelays() {
  for (int level = 1; level <= kLevels; ++level) {
    s_.raiderDelayRange[level] = ReadTableValue();
    s_.raiderDelayBase[level] = ReadTableValue();
  }
}

void Game::ReadLevelRows() {
  // Every row up to the current level's, each overwriting the one before.
  for (int level = 1; level <= s_.level; ++level) {
    for (int k = 1; k <= kKinds; ++k) {
      s_.targetActive[k] = ReadTableValue();
      s_.levelAbsent[k] = ReadTableValue();
      s_.stepYBase[k] = ReadTableValue();
      s_.stepXBase[k] = ReadTableValue();
      s_.targetDir[k] = ReadTableValue();
      s_.fireThreshold[k] = ReadTableValue();
      s_.respawnRange[k] = ReadTableValue();
      s_.unusedLevelField8[k] = ReadTableValue();
      s_.shotTolerance[k] = ReadTableValue();
      s_.rayTolerance[k] = ReadTableValue();
    }
  }
  RewindTables();
}

}  // namespace vextron
