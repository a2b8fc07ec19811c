// The pictures shipped in the built sprite file, against what the game and
// the front end do with them: where they are placed, what erases them, where
// the ray, the shots and the explosions meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "datafiles/sprite_file.h"
#include "datafiles/sprite_picture.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

struct Rect {
  int left, top, right, bottom;  // inclusive
};
constexpr Rect kScreen = {0, 0, 319, 199};
constexpr Rect kPlayfield = {3, 10, 291, 176};
constexpr Rect kReserveRow = {3, 179, 291, 189};
constexpr Rect kTitleFrame = {4, 104, 315, 195};  // inside the title's inner frame

class ShippedPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TempWorkDir dir;
    HeadlessSession session;
    SpriteSet sprites;
    LoadSpriteFile(session.runtime->files(), sprites);
    for (int a = 1; a <= kSpriteArrayCount; ++a) pictures_[a] = UnpackSprite(sprites[a]);
  }
  static const SpritePicture& P(int array) { return pictures_[array]; }

  // The columns and rows holding the figure (its non-zero pixels).
  static Rect Figure(const SpritePicture& p) {
    Rect r = {p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (p.At(x, y) == 0) continue;
        r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
      }
    }
    return r;
  }
  static bool ColumnHasFigure(const SpritePicture& p, int x) {
    for (int y = 0; y < p.height; ++y) {
      if (p.At(x, y) != 0) return true;
    }
    return false;
  }

  static std::array<SpritePicture, kSpriteArrayCount + 1> pictures_;
};
std::array<SpritePicture, kSpriteArrayCount + 1> ShippedPictures::pictures_;

TEST(ShippedSpriteFile, HoldsOneItemOnEachLineEndingInCarriageReturnLineFeed) {
  TempWorkDir dir;
  const std::string text = dir.ReadFile(kSpriteFileName);
  int lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) {
    const size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "item " << lines << " has no line end";
    const std::string item = text.substr(at, end - at);
    ASSERT_EQ(item.find_first_not_of("-0123456789"), std::string::npos) << item;
    ASSERT_EQ(std::to_string(std::stoi(item)), item);
    at = end + 2;
  }
  EXPECT_EQ(lines, 1688);
}

TEST_F(ShippedPictures, FitTheirArrays) {
  for (int a = 1; a <= kSpriteArrayCount; ++a) {
    EXPECT_LE(SpriteWordsNeeded(P(a).width, P(a).height), kSpriteArrayItems[a - 1])
        << kSpriteArrayNames[a - 1];
  }
}

TEST_F(ShippedPictures, BlanksAreAllBackgroundAndCoverWhatTheyErase) {
  struct Cover {
    int blank;
    std::initializer_list<int> covered;
  };
  const Cover covers[] = {
      {kBlankSmallSprite, {kKind1Sprite, kKind1FireSprite}},
      {kBlankMediumSprite, {kKind2Sprite, kKind2FireSprite, kKind6Sprite, kKind7Sprite}},
      {kBlankLargeSprite, {kKind3Sprite, kKind4Sprite, kKind5Sprite, kKind6Sprite, kKind7Sprite}},
      {kShipBlankSprite, {kShipSprite}},
  };
  for (const Cover& cover : covers) {
    const SpritePicture& blank = P(cover.blank);
    SCOPED_TRACE(kSpriteArrayNames[cover.blank - 1]);
    EXPECT_EQ(std::count(blank.pixels.begin(), blank.pixels.end(), 0), blank.width * blank.height);
    for (const int a : cover.covered) {
      EXPECT_GE(blank.width, P(a).width) << kSpriteArrayNames[a - 1];
      EXPECT_GE(blank.height, P(a).height) << kSpriteArrayNames[a - 1];
    }
  }
  // The ship's blank erases exactly the ship, and each firing variant is
  // replaced by its kind's picture in the same rectangle.
  EXPECT_EQ(P(kShipBlankSprite).width, P(kShipSprite).width);
  EXPECT_EQ(P(kShipBlankSprite).height, P(kShipSprite).height);
  for (const auto& [fire, plain] :
       {std::pair{kKind1FireSprite, kKind1Sprite}, std::pair{kKind2FireSprite, kKind2Sprite}}) {
    EXPECT_EQ(P(fire).width, P(plain).width);
    EXPECT_EQ(P(fire).height, P(plain).height);
  }
  for (int a = kKind1Sprite; a <= kBonusSpriteB; ++a) {
    if (a == kShipBlankSprite) continue;
    EXPECT_LT(std::count(P(a).pixels.begin(), P(a).pixels.end(), 0), P(a).width * P(a).height)
        << kSpriteArrayNames[a - 1] << " shows nothing";
  }
}

// The farthest places each picture is put, and the region it must stay in
// there: on the screen always, and where play or the title looks right.
TEST_F(ShippedPictures, StayInsideTheirRegionsAtEveryPlacement) {
  struct Placement {
    int array, x, y;
    Rect region;
  };
  const Placement placements[] = {
      // targets at their farthest right and lowest, after a step past a bound
      {kKind1Sprite, 273, 146, kPlayfield},
      {kKind1FireSprite, 273, 146, kPlayfield},
      {kBlankSmallSprite, 273, 146, kPlayfield},
      {kKind2Sprite, 265, 139, kPlayfield},
      {kKind2FireSprite, 265, 139, kPlayfield},
      {kBlankMediumSprite, 265, 139, kPlayfield},
      {kKind3Sprite, 265, 139, kPlayfield},
      {kKind4Sprite, 265, 139, kPlayfield},
      {kKind5Sprite, 265, 139, kPlayfield},
      {kBlankLargeSprite, 265, 139, kPlayfield},
      {kKind6Sprite, 268, 10, kPlayfield},
      {kBlankLargeSprite, 268, 10, kPlayfield},  // kind 6 taken by the bullseye
      {kKind7Sprite, 265, 139, kPlayfield},
      {kKind7Sprite, 257, 112, kPlayfield},       // the raider's last place
      {kBlankLargeSprite, 260, 113, kPlayfield},  // the raider's run ends
      {kBlankLargeSprite, 10, 113, kPlayfield},
      // the ship, the reserve row, the arrival and the bonus animation
      {kShipSprite, 276, 167, kPlayfield},
      {kShipBlankSprite, 276, 167, kPlayfield},
      {kShipSprite, 260, 179, kReserveRow},
      {kShipBlankSprite, 260, 179, kReserveRow},
      {kArrivalSpriteA, 265, 158, kPlayfield},
      {kArrivalSpriteB, 265, 158, kPlayfield},
      {kArrivalSpriteC, 160, 158, kPlayfield},
      {kArrivalSpriteD, 160, 158, kPlayfield},
      {kBonusSpriteA, 268, 16, kPlayfield},
      {kBonusSpriteA, 266, 145, kPlayfield},
      {kBonusSpriteB, 267, 38, kPlayfield},
      {kBonusSpriteB, 265, 167, kPlayfield},
      // the title screen
      {kBlankSmallSprite, 4, 149, kTitleFrame},
      {kBlankSmallSprite, 93, 149, kTitleFrame},
      {kKind1Sprite, 94, 150, kTitleFrame},
      {kKind1FireSprite, 94, 150, kTitleFrame},
      {kKind4Sprite, 6, 105, kTitleFrame},
      {kBlankMediumSprite, 293, 149, kTitleFrame},
      {kKind2Sprite, 294, 150, kTitleFrame},
      {kBlankMediumSprite, 201, 149, kTitleFrame},
      {kKind2FireSprite, 202, 150, kTitleFrame},
      {kKind3Sprite, 291, 105, kTitleFrame},
      {kBlankMediumSprite, 144, 104, kTitleFrame},
      {kKind6Sprite, 145, 151, kTitleFrame},
      {kKind5Sprite, 4, 171, kTitleFrame},
      {kKind7Sprite, 291, 175, kTitleFrame},
  };
  for (const Placement& at : placements) {
    const SpritePicture& p = P(at.array);
    SCOPED_TRACE(::testing::Message()
                 << kSpriteArrayNames[at.array - 1] << " at (" << at.x << ", " << at.y << ")");
    EXPECT_LE(at.x + p.width - 1, kScreen.right);
    EXPECT_LE(at.y + p.height - 1, kScreen.bottom);
    EXPECT_GE(at.x, at.region.left);
    EXPECT_GE(at.y, at.region.top);
    EXPECT_LE(at.x + p.width - 1, at.region.right);
    EXPECT_LE(at.y + p.height - 1, at.region.bottom);
  }
}

// Where the rules aim at each kind: the ray hits best through two columns,
// shots leave from the muzzle, explosions centre on the blast point.
struct Aim {
  int kind, array, fireArray;
  int step;              // largest move per pass: the background margin needed
  int rayColumn;         // left of the two ray columns at the best hit
  int centreDX;          // the middle the kind is drawn about
  int muzzleX, muzzleY;  // left of the two shot lines where they leave
  int blastDY;           // -1: the kind does not explode
};
constexpr Aim kAims[] = {
    {1, kKind1Sprite, kKind1FireSprite, 2, 7, 7, 7, 10, 6},
    {2, kKind2Sprite, kKind2FireSprite, 3, 10, 10, 9, 12, 9},
    {3, kKind3Sprite, 0, 4, 11, 11, 11, 18, 10},
    {4, kKind4Sprite, 0, 4, 10, 10, 10, 20, 11},
    {5, kKind5Sprite, 0, 3, 11, 11, 11, 17, 10},
    {6, kKind6Sprite, 0, 2, 9, 10, 10, 9, -1},
    {7, kKind7Sprite, 0, 3, 10, 11, 11, 13, -1},
};

TEST_F(ShippedPictures, TargetsCarryABackgroundMarginOfTheirLargestStep) {
  for (const Aim& aim : kAims) {
    const SpritePicture& p = P(aim.array);
    const Rect f = Figure(p);
    SCOPED_TRACE(kSpriteArrayNames[aim.array - 1]);
    EXPECT_GE(f.left, aim.step);
    EXPECT_GE(f.top, aim.step);
    EXPECT_LE(f.right, p.width - 1 - aim.step);
    EXPECT_LE(f.bottom, p.height - 1 - aim.step);
  }
}

TEST_F(ShippedPictures, TheRayTheShotsAndTheBlastsMeetTheFigures) {
  for (const Aim& aim : kAims) {
    const SpritePicture& p = P(aim.array);
    SCOPED_TRACE(kSpriteArrayNames[aim.array - 1]);
    EXPECT_TRUE(ColumnHasFigure(p, aim.rayColumn));
    EXPECT_TRUE(ColumnHasFigure(p, aim.rayColumn + 1));
    // Drawn about its middle: centreDX + 0.5, give or take a pixel.
    const Rect f = Figure(p);
    EXPECT_LE(std::abs(f.left + f.right - (2 * aim.centreDX + 1)), 2);
    // The shot lines start on the figure's lowest pixels or right under
    // them, so erasing the lines cuts nothing but the muzzle.
    for (const int a : {aim.array, aim.fireArray}) {
      if (a == 0) continue;
      for (const int x : {aim.muzzleX, aim.muzzleX + 1}) {
        EXPECT_TRUE(P(a).At(x, aim.muzzleY) != 0 || P(a).At(x, aim.muzzleY - 1) != 0)
            << kSpriteArrayNames[a - 1] << " shot column " << x;
        for (int y = aim.muzzleY + 1; y < P(a).height; ++y) {
          EXPECT_EQ(P(a).At(x, y), 0) << kSpriteArrayNames[a - 1] << " at " << x << ", " << y;
        }
      }
    }
    if (aim.blastDY >= 0) {
      EXPECT_NE(p.At(aim.centreDX, aim.blastDY), 0) << "blast centre";
    }
  }
}

TEST_F(ShippedPictures, FiringVariantsFlashAtTheMuzzle) {
  for (const Aim& aim : kAims) {
    if (aim.fireArray == 0) continue;
    const SpritePicture& plain = P(aim.array);
    const SpritePicture& fire = P(aim.fireArray);
    SCOPED_TRACE(kSpriteArrayNames[aim.fireArray - 1]);
    int plainBelow = 0, fireBelow = 0;
    for (int y = aim.muzzleY; y < plain.height; ++y) {
      for (int x = 0; x < plain.width; ++x) {
        plainBelow += plain.At(x, y) != 0;
        fireBelow += fire.At(x, y) != 0;
      }
    }
    EXPECT_GE(fireBelow, plainBelow + 6) << "no flash below the muzzle";
  }
}

// The title draws shot lines over its movers and erases them in the
// background colour before it takes the movers off with the exclusive-or
// action: a figure pixel under a line would stay behind as a stray dot.
TEST_F(ShippedPictures, TitleShotsCrossNoFigurePixels) {
  struct TitleShot {
    int array;
    int columns[2];  // of the sprite, from x of the lines minus x of the sprite
    int fromRow;
  };
  const TitleShot shots[] = {
      {kKind1FireSprite, {101 - 94, 102 - 94}, 160 - 150},
      {kKind2FireSprite, {211 - 202, 212 - 202}, 165 - 150},
      {kKind6Sprite, {154 - 145, 156 - 145}, 160 - 151},
  };
  for (const TitleShot& shot : shots) {
    const SpritePicture& p = P(shot.array);
    for (const int x : shot.columns) {
      for (int y = shot.fromRow; y < p.height; ++y) {
        EXPECT_EQ(p.At(x, y), 0) << kSpriteArrayNames[shot.array - 1] << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(ShippedPictures, TheShipsGunIsInColumnsSixAndSeven) {
  const SpritePicture& ship = P(kShipSprite);
  const Rect f = Figure(ship);
  EXPECT_EQ(f.top, 0);
  for (int x = 0; x < ship.width; ++x) {
    EXPECT_EQ(ship.At(x, 0) != 0, x == 6 || x == 7) << "column " << x;
  }
}

// The carrier is put beside the ship with the exclusive-or action: overlapping
// pixels would change colour, so it stays clear of the ship where it docks.
TEST_F(ShippedPictures, TheCarrierDocksBesideTheShipWithoutCoveringIt) {
  const SpritePicture& ship = P(kShipSprite);
  const std::pair<int, int> pieces[] = {
      {kArrivalSpriteA, 11}, {kArrivalSpriteB, 11}, {kArrivalSpriteC, 14}, {kArrivalSpriteD, 14}};
  for (const auto& [array, dx] : pieces) {
    const SpritePicture& piece = P(array);
    SCOPED_TRACE(kSpriteArrayNames[array - 1]);
    for (int y = 0; y < ship.height; ++y) {
      for (int x = 0; x < ship.width; ++x) {
        const int px = x - dx, py = y + 9;  // the piece lies 9 rows above the ship
        if (px < 0 || px >= piece.width || py >= piece.height) continue;
        EXPECT_FALSE(ship.At(x, y) != 0 && piece.At(px, py) != 0) << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace vextron
