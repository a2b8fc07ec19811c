// The one screen of a program run: the adapter's 40/80-column text modes and
// its 320 x 200 four-colour graphics mode, colours, the text cursor, the pen
// and drawing colour shared with the drawing services, sprites and macros.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "services/machine_clock.h"
#include "services/platform.h"

namespace vextron {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kTextRows = 25;

enum class ScreenMode { Text = 0, Graphics = 1 };

// PrintText items: strings as they are, integers in print form; NextZone
// between two items is the next-zone separator (items are otherwise adjacent).
struct NextZone {};
using PrintItem = std::variant<std::string_view, int, NextZone>;

enum class PrintEnd { NewLine, Stay, NextZone };

struct Pen {
  int x = 160;
  int y = 100;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct TextCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

struct ScreenState {
  ScreenMode mode = ScreenMode::Text;
  int textWidth = 80;  // the operating system leaves an 80-column text screen
  int colorSwitch = 1;
  int background = 0;
  int palette = 1;
  bool bright = true;
  int textForeground = 7, textBackground = 0, border = 0;
  int cursorRow = 1, cursorColumn = 1;
  Pen pen;
  int drawingColour = 3;
  bool keyLineShown = true;
  int horizontalShift = 90;  // the standard position of the 80-column screen
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

class Screen {
 public:
  explicit Screen(MachineClock& clock);

  // --- modes and colours
  void SetScreenMode(int mode, int colorSwitch);
  void SetTextWidth(int width);
  // Graphics: (background, palette). Text: (foreground, background, border).
  void SetColors(int a, int b, int c = -1);
  void ClearScreen();
  void SetHorizontalShift(int value);
  void SetKeyLineShown(bool shown);  // row 25 reserved for the key line

  // --- text
  void LocateText(int row, int column);
  void PrintText(std::initializer_list<PrintItem> items, PrintEnd end = PrintEnd::NewLine);

  // --- picture access for the drawing services, sprites and macros
  const ScreenState& state() const { return state_; }
  ScreenState& mutableState() { return state_; }
  bool InGraphics() const { return state_.mode == ScreenMode::Graphics; }
  void RequireGraphics() const;  // "Illegal function call" in text mode
  uint8_t Pixel(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  void SetPixel(int x, int y, uint8_t value) {
    pixels_[y * kScreenWidth + x] = value;
    MarkRow(y);
  }
  uint8_t* PixelRow(int y) {
    MarkRow(y);
    return &pixels_[y * kScreenWidth];
  }
  const TextCell& Cell(int row, int column) const { return cells_[(row - 1) * 80 + (column - 1)]; }

  // The characters shown in a text row from `column` on, `length` cells. In
  // graphics mode each cell is recognised against the character set (a cell
  // that matches no glyph reads as '?'). For tests and the error report.
  std::string TextAt(int row, int column, int length) const;

  // --- presentation
  // True when the picture changed since the last RenderFrame.
  bool Dirty() const { return dirty_; }
  void RenderFrame(Frame& frame);  // clears Dirty

  // The graphics picture as pixel values 0..3, row by row.
  const std::array<uint8_t, kScreenWidth * kScreenHeight>& Pixels() const { return pixels_; }
  // The text cells, 80 to a row whatever the width.
  const std::array<TextCell, 80 * kTextRows>& Cells() const { return cells_; }

 private:
  // What one PrintText wrote, charged when it is done.
  struct PrintWork {
    int64_t cells = 0;
    int64_t scrolls = 0;
  };

  void Reset();
  void MarkRow(int y) {
    dirty_ = true;
    writtenRows_[static_cast<size_t>(y)] = true;
  }
  void MarkAll() {
    dirty_ = true;
    writtenRows_.fill(true);
  }
  // One graphics row of pixel values in the rendered colours.
  void ColourRow(const uint8_t* values, uint32_t* out) const;
  void NewLine();
  void ScrollUp();
  void PutChar(uint8_t character);
  void PutText(std::string_view text);  // one item, moving to a new row first if it does not fit
  void NextZoneStop();
  uint8_t TextAttribute() const;
  int LastRow() const { return state_.keyLineShown ? 24 : 25; }

  MachineClock& clock_;
  ScreenState state_;
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  std::array<TextCell, 80 * kTextRows> cells_{};
  bool dirty_ = true;
  // Rows written since the last RenderFrame: only these can differ from
  // what it rendered, so only these are compared again.
  std::array<bool, kScreenHeight> writtenRows_{};
  PrintWork pending_;
  // What the last graphics RenderFrame wrote, and where: the next one into
  // the same frame rewrites only the rows that changed.
  std::array<uint8_t, kScreenWidth * kScreenHeight> rendered_{};
  std::array<uint32_t, 4> renderedColours_{};
  // The colours of every four pixel values in a row, for renderedColours_.
  std::array<std::array<uint32_t, 4>, 256> colourQuads_{};
  const Frame* renderedInto_ = nullptr;
};

// The 8 x 8 character set, code page 437: 8 bytes per glyph, top row first,
// bit 7 the leftmost pixel.
extern const std::array<std::array<uint8_t, 8>, 256> kGlyphs;

// The sixteen colours of the adapter as 0x00RRGGBB, and their grey levels.
uint32_t AdapterColour(int number);
uint32_t AdapterGrey(int number);

}  // namespace vextron
