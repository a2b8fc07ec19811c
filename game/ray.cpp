// The ray: two lines above the ship for a moment, paid for in score, energy
// and heat. The heat shows as the thermometer's column and drains by one each
// pass; too much of it, or no energy left, burns the ray out.
#include <string>

#include "game/game.h"

namespace vextron {
namespace {

constexpr int kColumnBottom = 147;  // the column's foot, just above the bulb
constexpr int kColumnX1 = 301, kColumnX2 = 302;
constexpr int kRayBottom = 166;  // just above the ship
constexpr int kRayTop = 17;
constexpr int kHeatPerShot = 3;
constexpr int kEnergyPerShot = 2;
constexpr int kBurnOutHeat = 125;  // above this the ray burns out
constexpr int kWarningHeat = 84;   // above this the player is warned
constexpr int kWarningReset = 82;  // below this a later warning may come
constexpr int kRayCounts = 500;
constexpr int kWarningCounts = 400;
constexpr int kBurnOutCounts = 10000;

constexpr const char* kOverheatText = "VEX RAY OVERHEATING !";

}  // namespace

void Game::CoolRay() {
  Graphics& graphics = rt_.graphics();
  graphics.DrawLine(kColumnX1, kColumnBottom, kColumnX1, kColumnBottom - s_.rayHeat, 0);
  graphics.DrawLine(kColumnX2, kColumnBottom, kColumnX2, kColumnBottom - s_.rayHeat, 0);
  s_.rayHeat = s_.rayHeat - 1;
  if (s_.rayHeat < 0) s_.rayHeat = 0;
  // A cold ray still shows one pixel in each line at the column's foot.
  graphics.DrawLine(kColumnX1, kColumnBottom, kColumnX1, kColumnBottom - s_.rayHeat, 2);
  graphics.DrawLine(kColumnX2, kColumnBottom, kColumnX2, kColumnBottom - s_.rayHeat, 2);
  if (s_.rayHeat < kWarningReset) s_.heatWarned = 0;
}

Stage Game::FireRay() {
  Graphics& graphics = rt_.graphics();
  s_.fireRequest = 0;
  s_.rayX1 = s_.shipX + 6;
  s_.rayX2 = s_.shipX + 7;
  graphics.DrawLine(s_.rayX1, kRayBottom, s_.rayX1, kRayTop, 3);
  graphics.DrawLine(s_.rayX2, kRayBottom, s_.rayX2, kRayTop, 3);
  Tone(200, 1);
  rt_.Wait(kRayCounts);
  // The score is one of the program's 16-bit numbers: a shot below the
  // lowest one typed at the start is the program's own "Overflow".
  if (s_.score <= -32768) throw RuntimeError(ErrorCode::Overflow, "score");
  s_.score = s_.score - 1;
  PrintScore();
  graphics.DrawLine(s_.rayX1, kRayBottom, s_.rayX1, kRayTop, 0);
  graphics.DrawLine(s_.rayX2, kRayBottom, s_.rayX2, kRayTop, 0);

  s_.rayHeat = s_.rayHeat + kHeatPerShot;
  if (s_.rayHeat > kBurnOutHeat) return RayBurnOut();
  if (s_.rayHeat > kWarningHeat && s_.heatWarned == 0) {
    OverheatWarning();
    s_.heatWarned = 1;
  }
  s_.energy = s_.energy - kEnergyPerShot;
  PrintEnergy();
  // A shot that burns the ray out tests no target.
  if (s_.energy < 0) return RayBurnOut();
  return Stage::Continue;
}

void Game::OverheatWarning() {
  Screen& screen = rt_.screen();
  for (int round = 1; round <= 3; ++round) {
    if (s_.soundOn == 1) {
      for (int j = 1; j <= 50; ++j) Tone(300 + 20 * j, 0.1);
    } else {
      // Without sound the warning has to be seen instead.
      const std::string blanks(std::string_view(kOverheatText).size(), ' ');
      for (int flash = 1; flash <= 5; ++flash) {
        screen.LocateText(10, 12);
        screen.PrintText({kOverheatText});
        rt_.Wait(kWarningCounts);
        screen.LocateText(10, 12);
        screen.PrintText({std::string_view(blanks)});
      }
    }
    rt_.Wait(kWarningCounts);
  }
}

Stage Game::RayBurnOut() {
  // A falling sweep, each tone 500 / f ticks: about 104 ticks in all.
  for (int f = 700; f >= 250; f -= 5) Tone(f, 500.0 / f);
  rt_.Wait(kBurnOutCounts);
  rt_.graphics().PutSprite(s_.shipX, kShipY, s_.sprites[kShipSprite], SpriteAction::Xor);
  return Stage::LoseShip;
}

}  // namespace vextron
