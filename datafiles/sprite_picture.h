// A sprite as a picture: width x height pixel values 0..3. The shipped
// pictures are kept as text (data/sprites/*.txt, described in the README
// there) and packed into the sprite file's words at build time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/graphics.h"

namespace vextron {

struct SpritePicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, width * height values 0..3

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Words a packed image of this size needs: 2 + ceil(height x row bytes / 2).
int SpriteWordsNeeded(int width, int height);

// Parses the text form; throws std::invalid_argument naming the line at fault.
SpritePicture ParseSpritePicture(std::string_view text);

// The packed words of the image: width in bits, height, rows of 2-bit pixels
// with the leftmost pixel in the top bits, low byte of a word first.
SpriteArray PackSprite(const SpritePicture& picture);

// The image that a packed array shows; throws std::invalid_argument when the
// array is too short for the size it gives.
SpritePicture UnpackSprite(const SpriteArray& sprite);

}  // namespace vextron
