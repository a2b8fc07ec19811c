// The sprite data file "VEXTRON.DAT": twenty sprite arrays, 1688 integers.
#pragma once

#include <array>

#include "services/files.h"
#include "services/graphics.h"

namespace vextron {

constexpr int kSpriteArrayCount = 20;
// Items of each array, in file order.
constexpr std::array<int, kSpriteArrayCount> kSpriteArrayItems = {
    131, 90, 143, 65, 65, 100, 100, 131, 143, 131, 60, 89, 41, 41, 53, 53, 53, 53, 45, 101};
constexpr const char* kSpriteFileName = "VEXTRON.DAT";
// Names of the arrays, in file order.
constexpr std::array<const char*, kSpriteArrayCount> kSpriteArrayNames = {
    "blankMediumSprite", "blankSmallSprite", "blankLargeSprite", "kind1Sprite",
    "kind1FireSprite",   "kind2Sprite",      "kind2FireSprite",  "kind3Sprite",
    "kind4Sprite",       "kind5Sprite",      "kind6Sprite",      "kind7Sprite",
    "shipSprite",        "shipBlankSprite",  "arrivalSpriteA",   "arrivalSpriteB",
    "arrivalSpriteC",    "arrivalSpriteD",   "bonusSpriteA",     "bonusSpriteB"};

// Array numbers as the file holds them (1-based, like the file's table).
// clang-format off
enum SpriteIndex {
  kBlankMediumSprite = 1, kBlankSmallSprite, kBlankLargeSprite,
  kKind1Sprite, kKind1FireSprite, kKind2Sprite, kKind2FireSprite,
  kKind3Sprite, kKind4Sprite, kKind5Sprite, kKind6Sprite, kKind7Sprite,
  kShipSprite, kShipBlankSprite,
  kArrivalSpriteA, kArrivalSpriteB, kArrivalSpriteC, kArrivalSpriteD,
  kBonusSpriteA, kBonusSpriteB,
};
// clang-format on

// Element 0 unused, so sprites[kShipSprite] reads as the table does.
using SpriteSet = std::array<SpriteArray, kSpriteArrayCount + 1>;

// Opens "VEXTRON.DAT" as file 1, reads every array item by item, closes it.
void LoadSpriteFile(FileTable& files, SpriteSet& sprites);

// Lets the error report of a sprite that cannot be placed name its array and
// the items of its size in the file. The set must outlive the graphics.
void NameSpritesInErrors(Graphics& graphics, const SpriteSet& sprites);

}  // namespace vextron
