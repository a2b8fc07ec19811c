// The ray's hit test after a shot, and what a hit brings: an explosion and
// the kill's points for kinds 1 to 4, and for kinds 5, 6, 7 and the raider a
// reward for precision, with its pop-ups, flashes and tunes.
#include "game/game.h"

namespace vextron {
namespace {

// Where the ray must pass, relative to the target's x, for a square hit.
constexpr int kRayOffset[8] = {0, 1, 4, 5, 4, 5, 3, 3};

constexpr int kBullseyeKind5 = 150;
constexpr int kNearHitPoints = 50;
constexpr int kRingCounts = 300;
constexpr int kToneStepCounts = 440;
constexpr int kPopUpRow = 1, kPopUpColumn = 12;

constexpr const char* kBonusTune = "L8MST200O2GF+GO3CP8O2G16E4P4EE-EGP8EC4P4EDCDP8DD4P4FEDGP8EC2";

int Distance(int a) { return a < 0 ? -a : a; }

}  // namespace

int Game::RayDistance(int kind) const {
  return Distance(s_.shipX - s_.targetX[kind] - kRayOffset[kind]);
}

void Game::TestRayHits() {
  for (int k = 1; k <= 4; ++k) {
    if (s_.targetActive[k] == 1 && RayDistance(k) < s_.rayTolerance[k]) {
      s_.hitKind = k;
      DestroyTarget();
      return;
    }
  }
  if (s_.targetActive[5] == 1 && RayDistance(5) < s_.rayTolerance[5]) {
    s_.hitKind = 5;
    // Only a shot through its very middle brings kind 5 down.
    if (RayDistance(5) == 0) {
      s_.score = s_.score + kBullseyeKind5;
      PrintScore();
      BlowUpTarget();
    } else {
      FlashFifty();
    }
    return;
  }
  // The raider flies on kind 7's record, so it is measured as kind 7.
  const bool present[] = {s_.targetActive[6] == 1, s_.targetActive[7] == 1, s_.raiderActive == 1};
  const int kinds[] = {6, 7, 7};
  for (int i = 0; i < 3; ++i) {
    const int k = kinds[i];
    if (!present[i] || RayDistance(k) >= s_.rayTolerance[k]) continue;
    s_.hitKind = k;
    // The window is centred on the ray offset, the precision on aimDX: for
    // kind 7 the two differ by one.
    const int e = s_.shipX - s_.targetX[k] - s_.aimDX[k];
    if (e == 0) {
      BullseyeBonus();
    } else if (Distance(e) == 1) {
      NearMissBonus();
    } else {
      FlashFifty();
    }
    return;
  }
}

void Game::DestroyTarget() {
  s_.score = s_.score + s_.killPoints[s_.hitKind];
  PrintScore();
  BlowUpTarget();
}

void Game::BlowUpTarget() {
  Graphics& graphics = rt_.graphics();
  const int k = s_.hitKind;
  const int x = s_.targetX[k] + s_.centreDX[k];
  const int y = s_.targetY[k] + s_.blastDY[k];
  // The rings stay, so a filled disc grows, then shrinks away ring by ring.
  for (int r = 1; r <= s_.blastRadius[k]; ++r) {
    graphics.DrawCircle(x, y, r, s_.blastColour[k]);
    Tone(r + 50, 1);
    rt_.Wait(kRingCounts);
  }
  for (int r = 1; r <= s_.blastRadius[k]; ++r) graphics.DrawCircle(x, y, r, 0);
  const SpriteIndex blank = k == 1   ? kBlankSmallSprite
                            : k == 2 ? kBlankMediumSprite
                                     : kBlankLargeSprite;
  graphics.PutSprite(s_.targetX[k], s_.targetY[k], s_.sprites[blank], SpriteAction::Copy);
  TakeOffHitTarget();
}

void Game::TakeOffHitTarget() {
  const int k = s_.hitKind;
  s_.targetActive[k] = 0;
  s_.spawnCountdown[k] = 5 + RandomInt(0, s_.respawnRange[k] - 1);
}

void Game::FlashFifty() {
  Screen& screen = rt_.screen();
  s_.score = s_.score + kNearHitPoints;
  PrintScore();
  for (int flash = 1; flash <= 5; ++flash) {
    Tone(400, 1);
    rt_.Wait(800);
    screen.LocateText(kPopUpRow, kPopUpColumn);
    screen.PrintText({"50"});
    rt_.Wait(200);
    screen.LocateText(kPopUpRow, kPopUpColumn);
    screen.PrintText({"  "});
    rt_.Wait(40);
  }
}

void Game::NearMissBonus() {
  Screen& screen = rt_.screen();
  if (s_.hitKind == 6) {
    s_.score = s_.score + 200;
    s_.bonusText = "200";
  } else {
    s_.score = s_.score + 300;
    s_.bonusText = "300";
  }
  PrintScore();
  for (int flash = 1; flash <= 10; ++flash) {
    screen.LocateText(kPopUpRow, kPopUpColumn);
    screen.PrintText({std::string_view(s_.bonusText)});
    Tone(400, 1);
    rt_.Wait(540);
    Tone(600, 1);
    rt_.Wait(600);
    screen.LocateText(kPopUpRow, kPopUpColumn);
    screen.PrintText({"   "});
    rt_.Wait(40);
  }
}

void Game::BullseyeBonus() {
  Screen& screen = rt_.screen();
  Graphics& graphics = rt_.graphics();
  const SpriteArray& spriteA = s_.sprites[kBonusSpriteA];
  const SpriteArray& spriteB = s_.sprites[kBonusSpriteB];
  if (s_.hitKind == 6) {
    s_.score = s_.score + 500;
    s_.bonusText = "500";
    s_.bonusShift = 1;
  } else {
    s_.score = s_.score + 600;
    s_.bonusText = "600";
    s_.bonusShift = 2;
  }
  PrintScore();
  const int x = s_.targetX[s_.hitKind];
  const int y = s_.targetY[s_.hitKind];
  // Each series of rising tones; without sound one pause stands for the series.
  auto toneSeries = [&](int count, int step, int base) {
    if (s_.soundOn != 1) {
      rt_.Wait(kToneStepCounts);
      return;
    }
    for (int i = 1; i <= count; ++i) {
      Tone(step * i + base, 1);
      rt_.Wait(kToneStepCounts);
    }
  };

  graphics.PutSprite(x + s_.bonusShift - 1, y + 6, spriteA);
  toneSeries(4, 18, 55);
  graphics.PutSprite(x + s_.bonusShift - 2, y + 12, spriteB);
  // A black-and-white monitor flashes with a grey background instead.
  if (s_.colorSwitch == 1) {
    screen.SetColors(5, 0);
  } else {
    screen.SetColors(0, 1);
  }
  toneSeries(3, 10, 55);
  graphics.PutSprite(x + s_.bonusShift - 1, y + 6, spriteA);
  graphics.PutSprite(x + s_.bonusShift - 2, y + 12, spriteB);
  graphics.PutSprite(x, y, s_.sprites[kBlankLargeSprite], SpriteAction::Copy);
  screen.SetColors(0, 1);

  graphics.PutSprite(x + s_.bonusShift - 2, y + 15, spriteB);
  toneSeries(2, 12, 65);
  graphics.PutSprite(x + s_.bonusShift - 2, y + 15, spriteB);
  graphics.PutSprite(x + s_.bonusShift - 2, y + 28, spriteB);
  Tone(90, 1);
  rt_.Wait(kToneStepCounts);
  graphics.PutSprite(x + s_.bonusShift - 2, y + 28, spriteB);

  TakeOffHitTarget();
  screen.LocateText(kPopUpRow, kPopUpColumn);
  screen.PrintText({std::string_view(s_.bonusText)});
  if (s_.soundOn == 1) rt_.speaker().PlayTune(kBonusTune);
  screen.LocateText(kPopUpRow, kPopUpColumn);
  screen.PrintText({"   "});
  // Only a bullseye on the raider itself ends its run early.
  if (s_.hitKind == 7 && s_.raiderActive == 1) {
    s_.raiderActive = 0;
    s_.raiderStarted = 0;
    StartRaiderCountdown();
  }
}

}  // namespace vextron
