// The sprite file's words: packing pictures, the text form of the pictures,
// and loading the twenty arrays item by item.
#include "datafiles/sprite_file.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/sprite_picture.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

TEST(SpritePicture, PacksRowsIntoWholeBytesLowByteFirst) {
  // 3 x 2: rows 3 0 1 and 2 2 2 are the bytes 0xC4 and 0xA8, one word.
  const SpritePicture small = ParseSpritePicture("width 3 height 2\n3.1\n222\n");
  EXPECT_EQ(PackSprite(small), (SpriteArray{6, 2, -22332}));
  // 5 x 3: two bytes a row, six bytes in three words.
  const SpritePicture wide = ParseSpritePicture(
      "# five wide\n\nwidth 5 height 3\r\n"
      "12301\r\n00003\r\n3....\r\n");
  const SpriteArray words = PackSprite(wide);
  EXPECT_EQ(words, (SpriteArray{10, 3, static_cast<int16_t>(0x406C), static_cast<int16_t>(0xC000),
                                static_cast<int16_t>(0x00C0)}));
  EXPECT_EQ(SpriteWordsNeeded(5, 3), 5);
  const SpritePicture back = UnpackSprite(words);
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, wide.pixels);
}

TEST(SpritePicture, RefusesMalformedText) {
  const std::string cases[] = {
      "",                                                     // no size
      "size 2 2\n..\n..\n",                                   // not the size line
      "width 2 height 2\n..\n",                               // a row missing
      "width 2 height 2\n..\n...\n",                          // a row too long
      "width 2 height 1\n.4\n",                               // not a pixel value
      "width 2 height 1\n..\n..\n",                           // a row too many
      "width 0 height 1\n\n",                                 // no width
      "width 321 height 1\n" + std::string(321, '.') + "\n",  // wider than the screen
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseSpritePicture(text), std::invalid_argument);
  }
  EXPECT_THROW(UnpackSprite(SpriteArray{48, 10, 0, 0}), std::invalid_argument);
}

// Item k of the file, over the whole range of a word.
int Item(int k) { return (k * 2741) % 65536 - 32768; }

// Items first .. last - 1 with a separator between them.
std::string Items(const char* separator, int first, int last) {
  std::string text;
  for (int k = first; k < last; ++k) {
    if (k > first) text += separator;
    text += std::to_string(Item(k));
  }
  return text;
}

class SpriteFileTest : public ::testing::Test {
 protected:
  ErrorCode LoadError() {
    try {
      LoadSpriteFile(session.runtime->files(), sprites);
    } catch (const RuntimeError& error) {
      return error.code();
    }
    ADD_FAILURE() << "the file loaded";
    return ErrorCode::IllegalFunctionCall;
  }

  TempWorkDir dir{false};
  HeadlessSession session;
  SpriteSet sprites;
};

TEST_F(SpriteFileTest, LoadsTheArraysInOrderFromLinesOrCommas) {
  constexpr int kItems = 1688;
  ASSERT_EQ(std::accumulate(kSpriteArrayItems.begin(), kSpriteArrayItems.end(), 0), kItems);
  const std::string layouts[] = {
      Items("\r\n", 0, kItems) + "\r\n",                             // one item a line
      Items(",", 0, kItems),                                         // commas, no final line end
      Items(" , ", 0, 900) + "\r\n" + Items("  \r\n", 900, kItems),  // mixed, with blanks
  };
  for (const std::string& layout : layouts) {
    dir.WriteFile(kSpriteFileName, layout);
    sprites = {};
    LoadSpriteFile(session.runtime->files(), sprites);
    int k = 0;
    for (int a = 1; a <= kSpriteArrayCount; ++a) {
      ASSERT_EQ(static_cast<int>(sprites[a].size()), kSpriteArrayItems[a - 1]);
      for (const int16_t word : sprites[a]) ASSERT_EQ(word, Item(k++)) << "array " << a;
    }
  }
}

TEST_F(SpriteFileTest, AWordWrittenUnsignedIsOverflow) {
  dir.WriteFile(kSpriteFileName, "65535\r\n" + Items("\r\n", 1, 1688) + "\r\n");
  EXPECT_EQ(LoadError(), ErrorCode::Overflow);
}

TEST_F(SpriteFileTest, AShortFileIsInputPastEnd) {
  dir.WriteFile(kSpriteFileName, Items("\r\n", 0, 1687) + "\r\n\x1a");
  EXPECT_EQ(LoadError(), ErrorCode::InputPastEnd);
}

TEST_F(SpriteFileTest, AMissingFileIsFileNotFound) {
  EXPECT_EQ(LoadError(), ErrorCode::FileNotFound);
}

}  // namespace
}  // namespace vextron
