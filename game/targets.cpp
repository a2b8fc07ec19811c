// The seven kinds of target: the chain that visits them behind their gates,
// one target's update (appearing, bouncing, stepping, turning, steering, the
// fire roll and the drawing) and the raider's lone crossing.
#include <limits>

#include "game/game.h"

namespace vextron {
namespace {

constexpr int kMaxLoad = 7;         // a kind may appear only while the load is below this
constexpr int kUnlockScore = 5000;  // kinds 3, 4, 5 and 7 join above this score
constexpr int kRaiderScore = 2000;  // the raider flies only above this score
constexpr int kTurnRoll = 7;        // the turnRoll that turns the targets in a pass
constexpr double kKeepHeading = 0.6;
constexpr int kKind6Y = 10;
constexpr int kRaiderStartY = 30;
constexpr int kRaiderStep = 3;
constexpr int kRaiderTone = 90;
constexpr int kRaiderCounts = 650;

// Heading 1..8 clockwise from up: the signs of the x and y steps.
constexpr int kHeadingDX[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kHeadingDY[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};

constexpr SpriteIndex kKindSprite[8] = {kKind1Sprite, kKind1Sprite, kKind2Sprite, kKind3Sprite,
                                        kKind4Sprite, kKind5Sprite, kKind6Sprite, kKind7Sprite};

}  // namespace

void Game::StartLevelTargets() {
  s_.targetX[6] = 5;
  s_.targetY[6] = kKind6Y;
  s_.firstPass = 1;
  s_.targetDir[1] = RandomInt(1, 8);
  s_.targetDir[2] = RandomInt(1, 8);
}

void Game::UpdateTargets() {
  s_.currentKind = 1;
  UpdateTarget();
  s_.currentKind = 2;
  UpdateTarget();
  UpdateGatedKind(3, s_.kind3Unlocked, 3);
  UpdateGatedKind(4, s_.kind4Unlocked, 2);
  UpdateGatedKind(5, s_.kind5Unlocked, 4);
  s_.currentKind = 6;
  UpdateTarget();
  // The raider shares kind 7's record, so it flies only while kind 7 is away.
  if (s_.targetActive[7] == 0 && s_.score > kRaiderScore && RaiderStep()) return;
  UpdateGatedKind(7, s_.kind7Unlocked, 3);
}

void Game::UpdateGatedKind(int kind, int& unlocked, int firstLevel) {
  if (unlocked == 1) {
    s_.currentKind = kind;
    UpdateTarget();
  } else if (s_.level >= firstLevel && s_.score > kUnlockScore) {
    unlocked = 1;  // the kind takes part from the next pass on
  }
}

void Game::UpdateTarget() {
  const int k = s_.currentKind;
  if (s_.targetActive[k] < 1) {
    s_.activeLoad = 0;
    for (int kind = 1; kind <= 7; ++kind) {
      s_.activeLoad += s_.targetActive[kind] * s_.loadWeight[kind];
    }
    // The countdown goes on falling while the load keeps the target out; the
    // floor only keeps it a 16-bit value on an endless wait.
    if (s_.spawnCountdown[k] > std::numeric_limits<int16_t>::min()) {
      s_.spawnCountdown[k] = s_.spawnCountdown[k] - 1;
    }
    if (s_.spawnCountdown[k] >= 1 || s_.activeLoad >= kMaxLoad) return;
    s_.targetActive[k] = 1;
    s_.targetX[k] = 7 + RandomInt(0, 258);
    if (k != 6) s_.targetY[k] = 22 + RandomInt(0, 117);
    // A target that only just came on neither moves nor turns in this pass.
  } else {
    // A later rule overrides an earlier one: in a corner the vertical one wins.
    if (s_.targetX[k] < s_.targetXMin[k]) s_.targetDir[k] = 3;
    if (s_.targetX[k] > s_.targetXMax[k]) s_.targetDir[k] = 7;
    if (k != 6) {
      if (s_.targetY[k] < s_.targetYMin[k]) s_.targetDir[k] = 5;
      if (s_.targetY[k] > s_.targetYMax[k]) s_.targetDir[k] = 1;
    }
    // Two draws, even when the range is 0 and the random part with it.
    s_.stepY = s_.stepYBase[k] + RandomInt(0, s_.stepRandomRange[k] - 1);
    s_.stepX = s_.stepXBase[k] + RandomInt(0, s_.stepRandomRange[k] - 1);
    s_.targetX[k] = s_.targetX[k] + kHeadingDX[s_.targetDir[k]] * s_.stepX;
    s_.targetY[k] = s_.targetY[k] + kHeadingDY[s_.targetDir[k]] * s_.stepY;

    // Kind 6 only ever flies across, heading 3 or 7.
    if (k != 6 && s_.turnRoll == kTurnRoll) {
      s_.targetDir[k] = RandomInt(1, 8);
      if (rt_.random().Random() <= kKeepHeading) {
        // Kind 2 makes for kind 6, kinds 4 and 5 for the ship.
        bool steer = false;
        bool goLeft = false;
        if (k == 2 && s_.targetActive[6] == 1) {
          steer = true;
          goLeft = s_.targetX[2] + s_.centreDX[2] > s_.targetX[6] + s_.centreDX[6];
        } else if (k == 4 || k == 5) {
          steer = true;
          goLeft = s_.targetX[k] + s_.centreDX[k] > s_.shipX + s_.aimDX[k];
        }
        if (steer) s_.targetDir[k] = (goLeft ? 6 : 2) + RandomInt(0, 2);
      }
    }
  }
  s_.fireRoll[k] = RandomInt(0, 17);
  // Drawn over its last picture: the sprite's own margin erases the old place.
  rt_.graphics().PutSprite(s_.targetX[k], k == 6 ? kKind6Y : s_.targetY[k],
                           s_.sprites[kKindSprite[k]], SpriteAction::Copy);
}

bool Game::RaiderStep() {
  s_.raiderCountdown = s_.raiderCountdown - 1;
  if (s_.raiderCountdown > 0) return false;
  s_.raiderActive = 1;
  if (s_.raiderStarted != 1) {
    s_.raiderSide = RandomInt(0, 1);
    s_.targetY[7] = kRaiderStartY;
    if (s_.raiderSide == 0) {
      s_.targetX[7] = s_.targetXMin[7];
      s_.raiderDir = 1;
    } else {
      s_.targetX[7] = s_.targetXMax[7];
      s_.raiderDir = -1;
    }
    s_.raiderStarted = 1;
  }
  s_.targetX[7] = s_.targetX[7] + kRaiderStep * s_.raiderDir;
  s_.targetY[7] = s_.targetY[7] + 1;
  Graphics& graphics = rt_.graphics();
  if ((s_.raiderSide == 0 && s_.targetX[7] > s_.targetXMax[7]) ||
      (s_.raiderSide == 1 && s_.targetX[7] < s_.targetXMin[7])) {
    graphics.PutSprite(s_.targetX[7], s_.targetY[7], s_.sprites[kBlankLargeSprite],
                       SpriteAction::Copy);
    s_.raiderActive = 0;
    s_.raiderStarted = 0;
    StartRaiderCountdown();
    return true;
  }
  Tone(kRaiderTone, 1);
  rt_.Wait(kRaiderCounts);
  graphics.PutSprite(s_.targetX[7], s_.targetY[7], s_.sprites[kKind7Sprite], SpriteAction::Copy);
  return true;
}

}  // namespace vextron
