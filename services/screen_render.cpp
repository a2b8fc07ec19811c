// What the adapter sends to the monitor: the picture before scaling, in
// 0xRRGGBB, with its border colour and the displacement set by the CRT
// controller's horizontal sync position.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "services/screen.h"

namespace vextron {
namespace {

// The adapter's sixteen colours. Colour 6 is not dark yellow: the monitor
// halves its green, which gives the adapter's brown.
constexpr std::array<uint32_t, 16> kAdapterColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The colour numbers of pixel values 1..3 for palette 0/1, normal/bright.
constexpr int kPaletteColours[2][2][3] = {
    {{2, 4, 6}, {10, 12, 14}},
    {{3, 5, 7}, {11, 13, 15}},
};

// Weights the three channels in thousandths that add up to 1000; the added 500 turns the
// division's truncation into rounding. Brown 0xAA5500 gives (50830 + 49895 + 0 + 500) / 1000 =
// 101, so 0x656565.
constexpr uint32_t Grey(uint32_t colour) {
  const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
  // Perceived brightness, rounded; white stays 255 and black 0.
  const uint32_t level = (299 * r + 587 * g + 114 * b + 500) / 1000;
  return level << 16 | level << 8 | level;
}

uint32_t Shown(int number, bool grey) { return grey ? AdapterGrey(number) : AdapterColour(number); }

}  // namespace

// The mask keeps the index within the table for any number: 17 gives colour 1.
uint32_t AdapterColour(int number) { return kAdapterColours[static_cast<size_t>(number & 15)]; }

uint32_t AdapterGrey(int number) { return Grey(AdapterColour(number)); }

// Looks up four pixels at a time in colourQuads_, which RenderFrame must have filled for the
// current colours first.
void Screen::ColourRow(const uint8_t* values, uint32_t* out) const {
  static_assert(kScreenWidth % 4 == 0);
  for (int x = 0; x < kScreenWidth; x += 4, values += 4, out += 4) {
    size_t four;
    if constexpr (std::endian::native == std::endian::little) {
      uint32_t word;
      std::memcpy(&word, values, sizeof word);
      // The leftmost pixel is the word's lowest byte and goes to the index's lowest two bits.
      // Pixels 1, 2, 3, 0 load as 0x00030201 and pack to 1 + 8 + 48 = 57.
      four = (word & 3) | (word >> 6 & 0xC) | (word >> 12 & 0x30) | (word >> 18 & 0xC0);
    } else {
      four = static_cast<size_t>((values[0] & 3) | (values[1] & 3) << 2 | (values[2] & 3) << 4 |
                                 (values[3] & 3) << 6);
    }
    std::memcpy(out, colourQuads_[four].data(), sizeof colourQuads_[four]);
  }
}

void Screen::RenderFrame(Frame& frame) {
  if (InGraphics()) {
    const bool grey = state_.colorSwitch != 0;
    const uint32_t background = Shown(state_.background, grey);
    const int* colours = kPaletteColours[state_.palette & 1][state_.bright ? 1 : 0];
    const std::array<uint32_t, 4> lookup = {background, Shown(colours[0], grey),
                                            Shown(colours[1], grey), Shown(colours[2], grey)};
    // Compares the resulting colours, not the settings, so a setting that changes no shown colour
    // forces no redraw.
    const bool newColours = lookup != renderedColours_;
    if (newColours) {
      renderedColours_ = lookup;
      // Four pixel values at a time: the table holds every combination.
      for (size_t four = 0; four < colourQuads_.size(); ++four) {
        // Undoes ColourRow's packing: entry 57 holds lookup[1], lookup[2], lookup[3], lookup[0],
        // in screen order.
        for (size_t k = 0; k < 4; ++k) colourQuads_[four][k] = lookup[four >> (2 * k) & 3];
      }
    }
    // Rows can be skipped only if this same frame still holds the last graphics picture, in these
    // colours and at this size. After a whole redraw changedRows stays empty; otherwise it has one
    // flag per row.
    const bool whole = renderedInto_ != &frame || newColours ||
                       frame.width != kScreenWidth || frame.height != kScreenHeight ||
                       frame.pixels.size() != pixels_.size();
    frame.width = kScreenWidth;
    frame.height = kScreenHeight;
    frame.pixels.resize(pixels_.size());
    if (whole) {
      frame.changedRows.clear();
    } else {
      frame.changedRows.assign(kScreenHeight, 0);
    }
    for (int y = 0; y < kScreenHeight; ++y) {
      const size_t at = static_cast<size_t>(y) * kScreenWidth;
      const auto row = pixels_.begin() + static_cast<ptrdiff_t>(at);
      const auto kept = rendered_.begin() + static_cast<ptrdiff_t>(at);
      if (!whole) {
        // The flag spares untouched rows the comparison, and the comparison drops rows rewritten
        // with the same values.
        if (!writtenRows_[static_cast<size_t>(y)] || std::equal(row, row + kScreenWidth, kept)) {
          continue;
        }
        frame.changedRows[static_cast<size_t>(y)] = 1;
      }
      // rendered_ must follow each drawn row, or later comparisons would run against a picture the
      // frame no longer shows.
      std::copy(row, row + kScreenWidth, kept);
      ColourRow(&pixels_[at], &frame.pixels[at]);
    }
    renderedInto_ = &frame;
    frame.border = background;
  } else {
    // Text overwrites the frame, so the next graphics picture must be drawn whole even if the size
    // happens to match.
    renderedInto_ = nullptr;
    frame.changedRows.clear();
    // The switch works the other way round from graphics: here zero gives grey, there nonzero
    // does.
    const bool grey = state_.colorSwitch == 0;
    const int columns = state_.textWidth;
    frame.width = columns * 8;
    frame.height = kScreenHeight;
    frame.pixels.resize(static_cast<size_t>(frame.width * frame.height));
    for (int row = 0; row < kTextRows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // Rows lie 80 cells apart whatever the text width.
        const TextCell& cell = cells_[row * 80 + column];
        // Blinking characters are shown steadily.
        const uint32_t ink = Shown(cell.attribute & 15, grey);
        // Three bits only, as the top bit is the blink flag: attribute 0x9E is ink 14 on paper 1.
        const uint32_t paper = Shown(cell.attribute >> 4 & 7, grey);
        const auto& glyph = kGlyphs[cell.character];
        for (int y = 0; y < 8; ++y) {
          uint32_t* out =
              &frame.pixels[static_cast<size_t>((row * 8 + y) * frame.width + column * 8)];
          const uint8_t bits = glyph[y];
          for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? ink : paper;
        }
      }
    }
    frame.border = Shown(state_.border, grey);
  }
  // Each unit of the register moves the picture one 8-pixel cell.
  const int standard = !InGraphics() && state_.textWidth == 80 ? 90 : 45;
  // A register value below the standard gives a positive shift: 43 against 45 is 16 pixels.
  frame.shiftPixels = (standard - state_.horizontalShift) * 8;
  dirty_ = false;
  // Cleared only once the rows are drawn, so the flags gather all writes between two frames.
  // Clearing after text loses nothing, since the next graphics frame is whole.
  writtenRows_.fill(false);
}

}  // namespace vextron
