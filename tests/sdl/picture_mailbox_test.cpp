#include "platform/sdl/picture_mailbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vextron {
namespace {

Frame Picture(int width, int height, uint32_t fill) {
  Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<size_t>(width * height), fill);
  return frame;
}

// The next picture from `last`: the given rows repainted, and the rows
// marked as changed the way the screen marks them.
Frame Changed(const Frame& last, const std::vector<int>& rows, uint32_t colour) {
  Frame next = last;
  next.changedRows.assign(static_cast<size_t>(last.height), 0);
  for (int y : rows) {
    for (int x = 0; x < last.width; ++x) next.pixels[static_cast<size_t>(y * last.width + x)] = colour;
    next.changedRows[static_cast<size_t>(y)] = 1;
  }
  next.border = colour;
  return next;
}

// Whatever the order of puts and takes, the picture taken is the one put
// last, and the rows it names as changed cover every row that differs from
// the picture taken before.
TEST(PictureMailbox, TakesTheLatestPictureAndNamesEveryRowThatChanged) {
  struct Step {
    std::vector<int> rows;  // rows repainted by a put
    bool take;              // then a take
    bool newShape;          // the put is a picture of another size, rows unknown
  };
  const Step steps[] = {
      {{}, true, true},       {{1}, true, false},    {{2}, false, false}, {{4}, true, false},
      {{0, 5}, false, false}, {{3}, false, false},   {{3}, true, false},  {{}, true, false},
      {{2}, true, true},      {{1, 2}, true, false}, {{0}, false, false}, {{5}, true, false},
  };
  PictureMailbox mailbox;
  Frame shown;
  Frame put = Picture(8, 6, 0);
  Frame taken;  // what the main thread took before
  uint32_t colour = 1;
  bool wasTaken = true;
  for (size_t n = 0; n < std::size(steps); ++n) {
    SCOPED_TRACE(n);
    const Step& step = steps[n];
    if (step.newShape) {
      put = Picture(put.width == 8 ? 16 : 8, 6, colour);
    } else {
      put = Changed(put, step.rows, colour);
    }
    ++colour;
    EXPECT_EQ(mailbox.Put(put), wasTaken) << "a wake only when the last picture was taken";
    wasTaken = false;
    if (!step.take) continue;
    ASSERT_TRUE(mailbox.Take(shown));
    wasTaken = true;
    EXPECT_EQ(shown.pixels, put.pixels);
    EXPECT_EQ(shown.width, put.width);
    EXPECT_EQ(shown.border, put.border);
    if (!shown.changedRows.empty()) {
      ASSERT_EQ(taken.width, shown.width);
      ASSERT_EQ(shown.changedRows.size(), 6u);
      for (int y = 0; y < 6; ++y) {
        const auto row = [y](const Frame& f) {
          return std::vector<uint32_t>(f.pixels.begin() + y * f.width,
                                       f.pixels.begin() + (y + 1) * f.width);
        };
        if (row(shown) != row(taken)) {
          EXPECT_NE(shown.changedRows[y], 0) << "row " << y;
        }
      }
    }
    taken = shown;
  }
  EXPECT_FALSE(mailbox.Take(shown)) << "nothing new";
}

TEST(PictureMailbox, NamesOnlyTheRowsThatChanged) {
  PictureMailbox mailbox;
  Frame shown;
  Frame put = Picture(4, 5, 0);
  mailbox.Put(put);
  mailbox.Take(shown);
  EXPECT_TRUE(shown.changedRows.empty()) << "the first picture: every row";
  put = Changed(put, {1}, 7);
  mailbox.Put(put);
  put = Changed(put, {3}, 8);
  mailbox.Put(put);
  ASSERT_TRUE(mailbox.Take(shown));
  EXPECT_EQ(shown.changedRows, (std::vector<uint8_t>{0, 1, 0, 1, 0}));
  EXPECT_EQ(shown.pixels, put.pixels);
}

}  // namespace
}  // namespace vextron
