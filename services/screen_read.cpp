// Reading the screen back as characters. Graphics cells are matched against
// the character set through an index of glyph patterns.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "services/screen.h"

namespace vextron {
namespace {

uint64_t PatternKey(const std::array<uint8_t, 8>& rows) {
  uint64_t key = 0;
  for (uint8_t bits : rows) key = key << 8 | bits;
  return key;
}

// Sorted (pattern, character) pairs, one per distinct pattern. Where several
// codes share a shape (the blanks 0, 32 and 255, say) the printable ASCII one
// wins, so text reads back as it was printed.
class GlyphIndex {
 public:
  GlyphIndex() {
    std::array<bool, 256> taken{};
    auto add = [&](int code) {
      entries_[size_++] = {PatternKey(kGlyphs[static_cast<size_t>(code)]), static_cast<char>(code)};
      taken[static_cast<size_t>(code)] = true;
    };
    for (int code = 32; code < 127; ++code) add(code);
    for (int code = 0; code < 256; ++code) {
      if (!taken[static_cast<size_t>(code)]) add(code);
    }
    // Stable, so the first-added code of a shared pattern stays in front.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  char Find(uint64_t key) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                     [](const auto& entry, uint64_t k) { return entry.first < k; });
    return it != entries_.end() && it->first == key ? it->second : '?';
  }

 private:
  std::array<std::pair<uint64_t, char>, 256> entries_{};
  size_t size_ = 0;
};

}  // namespace

std::string Screen::TextAt(int row, int column, int length) const {
  std::string text;
  if (row < 1 || row > kTextRows || column < 1 || length <= 0) return text;
  const int last = std::min(column + length - 1, state_.textWidth);
  if (!InGraphics()) {
    for (int c = column; c <= last; ++c) text.push_back(static_cast<char>(Cell(row, c).character));
    return text;
  }
  static const GlyphIndex index;
  for (int c = column; c <= last; ++c) {
    uint64_t key = 0;
    bool valid = true;
    for (int y = 0; y < 8; ++y) {
      const uint8_t* p =
          &pixels_[static_cast<size_t>(((row - 1) * 8 + y) * kScreenWidth + (c - 1) * 8)];
      uint8_t bits = 0;
      for (int x = 0; x < 8; ++x) {
        if (p[x] == 3) {
          bits |= static_cast<uint8_t>(0x80 >> x);
        } else if (p[x] != 0) {
          valid = false;
        }
      }
      key = key << 8 | bits;
    }
    text.push_back(!valid ? '?' : key == 0 ? ' ' : index.Find(key));
  }
  return text;
}

}  // namespace vextron
