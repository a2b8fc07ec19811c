// PutSprite: the word layout, the five actions, the rectangle rules and
// arrays that do not hold their stated image.
#include "services/costs.h"
#include "services/errors.h"
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

// Words from bytes, low byte of each word first.
SpriteArray Sprite(int widthPixels, int height, std::initializer_list<int> bytes) {
  // The two header words are the width in bits, at 2 bits per pixel, and the height in rows.
  SpriteArray sprite = {static_cast<int16_t>(2 * widthPixels), static_cast<int16_t>(height)};
  int index = 0;
  for (int byte : bytes) {
    // An even index starts a new word with the low byte and an odd one fills its high byte. Bytes
    // E4, 1B, 80 become the words 0x1BE4 and 0x0080; an odd count leaves the last high byte 0.
    if (index % 2 == 0) {
      sprite.push_back(static_cast<int16_t>(byte));
    } else {
      sprite.back() = static_cast<int16_t>(static_cast<uint16_t>(sprite.back()) | byte << 8);
    }
    ++index;
  }
  return sprite;
}

struct LayoutCase {
  const char* what;
  SpriteArray sprite;
  const char* grid;  // x 10..17, y 10..rows
};

// Pixels are read from the high bits of a byte down, and a row takes whole bytes. The word -22332
// is 0xA8C4: its low byte C4 is 11 00 01 00, giving 3, 0, 1 for the first row, and its high byte
// A8 gives 2, 2, 2 for the second. The fourth pair of bits in both bytes is padding.
const LayoutCase kLayouts[] = {
    {"3 x 2 from one word", {6, 2, -22332}, "3.1.....\n222.....\n"},
    // One byte per row: the second row is the high byte of the first word.
    {"3 x 3, odd bytes per row", Sprite(3, 3, {0xE4, 0x1B, 0x80}),
     "321.....\n.12.....\n2.......\n"},
    {"6 x 2, two bytes per row", Sprite(6, 2, {0x1B, 0xF0, 0xC0, 0x30}), ".12333..\n3....3..\n"},
    // Bits beyond the width are ignored: nothing right of the last column.
    {"5 x 1 with set padding bits", Sprite(5, 1, {0xFF, 0xFF}), "33333...\n"},
};

TEST_F(GraphicsTest, SpriteLayout) {
  for (const LayoutCase& c : kLayouts) {
    screen.ClearScreen();
    graphics.PutSprite(10, 10, c.sprite, SpriteAction::Copy);
    const int height = c.sprite[1];
    EXPECT_EQ(Grid(10, 10, 17, 9 + height), c.grid) << c.what;
    // The grid shows eight columns of the sprite's own rows; this loop looks for stray pixels on
    // the rest of the screen.
    for (auto p : Lit()) {
      if (p.first < 10 || p.first > 17 || p.second < 10 || p.second >= 10 + height) {
        ADD_FAILURE() << c.what << ": pixel outside at " << p.first << "," << p.second;
      }
    }
    // A put leaves the pen at the sprite's top-left corner.
    EXPECT_EQ(screen.state().pen.x, 10);
    EXPECT_EQ(screen.state().pen.y, 10);
  }
}

TEST_F(GraphicsTest, SpriteActions) {
  // Over a row of old values 0000111122223333, sprite values 0123 repeated.
  const SpriteArray sprite = Sprite(16, 1, {0x1B, 0x1B, 0x1B, 0x1B});
  struct Case {
    SpriteAction action;
    const char* row;
  };
  // Over old value 1 (columns 4 to 7), Xor turns 0123 into 1032, Or into 1133 and And into 0101.
  // Copy and Inverse ignore the old value, Inverse giving 3 minus the sprite's.
  const Case cases[] = {
      {SpriteAction::Xor, ".1231.3223.1321.\n"},     {SpriteAction::Copy, ".123.123.123.123\n"},
      {SpriteAction::Inverse, "321.321.321.321.\n"}, {SpriteAction::Or, ".123113323233333\n"},
      {SpriteAction::And, ".....1.1..22.123\n"},
  };
  for (const Case& c : cases) {
    // The row is rebuilt for each action, because the previous put has replaced the old values.
    for (int i = 0; i < 16; ++i) screen.SetPixel(20 + i, 30, static_cast<uint8_t>(i / 4));
    // A marker just right of the sprite, which covers x 20 to 35; it must survive the put.
    screen.SetPixel(36, 30, 2);
    graphics.PutSprite(20, 30, sprite, c.action);
    EXPECT_EQ(Grid(20, 30, 35, 30), c.row) << static_cast<int>(c.action);
    EXPECT_EQ(screen.Pixel(36, 30), 2);
  }
}

TEST_F(GraphicsTest, XorTwiceRestoresWhateverWasUnder) {
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) screen.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 4));
  }
  const auto before = screen.Pixels();
  SpriteArray sprite = {48, 14};
  // The image needs 24 pixels by 14 rows, or 84 bytes in 42 words; 50 are pushed and the surplus
  // is ignored. The unsigned product wraps, and its low 16 bits serve as a varied pattern.
  for (int i = 0; i < 7 * 14 / 2 + 1; ++i) sprite.push_back(static_cast<int16_t>(i * 2654435761u));
  // No action is given here while the second put names Xor, so the two cancel only if Xor is the
  // default.
  graphics.PutSprite(5, 9, sprite);
  // Without this check a put that drew nothing would pass the test.
  EXPECT_FALSE(screen.Pixels() == before);
  graphics.PutSprite(5, 9, sprite, SpriteAction::Xor);
  EXPECT_TRUE(screen.Pixels() == before);
}

TEST_F(GraphicsTest, CopyOfZerosClearsItsRectangleOnly) {
  graphics.PaintArea(0, 0, 2);
  // Two header words and 42 words of pixels: 6 bytes a row for 14 rows.
  SpriteArray blank(2 + 42, 0);
  blank[0] = 48;
  blank[1] = 14;
  const int64_t cost = CostOf([&] { graphics.PutSprite(100, 50, blank, SpriteAction::Copy); });
  EXPECT_EQ(Lit().size(), static_cast<size_t>(kScreenWidth * kScreenHeight - 24 * 14));
  EXPECT_EQ(Grid(99, 49, 124, 49), "22222222222222222222222222\n");
  EXPECT_EQ(Grid(99, 50, 124, 50), "2........................2\n");
  EXPECT_EQ(Grid(99, 63, 124, 64), "2........................2\n22222222222222222222222222\n");
  // Pixels of value 0 are charged like others: 24 * 14 = 336 of them.
  EXPECT_EQ(cost, costs::kPutSpriteBase + costs::kPutSpritePerPixel * 24 * 14);
}

TEST_F(GraphicsTest, SpriteMustLieWhollyOnTheScreen) {
  const SpriteArray wide =
      Sprite(24, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  struct Case {
    int x, y;
    bool fits;
  };
  // The sprite is 24 by 2, so x 296 ends exactly at column 319 and y 198 at row 199; one further
  // is refused.
  const Case cases[] = {{296, 0, true},  {297, 0, false}, {0, 198, true},
                        {0, 199, false}, {-1, 0, false},  {0, -1, false}};
  for (const Case& c : cases) {
    screen.ClearScreen();
    bool fitted = true;
    try {
      graphics.PutSprite(c.x, c.y, wide);
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
      fitted = false;
    }
    EXPECT_EQ(fitted, c.fits) << c.x << "," << c.y;
    // Either all 24 * 2 = 48 pixels appear or none: a sprite that does not fit is not clipped.
    EXPECT_EQ(Lit().size(), c.fits ? 48u : 0u) << c.x << "," << c.y;
  }
  graphics.PutSprite(296, 198, wide);  // the far corner is the last pixel
  EXPECT_EQ(screen.Pixel(319, 199), 3);
  // The stated image decides what is needed; extra words are never read.
  EXPECT_THROW(graphics.PutSprite(0, 0, SpriteArray(wide.begin(), wide.end() - 1)), RuntimeError);
  SpriteArray longer = wide;
  // The extra words have all bits set, so reading them as another row would light more than 48
  // pixels.
  longer.insert(longer.end(), {-1, -1, -1});
  screen.ClearScreen();
  graphics.PutSprite(0, 0, longer);
  EXPECT_EQ(Lit().size(), 48u);
}

}  // namespace
}  // namespace vextron
