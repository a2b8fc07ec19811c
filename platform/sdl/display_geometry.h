// Where the picture goes in the window: a pure function of the window's size,
// so the scaling rules can be checked without a display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "services/platform.h"

namespace vextron {

// The adapter's overscan around the picture, in 320-wide pixels: wide enough
// that the horizontal shift shows as a strip of border colour.
constexpr int kBorderPixelsX = 8;
constexpr int kBorderPixelsY = 8;
// How far right of its standard place a picture stays whole, in 320-wide
// pixels: the five cells the setup menu can move it. On a monitor the
// picture moved within the overscan; here the canvas widens on the right as
// far as the shift needs, so at the standard place and one cell right it is
// exactly the overscan. A picture moved further is cut, as it left the tube.
constexpr int kWidestShiftPixelsX = 40;
// A monitor showed the 320 x 200 picture at 4:3, so each pixel is 1.2 times as
// tall as it is wide.
constexpr double kPixelAspect = 1.2;

struct CanvasSize {
  int width = 0;  // frame pixels: the picture plus the border on both sides
  int height = 0;
};

// The canvas for a frame of frameWidth x frameHeight (320 or 640 wide) moved
// shiftPixels right of its standard place.
CanvasSize CanvasFor(int frameWidth, int frameHeight, int shiftPixels = 0);
inline CanvasSize CanvasFor(const Frame& frame) {
  return CanvasFor(frame.width, frame.height, frame.shiftPixels);
}

// Where a frame's picture sits in its canvas: a canvas that holds a frame
// of the same place holds the same border around the same rows, so the next
// frame's changedRows hold for it.
struct CanvasPlace {
  int frameWidth = 0, frameHeight = 0, shiftPixels = 0;
  uint32_t border = 0;
  friend bool operator==(const CanvasPlace&, const CanvasPlace&) = default;
};
inline CanvasPlace PlaceOf(const Frame& frame) {
  return {frame.width, frame.height, frame.shiftPixels, frame.border};
}

struct DisplayRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const DisplayRect&, const DisplayRect&) = default;
};

struct DisplayLayout {
  DisplayRect dest;   // the canvas on the output, centred, black around it
  int prescaleX = 1;  // whole-pixel nearest-neighbour factors applied first;
  int prescaleY = 1;  // the one linear scale to `dest` then only blends edges
};

// Writes the canvas of a frame into `out` (canvas.height rows of pitchPixels):
// the border colour all round, the picture moved right of its standard place
// (the overscan's width in) by its shiftPixels (left when negative) and cut
// where it leaves the canvas.
void ComposeCanvas(const Frame& frame, CanvasSize canvas, uint32_t* out, int pitchPixels);

// Columns of a canvas row, inclusive; none when last < first.
struct ColumnSpan {
  int first = 0, last = -1;
  bool empty() const { return last < first; }
};

// What changed on each canvas row, as up to kChangeBands spans from left to
// right: band b holds every row's b-th span (empty where a row has fewer).
// A border colour changes both ends of every row, and two sprites can share
// rows; one span from first to last change would rewrite all between.
constexpr int kChangeBands = 3;
// Unchanged columns that part two spans of a row while bands are left.
constexpr int kChangeSplitGap = 8;
class CanvasChanges {
 public:
  // Every row of a canvas `height` rows high unchanged; where it was that
  // high already, only the rows listed are cleared.
  void Clear(int height);
  // Row y's span in band b (0 <= y < Height()); rows top to bottom, so
  // that Rows() stays ascending.
  void Set(int y, int band, ColumnSpan span);

  int Height() const { return static_cast<int>(bands_[0].size()); }
  const std::vector<ColumnSpan>& operator[](size_t band) const { return bands_[band]; }
  auto begin() const { return bands_.begin(); }
  auto end() const { return bands_.end(); }
  // The rows with a span in some band, ascending: a picture where a few
  // sprites moved is a few rows to look at.
  const std::vector<int>& Rows() const { return rows_; }

 private:
  std::array<std::vector<ColumnSpan>, kChangeBands> bands_;
  std::vector<int> rows_;
};

// Brings a canvas ComposeCanvas wrote for an earlier frame (canvas.height
// tightly packed rows) up to this frame, writing only what differs, and
// says what it wrote: spans whose ends were written, apart by unchanged
// columns. The canvas may hold anything at first (a new size): whatever
// differs is written. `rowsTold`: the canvas holds the frame before this one
// at the same place (size, shift) in the same border colour, so the border
// and the picture rows frame.changedRows marks unchanged are not looked at.
void UpdateCanvas(const Frame& frame, CanvasSize canvas, uint32_t* out, CanvasChanges& changed,
                  bool rowsTold = false);

// Fits a canvas (of a frame frameWidth wide) into an output of outputW x
// outputH pixels as large as it goes at the monitor's aspect. maxTexture
// limits the prescaled size (0: no limit).
DisplayLayout FitCanvas(int outputW, int outputH, CanvasSize canvas, int frameWidth,
                        int maxTexture = 0);

}  // namespace vextron
