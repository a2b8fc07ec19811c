#include "platform/sdl/display_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vextron {
namespace {

// Frame pixels per 320-wide pixel: 2 for the 80-column text screen.
int FramePixelsPerColumn(int frameWidth) { return std::max(1, frameWidth / 320); }

}  // namespace

CanvasSize CanvasFor(int frameWidth, int frameHeight, int shiftPixels) {
  const int perColumn = FramePixelsPerColumn(frameWidth);
  const int border = kBorderPixelsX * perColumn;
  const int widened =
      std::clamp(shiftPixels - border, 0, (kWidestShiftPixelsX - kBorderPixelsX) * perColumn);
  return {frameWidth + 2 * border + widened, frameHeight + 2 * kBorderPixelsY};
}

namespace {

// Where a canvas row shows the frame's row: [left, right), and the frame's
// column at `left`.
struct CanvasRowPlan {
  int borderX = 0, left = 0, right = 0, frameX = 0;
  uint32_t border = 0;
};

CanvasRowPlan PlanRows(const Frame& frame, CanvasSize canvas) {
  CanvasRowPlan plan;
  plan.borderX = kBorderPixelsX * FramePixelsPerColumn(frame.width);
  plan.left = std::clamp(plan.borderX + frame.shiftPixels, 0, canvas.width);
  plan.right = std::clamp(plan.borderX + frame.shiftPixels + frame.width, 0, canvas.width);
  plan.frameX = plan.left - plan.borderX - frame.shiftPixels;
  plan.border = frame.border & 0xFFFFFF;
  return plan;
}

// The frame's row shown at canvas row y, or null where the row is border.
const uint32_t* FrameRowAt(const Frame& frame, const CanvasRowPlan& plan, int y) {
  const int frameY = y - kBorderPixelsY;
  if (frameY < 0 || frameY >= frame.height || plan.left >= plan.right) return nullptr;
  return frame.pixels.data() + static_cast<ptrdiff_t>(frameY) * frame.width + plan.frameX;
}

// The changed spans of one row, found left to right.
struct RowSpans {
  std::array<ColumnSpan, 16> spans{};
  int count = 0;

  void Add(int first, int last) {
    if (count > 0 && (first - spans[count - 1].last - 1 < kChangeSplitGap ||
                      count == static_cast<int>(spans.size()))) {
      spans[count - 1].last = last;
      return;
    }
    spans[count++] = {first, last};
  }
  // Joins the nearest neighbours until the bands hold them.
  void Fit() {
    while (count > kChangeBands) {
      int nearest = 0;
      for (int i = 1; i + 1 < count; ++i) {
        if (spans[i + 1].first - spans[i].last < spans[nearest + 1].first - spans[nearest].last) {
          nearest = i;
        }
      }
      spans[nearest].last = spans[nearest + 1].last;
      std::copy(spans.begin() + nearest + 2, spans.begin() + count, spans.begin() + nearest + 1);
      --count;
    }
  }
};

// Notes columns [first, last] of a row, both changed, parted where an
// unchanged run (`same(x)`) is as wide as the split gap.
template <typename Same>
void AddParted(int first, int last, Same same, RowSpans& spans) {
  int spanFirst = first;
  for (int x = first + 1; x < last;) {
    if (!same(x)) {
      ++x;
      continue;
    }
    const int runFirst = x;
    while (same(x)) ++x;  // stops at `last` at the latest
    if (x - runFirst >= kChangeSplitGap) {
      spans.Add(spanFirst, runFirst - 1);
      spanFirst = x;
    }
  }
  spans.Add(spanFirst, last);
}

// row[from, to) made all `fill`, noting what changed.
void FillChanged(uint32_t* row, int from, int to, uint32_t fill, RowSpans& spans) {
  int first = from;
  while (first < to && row[first] == fill) ++first;
  if (first == to) return;
  int last = to - 1;
  while (row[last] == fill) --last;
  AddParted(first, last, [&](int x) { return row[x] == fill; }, spans);
  std::fill(row + first, row + last + 1, fill);
}

// row[from, from + count) made `want`, noting what changed.
void CopyChanged(uint32_t* row, int from, const uint32_t* want, int count, RowSpans& spans) {
  uint32_t* at = row + from;
  // Most rows are as they were: one compare says so.
  if (std::memcmp(at, want, static_cast<size_t>(count) * sizeof(uint32_t)) == 0) return;
  // The change is found from both ends a cache line at a time.
  constexpr int kStep = 16;
  constexpr size_t kStepBytes = kStep * sizeof(uint32_t);
  int first = 0;
  while (first + kStep <= count && std::memcmp(at + first, want + first, kStepBytes) == 0) {
    first += kStep;
  }
  while (at[first] == want[first]) ++first;
  int last = count - 1;
  while (last - kStep >= first &&
         std::memcmp(at + last - kStep + 1, want + last - kStep + 1, kStepBytes) == 0) {
    last -= kStep;
  }
  while (at[last] == want[last]) --last;
  AddParted(from + first, from + last, [&](int x) { return row[x] == want[x - from]; }, spans);
  std::memcpy(at + first, want + first, static_cast<size_t>(last - first + 1) * sizeof(uint32_t));
}

}  // namespace

void CanvasChanges::Clear(int height) {
  const size_t rows = static_cast<size_t>(std::max(height, 0));
  if (bands_[0].size() == rows) {
    for (std::vector<ColumnSpan>& band : bands_) {
      for (int y : rows_) band[static_cast<size_t>(y)] = ColumnSpan{};
    }
  } else {
    for (std::vector<ColumnSpan>& band : bands_) band.assign(rows, ColumnSpan{});
  }
  rows_.clear();
}

void CanvasChanges::Set(int y, int band, ColumnSpan span) {
  bands_[static_cast<size_t>(band)][static_cast<size_t>(y)] = span;
  if (rows_.empty() || rows_.back() != y) rows_.push_back(y);
}

void UpdateCanvas(const Frame& frame, CanvasSize canvas, uint32_t* out, CanvasChanges& changed,
                  bool rowsTold) {
  const CanvasRowPlan plan = PlanRows(frame, canvas);
  rowsTold = rowsTold && frame.changedRows.size() == static_cast<size_t>(std::max(frame.height, 0));
  changed.Clear(canvas.height);
  auto note = [&](int y, RowSpans& spans) {
    spans.Fit();
    for (int b = 0; b < spans.count; ++b) changed.Set(y, b, spans.spans[static_cast<size_t>(b)]);
  };
  if (rowsTold) {
    // Only the rows told: a look at the border would cost a cache miss a row.
    const int rows = std::min(frame.height, canvas.height - kBorderPixelsY);
    for (int frameY = 0; frameY < rows; ++frameY) {
      if (frame.changedRows[static_cast<size_t>(frameY)] == 0) continue;
      const int y = frameY + kBorderPixelsY;
      const uint32_t* source = FrameRowAt(frame, plan, y);
      if (source == nullptr) continue;
      RowSpans spans;
      CopyChanged(out + static_cast<ptrdiff_t>(y) * canvas.width, plan.left, source,
                  plan.right - plan.left, spans);
      note(y, spans);
    }
    return;
  }
  for (int y = 0; y < canvas.height; ++y) {
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * canvas.width;
    RowSpans spans;
    const uint32_t* source = FrameRowAt(frame, plan, y);
    if (source == nullptr) {
      FillChanged(row, 0, canvas.width, plan.border, spans);
    } else {
      FillChanged(row, 0, plan.left, plan.border, spans);
      CopyChanged(row, plan.left, source, plan.right - plan.left, spans);
      FillChanged(row, plan.right, canvas.width, plan.border, spans);
    }
    note(y, spans);
  }
}

void ComposeCanvas(const Frame& frame, CanvasSize canvas, uint32_t* out, int pitchPixels) {
  const CanvasRowPlan plan = PlanRows(frame, canvas);
  for (int y = 0; y < canvas.height; ++y) {
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitchPixels;
    const uint32_t* source = FrameRowAt(frame, plan, y);
    if (source == nullptr) {
      std::fill(row, row + canvas.width, plan.border);
      continue;
    }
    std::fill(row, row + plan.left, plan.border);
    std::memcpy(row + plan.left, source,
                static_cast<size_t>(plan.right - plan.left) * sizeof(uint32_t));
    std::fill(row + plan.right, row + canvas.width, plan.border);
  }
}

DisplayLayout FitCanvas(int outputW, int outputH, CanvasSize canvas, int frameWidth,
                        int maxTexture) {
  DisplayLayout layout;
  if (outputW <= 0 || outputH <= 0 || canvas.width <= 0 || canvas.height <= 0) return layout;
  // The canvas's shape on the monitor, in 320-wide pixel widths.
  const double shownW = static_cast<double>(canvas.width) / FramePixelsPerColumn(frameWidth);
  const double shownH = canvas.height * kPixelAspect;
  const double scale = std::min(outputW / shownW, outputH / shownH);
  const int w = std::clamp(static_cast<int>(std::lround(shownW * scale)), 1, outputW);
  const int h = std::clamp(static_cast<int>(std::lround(shownH * scale)), 1, outputH);
  layout.dest = {(outputW - w) / 2, (outputH - h) / 2, w, h};
  // At least as large as the destination: the final linear scale then shrinks
  // each pixel by less than one of its copies, so every row and column stays
  // whole and only the edges between pixels blend.
  layout.prescaleX = std::max(1, (w + canvas.width - 1) / canvas.width);
  layout.prescaleY = std::max(1, (h + canvas.height - 1) / canvas.height);
  if (maxTexture > 0) {
    layout.prescaleX = std::max(1, std::min(layout.prescaleX, maxTexture / canvas.width));
    layout.prescaleY = std::max(1, std::min(layout.prescaleY, maxTexture / canvas.height));
  }
  return layout;
}

}  // namespace vextron
