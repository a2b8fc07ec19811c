// The canvas scaled to its place in the window on the CPU, for machines
// without a GPU: the same look as the textured path (whole-pixel
// nearest-neighbour prescale, then one linear step that only blends the
// edges between pixels), computed from per-column and per-row lookups made
// once per window size. Only the output pixels a changed canvas pixel reaches
// are written again, row by row between the first and last change.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/display_geometry.h"

namespace vextron {

// One output pixel along an axis: a blend of two neighbouring canvas pixels.
struct ScaleTap {
  int first = 0;
  int second = 0;  // first, or first + 1
  int weight = 0;  // of `second`, in 256ths; 0 when the pixel is whole
};

// The taps of destLength output pixels showing sourceLength canvas pixels
// prescaled by `prescale` and then scaled linearly (pixel centres aligned,
// edges clamped), as a GPU samples a texture.
std::vector<ScaleTap> ScaleTaps(int sourceLength, int prescale, int destLength);

// Mixes two 0x00RRGGBB pixels; weight is b's share in 256ths.
inline uint32_t BlendPixels(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
  return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

// How much a scanline darkens its row, in 256ths.
constexpr uint32_t kScanlineDarkening = 112;

class CanvasScaler {
 public:
  // Sets the canvas size and the layout (only its size and prescale count);
  // the next Scale then writes every row. Cheap when nothing changed.
  void Prepare(CanvasSize canvas, const DisplayLayout& layout);
  // Forgets what was written, so the next Scale writes every row.
  void Invalidate() { valid_ = false; }
  // Darkens every second output row, from the second on: a CRT's scanlines.
  void SetScanlines(bool on) {
    if (on != scanlines_) valid_ = false;
    scanlines_ = on;
  }

  // Scales the canvas (canvas.width pixels a row, tightly packed) into `out`
  // (the destination's top left pixel, rows pitchPixels apart), writing only
  // what changed since the last call. Returns what was written as
  // rectangles from the destination's top left, valid until the next call.
  const std::vector<DisplayRect>& Scale(const uint32_t* canvasPixels, uint32_t* out,
                                        int pitchPixels);
  // The same where the caller knows what changed since the last call, as
  // UpdateCanvas tells it.
  const std::vector<DisplayRect>& Scale(const uint32_t* canvasPixels, const CanvasChanges& changes,
                                        uint32_t* out, int pitchPixels);

 private:
  using Range = ColumnSpan;
  void ScaleAcross(const uint32_t* source, uint32_t* wide, Range outColumns) const;
  // Whether canvas rows a and b agree on every canvas column that output
  // columns `outColumns` are made of.
  bool SameFor(const uint32_t* a, const uint32_t* b, Range outColumns) const;
  // The output columns whose taps reach canvas columns `columns`.
  Range OutColumns(Range columns) const;
  static void AddToRects(std::vector<DisplayRect>& rects, int y, Range columns);
  // Scales canvas row y across where it changed, noting it in touched_.
  void ScaleCanvasRow(const uint32_t* canvasPixels, const CanvasChanges* told, bool byBands, int y);
  // Writes output row y where the canvas rows it shows changed.
  void ScaleOutputRow(const uint32_t* canvasPixels, int bands, uint32_t* out, int pitchPixels, int y);
  // Told changes, or found ones (one band) for none.
  const std::vector<DisplayRect>& ScaleRows(const uint32_t* canvasPixels,
                                            const CanvasChanges* told, uint32_t* out,
                                            int pitchPixels);

  CanvasSize canvas_;
  int destW_ = 0, destH_ = 0, prescaleX_ = 0, prescaleY_ = 0;
  bool valid_ = false;
  bool scanlines_ = false;
  std::vector<ScaleTap> columns_, rows_;
  std::vector<uint32_t> last_;          // the canvas as last scaled
  bool lastKept_ = false;  // last_ followed every call since the rows were all written
  std::vector<uint32_t> wide_;          // each canvas row scaled across, destW_ wide
  std::vector<uint32_t> dark_;           // the same darkened, with the scanlines
  std::vector<int> firstOut_, lastOut_;  // per canvas column: the output columns it reaches
  std::vector<int> firstOutRow_, lastOutRow_;  // per canvas row: the output rows it reaches
  // Per band and canvas row, in this call: output columns; empty between calls.
  std::array<std::vector<Range>, kChangeBands> changed_;
  std::vector<int> touched_;  // the canvas rows with output columns in changed_, ascending
  std::array<std::vector<DisplayRect>, kChangeBands> bandRects_;
  std::vector<DisplayRect> rects_;
};

}  // namespace vextron
