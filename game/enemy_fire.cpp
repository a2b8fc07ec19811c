// The targets' shots at the end of a pass, the ship's explosion, the loss of
// a ship and the arrival of the next, the reserve row and the bonus ships.
#include "game/game.h"

namespace vextron {
namespace {

constexpr int kShotBottom = 166;  // the ship's line
constexpr int kShotCounts = 440;
constexpr int kStraightShotCounts = 540;
constexpr int kReserveY = 179;
constexpr double kRaiderFires = 0.6;

// Bonus ships at these scores, one after the other.
constexpr int kBonusScore[3] = {5000, 12000, 28000};

// The ship's two explosion figures, drawn from just left of its middle and
// wiped again by the same strokes in colour 0.
constexpr const char* kBlastFigureA = "H6F6R3H4F4R2U3D3R2E4G4R3E6G6";
constexpr const char* kBlastWipeA = "c0h6c0f6c0r3c0h4c0f4c0r2c0u3c0d3c0r2c0e4c0g4c0r3c0e6c0g6";
constexpr const char* kBlastFigureB = "R1H5F5R3H5F5R1H3F3R1E3G3R2E3G3R3E5G5";
constexpr const char* kBlastWipeB =
    "c0r1c0h5c0f5c0r3c0h5c0f5c0r1c0h3c0f3c0r1c0e3c0g3c0r2c0e3c0g3c0r3c0e5c0g5";

int Distance(int a) { return a < 0 ? -a : a; }

}  // namespace

Stage Game::EnemyFire() {
  auto fires = [this](int k) {
    return s_.targetActive[k] == 1 && s_.fireRoll[k] > s_.fireThreshold[k];
  };
  // Kinds 1, 2 or 3 and 5 may each fire; a straight shot ends the pass.
  if (fires(1) && TargetShot(1)) return ShipHit();
  if (fires(2)) {
    if (TargetShot(2)) return ShipHit();  // and kind 3 gets no turn
  } else if (fires(3) && TargetShot(3)) {
    return ShipHit();
  }
  if (fires(4)) return TargetShot(4) ? ShipHit() : Stage::Continue;
  if (fires(5) && TargetShot(5)) return ShipHit();
  if (fires(6)) return TargetShot(6) ? ShipHit() : Stage::Continue;
  if (fires(7)) return TargetShot(7) ? ShipHit() : Stage::Continue;
  // The raider fires from kind 7's record with kind 7's figures.
  if (s_.raiderActive == 1 && rt_.random().Random() > kRaiderFires) {
    return TargetShot(7) ? ShipHit() : Stage::Continue;
  }
  return Stage::Continue;
}

bool Game::TargetShot(int kind) {
  Graphics& graphics = rt_.graphics();
  s_.firingKind = kind;
  const int x = s_.targetX[kind];
  const int y = s_.targetY[kind];
  // Where the two lines of the shot start and land, the lower left of each.
  int fromX = x + s_.centreDX[kind], fromY = y + s_.muzzleDY[kind];
  int toX = fromX;
  int colour = 3, frequency = 500, counts = kStraightShotCounts;
  int miss = Distance(s_.shipX - x - s_.aimDX[kind]);
  if (kind == 1 || kind == 2) {
    const bool one = kind == 1;
    graphics.PutSprite(x, y, s_.sprites[one ? kKind1FireSprite : kKind2FireSprite],
                       SpriteAction::Copy);
    fromX = toX = x + (one ? 7 : 9);
    fromY = y + (one ? 10 : 12);
    colour = one ? 1 : 2;
    frequency = one ? 200 : 300;
    counts = kShotCounts;
    miss = Distance(s_.shipX - x - (one ? 1 : 3));
  } else if (kind == 3 || kind == 5) {
    // Slanted: the shot lands somewhere under the target.
    s_.shotBase = kind == 3 ? 7 : 0;
    s_.shotSpread = kind == 3 ? 8 : 23;
    s_.shotOffset = s_.shotBase + RandomInt(0, s_.shotSpread - 1);
    toX = x + s_.shotOffset;
    colour = 2;
    frequency = 450;
    counts = kShotCounts;
    // The ship is hit when the ray's place (shipX + 6.5, between its two
    // lines) lies within shotTolerance of the landing point's middle
    // (targetX + shotOffset + 0.5): the measure of the straight shots, taken
    // at the landing point. In whole pixels: |shipX + 6 - x - shotOffset|.
    miss = Distance(s_.shipX + 6 - x - s_.shotOffset);
  }
  graphics.DrawLine(fromX, fromY, toX, kShotBottom, colour);
  graphics.DrawLine(fromX + 1, fromY, toX + 1, kShotBottom, colour);
  Tone(frequency, 1);
  rt_.Wait(counts);
  graphics.DrawLine(fromX, fromY, toX, kShotBottom, 0);
  graphics.DrawLine(fromX + 1, fromY, toX + 1, kShotBottom, 0);
  if (kind == 1 || kind == 2) {
    graphics.PutSprite(x, y, s_.sprites[kind == 1 ? kKind1Sprite : kKind2Sprite],
                       SpriteAction::Copy);
  }
  return miss < s_.shotTolerance[kind];
}

Stage Game::ShipHit() {
  Screen& screen = rt_.screen();
  Graphics& graphics = rt_.graphics();
  const int px = s_.shipX + 2, py = 166;
  const bool mono = s_.colorSwitch == 1;
  for (int round = 1; round <= 10; ++round) {
    graphics.PlotPoint(px, py, 3);
    graphics.RunDrawMacro(kBlastFigureA);
    Tone(250, 1);
    rt_.Wait(440);
    graphics.PlotPoint(px, py, 3);
    graphics.RunDrawMacro(kBlastWipeA);
    graphics.PlotPoint(px, py, 3);
    if (mono) {
      screen.SetColors(6, 0);
    } else {
      screen.SetColors(1, 0);
    }
    graphics.RunDrawMacro(kBlastFigureB);
    Tone(450, 1);
    rt_.Wait(440);
    graphics.PlotPoint(px, py, 3);
    graphics.RunDrawMacro(kBlastWipeB);
    if (mono) {
      screen.SetColors(7, 0);
    } else {
      screen.SetColors(0, 1);
    }
  }
  screen.SetColors(0, 1);
  graphics.PutSprite(s_.shipX, kShipY, s_.sprites[kShipSprite], SpriteAction::Xor);
  return Stage::LoseShip;
}

Stage Game::LoseShip() {
  Graphics& graphics = rt_.graphics();
  s_.energy = 999;
  s_.rayHeat = 0;
  s_.heatWarned = 0;
  s_.shipsLeft = s_.shipsLeft - 1;
  graphics.DrawLine(301, 147, 301, 20, 0);
  graphics.DrawLine(302, 147, 302, 20, 0);
  DrawReserveRow();
  if (s_.shipsLeft == 0) return Stage::GameOver;
  ShipArrival();
  s_.energy = 999;
  PrintEnergy();
  s_.rayHeat = 0;
  s_.heatWarned = 0;
  // The new ship takes over where the old one was lost.
  return Stage::GamePass;
}

void Game::ShipArrival() {
  // Every piece is placed by exclusive-or, so placing it again removes it.
  Graphics& graphics = rt_.graphics();
  const SpriteArray& ship = s_.sprites[kShipSprite];
  const SpriteArray& pieceA = s_.sprites[kArrivalSpriteA];
  const SpriteArray& pieceB = s_.sprites[kArrivalSpriteB];
  s_.arrivalX = 269;
  graphics.PutSprite(s_.arrivalX - 15, kShipY, ship);
  for (int step = 1; step <= 36; ++step) {
    graphics.PutSprite(s_.arrivalX - 4, 158, pieceA);
    rt_.Wait(400);
    graphics.PutSprite(s_.arrivalX - 15, kShipY, ship);
    graphics.PutSprite(s_.arrivalX - 4, 158, pieceA);
    s_.arrivalX = s_.arrivalX - 3;
    graphics.PutSprite(s_.arrivalX - 15, kShipY, ship);
    graphics.PutSprite(s_.arrivalX - 4, 158, pieceB);
    rt_.Wait(400);
    graphics.PutSprite(s_.arrivalX - 4, 158, pieceB);
  }
  for (SpriteIndex piece : {kArrivalSpriteC, kArrivalSpriteD}) {
    graphics.PutSprite(160, 158, s_.sprites[piece]);
    rt_.Wait(4000);
    graphics.PutSprite(160, 158, s_.sprites[piece]);
  }
  for (int x = 150; x <= 252; x += 2) {
    graphics.PutSprite(x + 4, 158, pieceA);
    rt_.Wait(400);
    graphics.PutSprite(x + 4, 158, pieceA);
    graphics.PutSprite(x + 4, 158, pieceB);
    rt_.Wait(200);
    graphics.PutSprite(x + 4, 158, pieceB);
  }
  graphics.PutSprite(146, kShipY, ship);
  graphics.PutSprite(s_.shipX, kShipY, ship);
}

void Game::DrawReserveRow() {
  Graphics& graphics = rt_.graphics();
  // The reserve ships from x 260 leftwards, blanks in the places to their left.
  for (int i = 1; i <= s_.shipsLeft - 1; ++i) {
    graphics.PutSprite(280 - 20 * i, kReserveY, s_.sprites[kShipSprite], SpriteAction::Copy);
  }
  for (int i = 1; i <= 6 - s_.shipsLeft; ++i) {
    graphics.PutSprite(160 + 20 * i, kReserveY, s_.sprites[kShipBlankSprite], SpriteAction::Copy);
  }
}

bool Game::AwardBonusShip() {
  const int given = s_.bonusShipsAwarded;
  if (given > 2 || s_.score < kBonusScore[given]) return false;
  s_.shipsLeft = s_.shipsLeft + 1;
  DrawReserveRow();
  s_.bonusShipsAwarded = given + 1;
  return true;
}

}  // namespace vextron
