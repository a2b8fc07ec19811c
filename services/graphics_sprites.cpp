// PutSprite: places a packed 2-bit image with one of five pixel actions.
#include <string>

#include "services/costs.h"
#include "services/errors.h"
#include "services/graphics.h"
#include "services/graphics_internal.h"

namespace vextron {
namespace {

// The image's bytes in order: the low byte of each word comes first.
uint8_t SpriteByte(const SpriteArray& sprite, int index) {
  // Items 0 and 1 hold the width in bits and the height, so the image starts at item 2: bytes 0
  // and 1 sit in sprite[2], bytes 2 and 3 in sprite[3]. Going through uint16_t keeps a negative
  // item's sign bits out of the shift.
  const auto word = static_cast<uint16_t>(sprite[2 + index / 2]);
  return static_cast<uint8_t>(index % 2 == 0 ? word : word >> 8);
}

// Calls combine(old, value) for each pixel and stores the result. Nothing is checked here: the
// caller must already know that the image lies on the screen and that the array holds height *
// rowBytes bytes.
template <typename Combine>
void Place(Screen& screen, int x, int y, int width, int height, const SpriteArray& sprite,
           int rowBytes, Combine combine) {
  const int wholeBytes = width / 4;
  const int lastPixels = width % 4;  // in a partly used last byte
  for (int r = 0; r < height; ++r) {
    uint8_t* pixels = screen.PixelRow(y + r) + x;
    // Rows start on a byte, not on a word. At 10 pixels a row takes 3 bytes, so row 1 starts at
    // byte 3, the high half of sprite[3].
    int index = r * rowBytes;
    for (int b = 0; b < wholeBytes; ++b, ++index, pixels += 4) {
      const uint8_t byte = SpriteByte(sprite, index);
      pixels[0] = combine(pixels[0], static_cast<uint8_t>(byte >> 6));
      pixels[1] = combine(pixels[1], static_cast<uint8_t>((byte >> 4) & 3));
      pixels[2] = combine(pixels[2], static_cast<uint8_t>((byte >> 2) & 3));
      pixels[3] = combine(pixels[3], static_cast<uint8_t>(byte & 3));
    }
    // When the width is a multiple of 4, index already points at the next row, or past the image
    // after the last one, so no byte may be read.
    if (lastPixels > 0) {
      const uint8_t byte = SpriteByte(sprite, index);
      for (int c = 0; c < lastPixels; ++c) {
        // The leftmost pixel is in the top two bits: c = 0, 1, 2 shifts by 6, 4, 2.
        pixels[c] = combine(pixels[c], static_cast<uint8_t>((byte >> (6 - 2 * c)) & 3));
      }
    }
  }
}

}  // namespace

// Never returns; PutSprite relies on that to stop at each failed check. Without a namer, or with
// an empty name from it, the message starts "a sprite of ".
void Graphics::FailSprite(const SpriteArray& sprite, const std::string& what) const {
  const std::string name = spriteNamer_ ? spriteNamer_(sprite) : std::string();
  throw RuntimeError(ErrorCode::IllegalFunctionCall,
                     name.empty() ? "a sprite of " + what : name + ": " + what);
}

void Graphics::PutSprite(int x, int y, const SpriteArray& sprite, SpriteAction action) {
  screen_.RequireGraphics();
  graphics_detail::CheckWord(x);
  graphics_detail::CheckWord(y);
  if (sprite.size() < 2) FailSprite(sprite, std::to_string(sprite.size()) + " items has no size");
  const int widthBits = sprite[0];
  const int height = sprite[1];
  // Built only on failure: a sprite is placed on every game pass.
  const auto size = [&] {
    return "width " + std::to_string(widthBits) + ", height " + std::to_string(height);
  };
  // Must come before wordsNeeded, where a negative height would turn into a huge size_t.
  if (widthBits < 0 || height < 0) FailSprite(sprite, size() + " is negative");
  const int width = widthBits / 2;
  const int rowBytes = (widthBits + 7) / 8;
  // Bytes are rounded up to whole words, plus the two header items. 20 bits by 5 rows is 3 * 5 =
  // 15 bytes, so 8 words and 10 items.
  const size_t wordsNeeded = 2 + (static_cast<size_t>(height) * rowBytes + 1) / 2;
  if (sprite.size() < wordsNeeded) {
    FailSprite(sprite, size() + " needs " + std::to_string(wordsNeeded) + " items, the array has " +
                           std::to_string(sprite.size()));
  }
  // There is no clipping: the whole image must fit. This is settled before the first pixel
  // changes, so a refused sprite leaves the screen as it was.
  if (x < 0 || y < 0 || x + width - 1 >= kScreenWidth || y + height - 1 >= kScreenHeight) {
    FailSprite(sprite, size() + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") runs off the screen");
  }

  switch (action) {
    case SpriteAction::Xor:
      Place(screen_, x, y, width, height, sprite, rowBytes,
            [](uint8_t old, uint8_t v) { return static_cast<uint8_t>(old ^ v); });
      break;
    case SpriteAction::Copy:
      Place(screen_, x, y, width, height, sprite, rowBytes, [](uint8_t, uint8_t v) { return v; });
      break;
    case SpriteAction::Inverse:
      // 3 - v flips both bits, swapping 0 with 3 and 1 with 2.
      Place(screen_, x, y, width, height, sprite, rowBytes,
            [](uint8_t, uint8_t v) { return static_cast<uint8_t>(3 - v); });
      break;
    case SpriteAction::Or:
      Place(screen_, x, y, width, height, sprite, rowBytes,
            [](uint8_t old, uint8_t v) { return static_cast<uint8_t>(old | v); });
      break;
    case SpriteAction::And:
      Place(screen_, x, y, width, height, sprite, rowBytes,
            [](uint8_t old, uint8_t v) { return static_cast<uint8_t>(old & v); });
      break;
  }
  // Reached only after a successful draw: the pen goes to the image's upper left corner, and the
  // time charged grows with the area, whatever the action.
  screen_.mutableState().pen = {x, y};
  clock_.Spend(costs::kPutSpriteBase + costs::kPutSpritePerPixel * width * height);
}

}  // namespace vextron
