/*
 * Converts sprites between picture text, one byte per pixel, and the packed words that the
 * graphics draw. Parsing skips leading comments, reads the size line, then demands exactly that
 * many rows of exactly that width. PackSprite and UnpackSprite share one layout: two header words,
 * then rows that each start on a new byte, four pixels to a byte. A change to the layout in one
 * must be made in the other and in SpriteWordsNeeded.
 */
#include "datafiles/sprite_picture.h"

#include <sstream>
#include <stdexcept>

namespace vextron {
namespace {

// The largest image the screen can take.
constexpr int kMaxWidth = 320;
constexpr int kMaxHeight = 200;

[[noreturn]] void Fail(int lineNumber, const std::string& what) {
  throw std::invalid_argument("line " + std::to_string(lineNumber) + ": " + what);
}

// The views point into the caller's text, which must outlive them. A final line end adds no empty
// line, and a carriage return before it is dropped.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Applied only before the size line and after the last row; between them a blank or '#' line is
// taken as a pixel row and fails.
bool Ignorable(std::string_view line) {
  return line.empty() || line.front() == '#' ||
         line.find_first_not_of(" \t") == std::string_view::npos;
}

// Rounds up to whole bytes: 5 pixels are 10 bits, so 2 bytes.
int RowBytes(int width) { return (2 * width + 7) / 8; }

}  // namespace

// An odd byte count still takes a full last word: 3 x 3 pixels are 3 bytes, giving 2 + 2 = 4
// words.
int SpriteWordsNeeded(int width, int height) { return 2 + (height * RowBytes(width) + 1) / 2; }

SpritePicture ParseSpritePicture(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  size_t at = 0;
  while (at < lines.size() && Ignorable(lines[at])) ++at;
  if (at == lines.size()) throw std::invalid_argument("no \"width W height H\" line");

  SpritePicture picture;
  {
    std::istringstream header{std::string(lines[at])};
    std::string widthWord, heightWord, rest;
    // The last read must fail: anything after the height makes the line invalid.
    if (!(header >> widthWord >> picture.width >> heightWord >> picture.height) ||
        widthWord != "width" || heightWord != "height" || (header >> rest)) {
      Fail(static_cast<int>(at + 1), "expected \"width W height H\"");
    }
    // Checked before the size is used to reserve memory; the limits also keep the doubled width,
    // at most 640, within a 16-bit word.
    if (picture.width < 1 || picture.width > kMaxWidth || picture.height < 1 ||
        picture.height > kMaxHeight) {
      Fail(static_cast<int>(at + 1), "size outside 1..320 x 1..200");
    }
  }
  ++at;

  picture.pixels.reserve(static_cast<size_t>(picture.width * picture.height));
  for (int row = 0; row < picture.height; ++row, ++at) {
    const int lineNumber = static_cast<int>(at + 1);
    if (at == lines.size()) Fail(lineNumber, "the picture has fewer rows than its height");
    const std::string_view line = lines[at];
    // Rows are not trimmed, so a trailing blank counts as a pixel and fails here.
    if (static_cast<int>(line.size()) != picture.width) {
      Fail(lineNumber, "a row of " + std::to_string(line.size()) + " pixels, not " +
                           std::to_string(picture.width));
    }
    for (const char c : line) {
      if (c == '.') {
        picture.pixels.push_back(0);
      } else if (c >= '0' && c <= '3') {
        picture.pixels.push_back(static_cast<uint8_t>(c - '0'));
      } else {
        Fail(lineNumber, std::string("pixel '") + c + "' is not '.' or 0..3");
      }
    }
  }
  for (; at < lines.size(); ++at) {
    if (!Ignorable(lines[at])) Fail(static_cast<int>(at + 1), "text after the picture's rows");
  }
  return picture;
}

SpriteArray PackSprite(const SpritePicture& picture) {
  const int rowBytes = RowBytes(picture.width);
  // The extra zero byte lets the last word read a high byte when the image has an odd number of
  // bytes.
  std::vector<uint8_t> bytes(static_cast<size_t>(rowBytes * picture.height + 1), 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const size_t index = static_cast<size_t>(y * rowBytes + x / 4);
      // Pixel x = 5 lands in the row's byte 1, shifted left by 4; a value of 3 there sets 0x30.
      bytes[index] |= static_cast<uint8_t>((picture.At(x, y) & 3) << (6 - 2 * (x % 4)));
    }
  }
  SpriteArray words(static_cast<size_t>(SpriteWordsNeeded(picture.width, picture.height)));
  words[0] = static_cast<int16_t>(2 * picture.width);
  words[1] = static_cast<int16_t>(picture.height);
  for (size_t w = 2; w < words.size(); ++w) {
    const size_t low = 2 * (w - 2);
    // Bytes 0x1B and 0xE4 become the word 0xE41B.
    words[w] = static_cast<int16_t>(static_cast<uint16_t>(bytes[low] | bytes[low + 1] << 8));
  }
  return words;
}

SpritePicture UnpackSprite(const SpriteArray& sprite) {
  // The two header words must exist before they are read, and a negative size would break the
  // arithmetic below.
  if (sprite.size() < 2 || sprite[0] < 0 || sprite[1] < 0) {
    throw std::invalid_argument("not a sprite array");
  }
  SpritePicture picture;
  picture.width = sprite[0] / 2;
  picture.height = sprite[1];
  // Rows take whole bytes of the width in bits, as PutSprite reads them.
  const int rowBytes = (sprite[0] + 7) / 8;
  // Checked before any pixel is read, so the loops stay inside the array; extra words at its end
  // are accepted.
  if (static_cast<int>(sprite.size()) < 2 + (picture.height * rowBytes + 1) / 2) {
    throw std::invalid_argument("the array is shorter than its image");
  }
  picture.pixels.reserve(static_cast<size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int index = y * rowBytes + x / 4;
      // Two bytes share a word after the header: byte 3 is the high half of element 3.
      const auto word = static_cast<uint16_t>(sprite[static_cast<size_t>(2 + index / 2)]);
      const auto byte = static_cast<uint8_t>(index % 2 == 0 ? word : word >> 8);
      picture.pixels.push_back(static_cast<uint8_t>(byte >> (6 - 2 * (x % 4)) & 3));
    }
  }
  return picture;
}

}  // namespace vextron
