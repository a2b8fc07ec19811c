/*
 * Keeps the cells, pixels, cursor and colours of the emulated display and changes them as the mode
 * and print calls ask. PrintText passes its items through PutText or NextZoneStop to PutChar,
 * which writes a cell or a glyph's pixels and advances the cursor, wrapping through NewLine and
 * scrolling at the last usable row. Writes set the dirty flag and, for pixels, mark the rows a
 * later render has to compare. Mode and width changes store their new values before calling Reset,
 * which builds on them.
 */
#include "services/screen.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "services/costs.h"
#include "services/errors.h"

namespace vextron {
namespace {

constexpr int kCellsPerRow = 80;  // the text buffer always holds the widest grid
constexpr int kZoneWidth = 14;

// The position register's standard value: 45 for the 40-column grid (text
// and graphics), 90 for the 80-column text screen, whose units are half as wide.
int StandardShift(int textWidth) { return textWidth == 80 ? 90 : 45; }

// Each glyph row as its eight pixels: value 3 for a lit bit, 0 elsewhere.
constexpr auto kGlyphRowPixels = [] {
  std::array<std::array<uint8_t, 8>, 256> rows{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < 8; ++x) rows[bits][x] = (bits & (0x80 >> x)) ? 3 : 0;
  }
  return rows;
}();

bool Is16Bit(int value) { return value >= -32768 && value <= 32767; }

// A number in print form: sign or blank, digits, one trailing blank.
int FormatInteger(int value, char* out, char* end) {
  char* p = out;
  if (value >= 0) *p++ = ' ';  // to_chars writes the minus sign itself
  // Stopping at end - 1 keeps room for the trailing blank: 7 becomes " 7 " and -7 becomes "-7 ".
  p = std::to_chars(p, end - 1, value).ptr;
  *p++ = ' ';
  return static_cast<int>(p - out);
}

}  // namespace

Screen::Screen(MachineClock& clock) : clock_(clock) { Reset(); }

void Screen::RequireGraphics() const {
  if (!InGraphics()) IllegalFunctionCall();
}

uint8_t Screen::TextAttribute() const {
  // Foregrounds 16 to 31 are colours 0 to 15 blinking: 20 on background 1 gives 0x80 | 0x10 | 4 =
  // 0x94.
  const int blink = state_.textForeground >= 16 ? 0x80 : 0;
  return static_cast<uint8_t>(blink | (state_.textBackground & 7) << 4 |
                              (state_.textForeground & 15));
}

// Mode, width, colour switch, key line and drawing colour survive. The text colours must be set
// before the cells are filled because TextAttribute reads them, and the shift follows the width
// already stored.
void Screen::Reset() {
  state_.background = 0;
  state_.palette = 1;
  state_.bright = true;
  state_.textForeground = 7;
  state_.textBackground = 0;
  state_.border = 0;
  state_.cursorRow = 1;
  state_.cursorColumn = 1;
  state_.pen = Pen{};
  state_.horizontalShift = StandardShift(state_.textWidth);
  pixels_.fill(0);
  cells_.fill(TextCell{' ', TextAttribute()});
  MarkAll();
}

void Screen::SetScreenMode(int mode, int colorSwitch) {
  if (mode != 0 && mode != 1) IllegalFunctionCall();
  if (!Is16Bit(colorSwitch)) IllegalFunctionCall();
  const ScreenMode newMode = mode == 1 ? ScreenMode::Graphics : ScreenMode::Text;
  const int newWidth = newMode == ScreenMode::Graphics ? 40 : state_.textWidth;
  const int newSwitch = colorSwitch != 0 ? 1 : 0;
  // Asking for the current settings again keeps the picture but still costs time. Leaving graphics
  // keeps 40 columns, since text mode takes the stored width.
  if (newMode != state_.mode || newWidth != state_.textWidth || newSwitch != state_.colorSwitch) {
    state_.mode = newMode;
    state_.textWidth = newWidth;
    state_.colorSwitch = newSwitch;
    Reset();
  }
  clock_.Spend(costs::kSetScreenMode);
}

void Screen::SetTextWidth(int width) {
  if (width != 40 && width != 80) IllegalFunctionCall();
  // The graphics grid is 40 wide already; any other width means the text screen.
  const bool same = state_.textWidth == width;
  if (!same) {
    state_.mode = ScreenMode::Text;
    state_.textWidth = width;
    Reset();
  }
  clock_.Spend(costs::kSetScreenMode);
}

void Screen::SetColors(int a, int b, int c) {
  if (InGraphics()) {
    // Only the low nibble of the background and the low bit of the palette
    // reach the adapter, so any number is taken; the third argument has no
    // meaning here.
    if (!Is16Bit(a) || !Is16Bit(b)) IllegalFunctionCall();
    state_.background = a & 15;
    state_.bright = state_.background >= 8;
    state_.palette = b & 1;
  } else {
    if (a < 0 || a > 31 || b < 0 || b > 15 || c < -1 || c > 15) IllegalFunctionCall();
    state_.textForeground = a;
    state_.textBackground = b;
    if (c >= 0) state_.border = c;
  }
  dirty_ = true;
  clock_.Spend(costs::kSetColors);
}

// Blanks all 25 rows, even one reserved for the key line. Graphics also puts the pen back at 160,
// 100; text uses the current colours.
void Screen::ClearScreen() {
  if (InGraphics()) {
    pixels_.fill(0);
    state_.pen = Pen{};
  } else {
    cells_.fill(TextCell{' ', TextAttribute()});
  }
  state_.cursorRow = 1;
  state_.cursorColumn = 1;
  MarkAll();
  clock_.Spend(costs::kClearScreen);
}

void Screen::SetHorizontalShift(int value) {
  if (value < 0 || value > 255) IllegalFunctionCall();
  state_.horizontalShift = value;
  dirty_ = true;
  clock_.Spend(costs::kSetHorizontalShift);
}

void Screen::SetKeyLineShown(bool shown) {
  state_.keyLineShown = shown;
  // Printing can no longer use row 25, so a cursor standing there moves up to 24.
  if (shown && state_.cursorRow > LastRow()) state_.cursorRow = LastRow();
}

void Screen::LocateText(int row, int column) {
  if (row < 1 || row > LastRow() || column < 1 || column > state_.textWidth) {
    IllegalFunctionCall();
  }
  state_.cursorRow = row;
  state_.cursorColumn = column;
  clock_.Spend(costs::kLocateText);
}

// Only rows up to LastRow move, so a reserved row 25 stays in place. The pixel ranges overlap,
// hence memmove.
void Screen::ScrollUp() {
  const int rows = LastRow();
  if (InGraphics()) {
    constexpr int kRowBytes = kScreenWidth * 8;
    std::memmove(pixels_.data(), pixels_.data() + kRowBytes,
                 static_cast<size_t>((rows - 1) * kRowBytes));
    std::fill_n(pixels_.data() + (rows - 1) * kRowBytes, kRowBytes, uint8_t{0});
  } else {
    std::copy(cells_.begin() + kCellsPerRow, cells_.begin() + rows * kCellsPerRow, cells_.begin());
    std::fill_n(cells_.begin() + (rows - 1) * kCellsPerRow, kCellsPerRow,
                TextCell{' ', TextAttribute()});
  }
  ++pending_.scrolls;
  MarkAll();
}

void Screen::NewLine() {
  state_.cursorColumn = 1;
  if (state_.cursorRow < LastRow()) {
    ++state_.cursorRow;
  } else {
    state_.cursorRow = LastRow();
    ScrollUp();
  }
}

void Screen::PutChar(uint8_t character) {
  const int row = state_.cursorRow;
  const int column = state_.cursorColumn;
  if (InGraphics()) {
    const auto& glyph = kGlyphs[character];
    for (int y = 0; y < 8; ++y) {
      uint8_t* out = &pixels_[((row - 1) * 8 + y) * kScreenWidth + (column - 1) * 8];
      // Zeros are copied as well, so the character replaces whatever was under it.
      std::memcpy(out, kGlyphRowPixels[glyph[y]].data(), 8);
      MarkRow((row - 1) * 8 + y);
    }
  } else {
    cells_[(row - 1) * kCellsPerRow + (column - 1)] = TextCell{character, TextAttribute()};
  }
  ++pending_.cells;
  dirty_ = true;
  // Wraps at once, not at the next character: 80 characters from column 1 of an 80-column row,
  // then PrintEnd::NewLine, leave an empty row.
  if (column >= state_.textWidth) {
    NewLine();
  } else {
    state_.cursorColumn = column + 1;
  }
}

void Screen::PutText(std::string_view text) {
  // At column 70 of 80 there is room for 11, so 12 characters start on a new row. Text longer than
  // a whole row is split by PutChar.
  const int room = state_.textWidth - state_.cursorColumn + 1;
  if (static_cast<int>(text.size()) > room && state_.cursorColumn != 1) NewLine();
  for (char c : text) PutChar(static_cast<uint8_t>(c));
}

void Screen::NextZoneStop() {
  const int column = state_.cursorColumn;
  const int next = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  const int blanks = next - column;
  const int left = state_.textWidth - column + 1;
  // The next zone must fit whole: at 80 columns, column 43 advances to 57, but from 57 only 24 of
  // the 28 columns needed are left, so a new row begins.
  if (left < blanks + kZoneWidth) {
    NewLine();
    return;
  }
  for (int i = 0; i < blanks; ++i) PutChar(' ');
}

void Screen::PrintText(std::initializer_list<PrintItem> items, PrintEnd end) {
  pending_ = {};
  for (const PrintItem& item : items) {
    if (const auto* text = std::get_if<std::string_view>(&item)) {
      PutText(*text);
    } else if (const int* number = std::get_if<int>(&item)) {
      char buffer[16];
      const int length = FormatInteger(*number, buffer, buffer + sizeof buffer);
      PutText(std::string_view(buffer, static_cast<size_t>(length)));
    } else {
      NextZoneStop();
    }
  }
  switch (end) {
    case PrintEnd::NewLine: NewLine(); break;
    case PrintEnd::Stay: break;
    case PrintEnd::NextZone: NextZoneStop(); break;
  }
  // Zone blanks and the closing new line count too: "AB" on the bottom row costs the base, two
  // characters and one scroll.
  clock_.Spend(costs::kPrintTextBase + pending_.cells * costs::kPrintTextPerChar +
               pending_.scrolls * costs::kScroll);
}

}  // namespace vextron
