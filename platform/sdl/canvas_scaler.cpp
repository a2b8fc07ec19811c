#include "platform/sdl/canvas_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vextron {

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
  const size_t canvasPixels = static_cast<size_t>(canvas.width) * canvas.height;
  last_.assign(canvasPixels, 0);
  wide_.assign(static_cast<size_t>(canvas.height) * std::max(destW_, 0), 0);
  changed_.assign(static_cast<size_t>(canvas.height), 1);
  spans_.clear();
  spans_.reserve(static_cast<size_t>(std::max(destH_, 0)));
  valid_ = false;
}

void CanvasScaler::ScaleAcross(const uint32_t* source, uint32_t* wide) const {
  for (const ScaleTap& tap : columns_) {
    const uint32_t a = source[tap.first], b = source[tap.second];
    *wide++ = a == b ? a : BlendPixels(a, b, static_cast<uint32_t>(tap.weight));
  }
}

const std::vector<RowSpan>& CanvasScaler::Scale(const uint32_t* canvasPixels, uint32_t* out,
                                                int pitchPixels) {
  spans_.clear();
  if (destW_ <= 0 || destH_ <= 0 || canvas_.width <= 0) return spans_;
  const size_t rowBytes = static_cast<size_t>(canvas_.width) * sizeof(uint32_t);
  bool any = false;
  if (scanlines_ && dark_.size() != wide_.size()) {
    dark_.assign(wide_.size(), 0);
    valid_ = false;
  }
  for (int y = 0; y < canvas_.height; ++y) {
    const uint32_t* source = canvasPixels + static_cast<ptrdiff_t>(y) * canvas_.width;
    uint32_t* kept = last_.data() + static_cast<ptrdiff_t>(y) * canvas_.width;
    const bool changed = !valid_ || std::memcmp(source, kept, rowBytes) != 0;
    changed_[static_cast<size_t>(y)] = changed ? 1 : 0;
    if (!changed) continue;
    any = true;
    std::memcpy(kept, source, rowBytes);
    uint32_t* wide = wide_.data() + static_cast<ptrdiff_t>(y) * destW_;
    const bool asAbove = y > 0 && std::memcmp(source, source - canvas_.width, rowBytes) == 0;
    if (asAbove) {
      std::memcpy(wide, wide - destW_, static_cast<size_t>(destW_) * sizeof(uint32_t));
    } else {
      ScaleAcross(source, wide);
    }
    if (!scanlines_) continue;
    // The darkened row too, once per canvas row rather than per output row.
    uint32_t* dark = dark_.data() + static_cast<ptrdiff_t>(y) * destW_;
    if (asAbove) {
      std::memcpy(dark, dark - destW_, static_cast<size_t>(destW_) * sizeof(uint32_t));
    } else {
      for (int x = 0; x < destW_; ++x) dark[x] = BlendPixels(wide[x], 0, kScanlineDarkening);
    }
  }
  valid_ = true;
  if (!any) return spans_;
  const size_t outBytes = static_cast<size_t>(destW_) * sizeof(uint32_t);
  for (int y = 0; y < destH_; ++y) {
    const ScaleTap& tap = rows_[static_cast<size_t>(y)];
    if (!changed_[static_cast<size_t>(tap.first)] && !changed_[static_cast<size_t>(tap.second)]) {
      continue;
    }
    uint32_t* row = out + static_cast<ptrdiff_t>(y) * pitchPixels;
    const uint32_t* a = wide_.data() + static_cast<ptrdiff_t>(tap.first) * destW_;
    const bool darkRow = scanlines_ && (y & 1) != 0;
    // Most of a picture is runs of equal rows, whose blend is a copy.
    if (tap.weight == 0 ||
        std::memcmp(canvasPixels + static_cast<ptrdiff_t>(tap.first) * canvas_.width,
                    canvasPixels + static_cast<ptrdiff_t>(tap.second) * canvas_.width,
                    rowBytes) == 0) {
      std::memcpy(row, darkRow ? dark_.data() + (a - wide_.data()) : a, outBytes);
    } else {
      const uint32_t* b = wide_.data() + static_cast<ptrdiff_t>(tap.second) * destW_;
      const uint32_t weight = static_cast<uint32_t>(tap.weight);
      for (int x = 0; x < destW_; ++x) {
        row[x] = a[x] == b[x] ? a[x] : BlendPixels(a[x], b[x], weight);
      }
      if (darkRow) {
        for (int x = 0; x < destW_; ++x) row[x] = BlendPixels(row[x], 0, kScanlineDarkening);
      }
    }
    if (!spans_.empty() && spans_.back().first + spans_.back().count == y) {
      ++spans_.back().count;
    } else {
      spans_.push_back({y, 1});
    }
  }
  return spans_;
}

}  // namespace vextron
