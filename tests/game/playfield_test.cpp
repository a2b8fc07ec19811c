// The playfield after a level start, and the numbers of the status rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/game/game_session.h"

namespace vextron {
namespace {

using testing::GameSession;
using testing::SettingsChoice;

const char* const kGoldenPath = VEXTRON_SOURCE_DIR "/tests/game/golden/playfield_level1.txt";

// The picture as 200 lines of 320 pixel values.
std::string PictureText(const Screen& screen) {
  std::string text;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) text += static_cast<char>('0' + screen.Pixel(x, y));
    text += '\n';
  }
  return text;
}

// For the eye: the same picture in the game's colours, as a PPM beside the golden.
void WritePreview(const Screen& screen, const std::filesystem::path& path) {
  const uint32_t colours[4] = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << kScreenWidth << " " << kScreenHeight << "\n255\n";
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t c = colours[screen.Pixel(x, y)];
      out.put(static_cast<char>(c >> 16)).put(static_cast<char>(c >> 8)).put(static_cast<char>(c));
    }
  }
}

// The sprites placed by the level start, on an empty background.
struct Placed {
  int x, y, sprite;
};
constexpr Placed kPlaced[] = {{60, 100, kKind1Sprite},
                              {120, 100, kKind2Sprite},
                              {5, 10, kKind6Sprite},
                              {240, 179, kShipSprite},
                              {260, 179, kShipSprite}};

// The golden holds what the level start draws itself; the pictures of the
// sprite file are checked where they were placed and then blanked, so new
// pictures need no new golden.
TEST(Playfield, MatchesTheReviewedPictureAfterTheLevelStart) {
  SettingsChoice settings;
  settings.playerName = "ZAPHOD";
  GameSession game(settings);
  game.Load();
  game.StartLevel(0);
  if (std::getenv("VEXTRON_UPDATE_GOLDEN") != nullptr) {
    WritePreview(game.screen(), std::filesystem::temp_directory_path() / "playfield_level1.ppm");
  }
  Screen& screen = game.screen();
  for (const Placed& placed : kPlaced) {
    const SpriteArray& sprite = game.state().sprites[placed.sprite];
    EXPECT_EQ(testing::PixelsUnder(screen, placed.x, placed.y, sprite),
              testing::SpritePixels(sprite))
        << "sprite " << placed.sprite << " at (" << placed.x << ", " << placed.y << ")";
    for (int y = placed.y; y < placed.y + sprite[1]; ++y) {
      for (int x = placed.x; x < placed.x + sprite[0] / 2; ++x) screen.SetPixel(x, y, 0);
    }
  }
  const std::string picture = PictureText(screen);
  if (std::getenv("VEXTRON_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(kGoldenPath).parent_path());
    std::ofstream(kGoldenPath, std::ios::binary) << picture;
  }
  std::ifstream in(kGoldenPath, std::ios::binary);
  ASSERT_TRUE(in) << "no golden picture at " << kGoldenPath;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_TRUE(picture == golden.str()) << "the playfield differs from " << kGoldenPath;
}

TEST(Playfield, StatusRowsAfterTheLevelStart) {
  struct Case {
    std::string name;
    std::string nameField;  // row 25, columns 11..23, between the separators
  };
  const Case cases[] = {
      {"", std::string(13, ' ')},
      {"ABCDEFGHIJKLMN", "  ABCDEFGHI  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsChoice settings;
    settings.playerName = c.name;
    settings.startLevel = 4;
    GameSession game(settings);
    game.Load();
    game.StartLevel(250);
    Screen& screen = game.screen();
    EXPECT_EQ(screen.TextAt(25, 2, 8), "Level 4 ");
    EXPECT_EQ(screen.TextAt(25, 11, 13), c.nameField);
    EXPECT_EQ(screen.TextAt(25, 26, 10), "Energy 999");
    EXPECT_EQ(screen.TextAt(1, 2, 7), "VEXTRON");
    // The typed score counts but is shown only once it changes.
    EXPECT_EQ(screen.TextAt(1, 18, 8), "Score 0 ");
    EXPECT_EQ(game.state().score, 250);
  }
}

TEST(Playfield, NumbersOverwriteTheirOldDigits) {
  GameSession game(SettingsChoice{});
  game.Load();
  game.StartLevel(0);
  GameState& s = game.state();
  Screen& screen = game.screen();
  s.energy = 98;
  game.game.PrintEnergy();
  EXPECT_EQ(screen.TextAt(25, 26, 11), "Energy 98  ");
  s.score = -1;
  game.game.PrintScore();
  EXPECT_EQ(screen.TextAt(1, 18, 9), "Score-1  ");
  // A five-digit high ends in column 39, its blank in column 40.
  s.highScore = 12345;
  game.game.PrintHighScore();
  EXPECT_EQ(screen.TextAt(1, 30, 11), "High 12345 ");
  EXPECT_EQ(screen.TextAt(25, 26, 11), "Energy 98  ");  // nothing scrolled
}

}  // namespace
}  // namespace vextron
