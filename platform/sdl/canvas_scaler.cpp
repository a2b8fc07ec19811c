#include "platform/sdl/canvas_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vextron {
namespace {

// Output columns a rectangle may take on beyond its own or the next row's
// to have that row: more rectangles cost more requests to the X server,
// larger ones more pixels copied.
constexpr int kRectSlack = 24;
// Past this many, every further row joins the last rectangle.
constexpr size_t kMostRects = 64;

// Per canvas pixel along an axis, the first and last output pixels whose
// taps reach it; taps only move on, so it reaches all between.
void Reaches(const std::vector<ScaleTap>& taps, int sourceLength, std::vector<int>& first,
             std::vector<int>& last) {
  first.assign(static_cast<size_t>(std::max(sourceLength, 0)), static_cast<int>(taps.size()));
  last.assign(static_cast<size_t>(std::max(sourceLength, 0)), -1);
  for (size_t i = 0; i < taps.size(); ++i) {
    for (int p : {taps[i].first, taps[i].second}) {
      first[static_cast<size_t>(p)] = std::min(first[static_cast<size_t>(p)], static_cast<int>(i));
      last[static_cast<size_t>(p)] = std::max(last[static_cast<size_t>(p)], static_cast<int>(i));
    }
  }
}

}  // namespace

std::vector<ScaleTap> ScaleTaps(int sourceLength, int prescale, int destLength) {
  std::vector<ScaleTap> taps(static_cast<size_t>(std::max(destLength, 0)));
  if (sourceLength <= 0 || destLength <= 0) return taps;
  prescale = std::max(prescale, 1);
  // In prescaled texels, output pixel i samples at u = (i + 1/2) m / d - 1/2;
  // kept in whole numbers as u = n / (2d).
  const int64_t texels = static_cast<int64_t>(sourceLength) * prescale;
  const int64_t twiceDest = 2 * static_cast<int64_t>(destLength);
  for (int i = 0; i < destLength; ++i) {
    const int64_t n = std::max<int64_t>(0, (2 * static_cast<int64_t>(i) + 1) * texels - destLength);
    const int64_t texel = std::min(n / twiceDest, texels - 1);
    const int64_t next = std::min(texel + 1, texels - 1);
    ScaleTap& tap = taps[static_cast<size_t>(i)];
    tap.first = static_cast<int>(texel / prescale);
    tap.second = static_cast<int>(next / prescale);
    tap.weight = static_cast<int>(((n - texel * twiceDest) * 256 + destLength) / twiceDest);
    if (tap.first == tap.second || tap.weight == 0) {
      tap.second = tap.first;
      tap.weight = 0;
    } else if (tap.weight >= 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
  }
  return taps;
}

void CanvasScaler::Prepare(CanvasSize canvas, const DisplayLayout& layout) {
  if (valid_ && canvas.width == canvas_.width && canvas.height == canvas_.height &&
      layout.dest.w == destW_ && layout.dest.h == destH_ && layout.prescaleX == prescaleX_ &&
      layout.prescaleY == prescaleY_) {
    return;
  }
  canvas_ = canvas;
  destW_ = layout.dest.w;
  destH_ = layout.dest.h;
  prescaleX_ = layout.prescaleX;
  prescaleY_ = layout.prescaleY;
  columns_ = ScaleTaps(canvas.width, prescaleX_, destW_);
  rows_ = ScaleTaps(canvas.height, prescaleY_, destH_);
  Reaches(columns_, canvas.width, firstOut_, lastOut_);
  Reaches(rows_, canvas.height, firstOutRow_, lastOutRow_);
  touched_.clear();
  const size_t canvasPixels = static_cast<size_t>(canvas.width) * canvas.height;
  last_.assign(canvasPixels, 0);
  wide_.assign(static_cast<size_t>(canvas.height) * std::max(destW_, 0), 0);
  for (std::vector<Range>& band : changed_) band.assign(static_cast<size_t>(canvas.height), Range{});
  rects_.clear();
  valid_ = false;
}

CanvasScaler::Range CanvasScaler::OutColumns(Range columns) const {
  Range out{destW_, -1};
  // A column between two others reaches no further than they do.
  for (int c : {columns.first, columns.last}) {
    out.first = std::min(out.first, firstOut_[static_cast<size_t>(c)]);
    out.last = std::max(out.last, lastOut_[static_cast<size_t>(c)]);
  }
  return out;
}

bool CanvasScaler::SameFor(const uint32_t* a, const uint32_t* b, Range outColumns) const {
  // Taps only move right along a row.
  const int first = columns_[static_cast<size_t>(outColumns.first)].first;
  const int last = columns_[static_cast<size_t>(outColumns.last)].second;
  return std::memcmp(a + first, b + first, static_cast<size_t>(last - first + 1) * sizeof(uint32_t)) ==
         0;
}

void CanvasScaler::ScaleAcross(const uint32_t* source, uint32_t* wide, Range outColumns) const {
  for (int x = outColumns.first; x <= outColumns.last; ++x) {
    const ScaleTap& tap = columns_[static_cast<size_t>(x)];
    const uint32_t a = source[tap.first], b = source[tap.second];
    wide[x] = a == b ? a : BlendPixels(a, b, static_cast<uint32_t>(tap.weight));
  }
}

void CanvasScaler::AddToRects(std::vector<DisplayRect>& rects, int y, Range columns) {
  if (!rects.empty()) {
    DisplayRect& last = rects.back();
    const int left = std::min(last.x, columns.first);
    const int right = std::max(last.x + last.w, columns.last + 1);
    const int width = columns.last - columns.first + 1;
    // A row right below the last rectangle grows it where neither gains
    // many columns by that: a shot's thin trail under a sprite, or a
    // sprite further down, gets a rectangle of its own rather than a box
    // around both, which would be written and sent whole.
    const bool below = last.y + last.h == y;
    if ((below && right - left - std::min(last.w, width) <= kRectSlack) ||
        rects.size() >= kMostRects) {
      last.x = left;
      last.w = right - left;
      last.h = y + 1 - last.y;
      return;
    }
  }
  rects.push_back({columns.first, y, columns.last - columns.first + 1, 1});
}

const std::vector<DisplayRect>& CanvasScaler::Scale(const uint32_t* canvasPixels, uint32_t* out,
                                                    int pitchPixels) {
  // Told changes leave last_ behind: then every row is written once more.
  if (!lastKept_) valid_ = false;
  return ScaleRows(canvasPixels, nullptr, out, pitchPixels);
}

const std::vector<DisplayRect>& CanvasScaler::Scale(const uint32_t* canvasPixels,
                                                    const CanvasChanges& changes, uint32_t* out,
                                                    int pitchPixels) {
  lastKept_ = false;
  // Changes for another size say nothing of this one.
  if (changes.Height() != canvas_.height) valid_ = false;
  return ScaleRows(canvasPixels, &changes, out, pitchPixels);
}

void CanvasScaler::ScaleCanvasRow(const uint32_t* canvasPixels, const CanvasChanges* told,
                                  bool byBands, int y) {
  const int width = canvas_.width;
  const uint32_t* source = canvasPixels + static_cast<ptrdiff_t>(y) * width;
  uint32_t* kept = last_.data() + static_cast<ptrdiff_t>(y) * width;
  const int bands = byBands ? kChangeBands : 1;
  bool any = false;
  for (int b = 0; b < bands; ++b) {
    Range columns{0, width - 1};
    if (byBands) {
      columns = (*told)[static_cast<size_t>(b)][static_cast<size_t>(y)];
      if (columns.empty()) continue;
    } else if (told == nullptr) {
      if (valid_ && std::memcmp(source, kept, static_cast<size_t>(width) * sizeof(uint32_t)) == 0) {
        continue;
      }
      if (valid_) {
        while (source[columns.first] == kept[columns.first]) ++columns.first;
        while (source[columns.last] == kept[columns.last]) --columns.last;
      }
      std::copy(source + columns.first, source + columns.last + 1, kept + columns.first);
    }
    Range& changed = changed_[static_cast<size_t>(b)][static_cast<size_t>(y)];
    changed = OutColumns(columns);
    if (changed.empty()) continue;  // a shrunk picture can skip a column
    any = true;
    uint32_t* wide = wide_.data() + static_cast<ptrdiff_t>(y) * destW_;
    const bool asAbove = y > 0 && SameFor(source, source - width, changed);
    if (asAbove) {
      std::copy(wide - destW_ + changed.first, wide - destW_ + changed.last + 1,
                wide + changed.first);
    } else {
      ScaleAcross(source, wide, changed);
    }
    if (!scanlines_) continue;
    // The darkened row too, once per canvas row rather than per output row.
    uint32_t* dark = dark_.data() + static_cast<ptrdiff_t>(y) * destW_;
    if (asAbove) {
      std::copy(dark - destW_ + changed.first, dark - destW_ + changed.last + 1,
                dark + changed.first);
    } else {
      for (int x = changed.first; x <= changed.last; ++x) {
        dark[x] = BlendPixels(wide[x], 0, kScanlineDarkening);
      }
    }
  }
  if (any) touched_.push_back(y);
}

void CanvasScaler::ScaleOutputRow(const uint32_t* canvasPixels, int bands, uint32_t* out,
                                  int pitchPixels, int y) {
  const int width = canvas_.width;
  const ScaleTap& tap = rows_[static_cast<size_t>(y)];
  uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitchPixels;
  const ptrdiff_t topAt = static_cast<ptrdiff_t>(tap.first) * destW_;
  const uint32_t* top = wide_.data() + topAt;
  const bool darkRow = scanlines_ && (y & 1) != 0;
  for (int b = 0; b < bands; ++b) {
    const Range& a = changed_[static_cast<size_t>(b)][static_cast<size_t>(tap.first)];
    const Range& c = changed_[static_cast<size_t>(b)][static_cast<size_t>(tap.second)];
    if (a.empty() && c.empty()) continue;
    const Range columns{a.empty() ? c.first : c.empty() ? a.first : std::min(a.first, c.first),
                        std::max(a.last, c.last)};
    // Most of a picture is runs of equal rows, whose blend is a copy.
    if (tap.weight == 0 || SameFor(canvasPixels + static_cast<ptrdiff_t>(tap.first) * width,
                                   canvasPixels + static_cast<ptrdiff_t>(tap.second) * width,
                                   columns)) {
      const uint32_t* from = darkRow ? dark_.data() + topAt : top;
      std::copy(from + columns.first, from + columns.last + 1, row + columns.first);
    } else {
      const uint32_t* bottom = wide_.data() + static_cast<ptrdiff_t>(tap.second) * destW_;
      const uint32_t weight = static_cast<uint32_t>(tap.weight);
      for (int x = columns.first; x <= columns.last; ++x) {
        row[x] = top[x] == bottom[x] ? top[x] : BlendPixels(top[x], bottom[x], weight);
      }
      if (darkRow) {
        for (int x = columns.first; x <= columns.last; ++x) {
          row[x] = BlendPixels(row[x], 0, kScanlineDarkening);
        }
      }
    }
    AddToRects(bandRects_[static_cast<size_t>(b)], y, columns);
  }
}

const std::vector<DisplayRect>& CanvasScaler::ScaleRows(const uint32_t* canvasPixels,
                                                        const CanvasChanges* told, uint32_t* out,
                                                        int pitchPixels) {
  rects_.clear();
  if (destW_ <= 0 || destH_ <= 0 || canvas_.width <= 0) return rects_;
  if (scanlines_ && dark_.size() != wide_.size()) {
    dark_.assign(wide_.size(), 0);
    valid_ = false;
  }
  // Every row written, or changes found, come as one band.
  const bool byBands = valid_ && told != nullptr;
  const int bands = byBands ? kChangeBands : 1;
  // Each canvas row is scaled across, all of its bands, before the next:
  // a row the same as the one above copies that one's finished result.
  touched_.clear();
  if (byBands) {
    for (int y : told->Rows()) ScaleCanvasRow(canvasPixels, told, byBands, y);
  } else {
    for (int y = 0; y < canvas_.height; ++y) ScaleCanvasRow(canvasPixels, told, byBands, y);
  }
  if (!valid_) lastKept_ = told == nullptr;
  valid_ = true;
  if (touched_.empty()) return rects_;
  for (std::vector<DisplayRect>& rects : bandRects_) rects.clear();
  // Only the output rows the changed canvas rows reach, top to bottom: the
  // runs of successive rows overlap or follow each other.
  int from = 0, to = -1;
  for (int r : touched_) {
    const int first = firstOutRow_[static_cast<size_t>(r)];
    const int last = lastOutRow_[static_cast<size_t>(r)];
    if (first > last) continue;
    if (first > to + 1) {
      for (int y = from; y <= to; ++y) ScaleOutputRow(canvasPixels, bands, out, pitchPixels, y);
      from = first;
    }
    to = std::max(to, last);
  }
  for (int y = from; y <= to; ++y) ScaleOutputRow(canvasPixels, bands, out, pitchPixels, y);
  // The next call starts from no changes.
  for (int r : touched_) {
    for (std::vector<Range>& band : changed_) band[static_cast<size_t>(r)] = Range{};
  }
  for (const std::vector<DisplayRect>& rects : bandRects_) {
    rects_.insert(rects_.end(), rects.begin(), rects.end());
  }
  return rects_;
}

}  // namespace vextron
