// Saved pictures: numbered names that never replace a file, and the exact
// pixels of the picture.
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/sdl/png_reading.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

Frame Picture(int width, uint32_t seed) {
  Frame frame;
  frame.width = width;
  frame.height = 200;
  // Border and shift are set so that a save which applied them would fail the size or pixel check.
  frame.border = 0x00AAAA;
  frame.shiftPixels = 8;
  frame.pixels.resize(static_cast<size_t>(width) * 200);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    // The multiplier is odd, so the low 24 bits differ for every pixel of a picture and a moved
    // pixel breaks the comparison. The mask keeps the top byte zero, as ReadPng returns it.
    frame.pixels[i] = static_cast<uint32_t>((i * 2654435761u + seed) & 0xFFFFFF);
  }
  return frame;
}

// Number 2 is taken beforehand, so the saves must go to 1 and then 3. The prefix VTR1 counts from
// 1 on its own.
TEST(Screenshot, NumberedNamesNeverReplaceAFile) {
  testing::TempWorkDir dir(false);
  dir.WriteFile("VTR0002.PNG", "someone else's");
  const Frame first = Picture(320, 1), second = Picture(320, 2), third = Picture(640, 3);
  EXPECT_EQ(SaveScreenshot(first, "VTR"), "VTR0001.PNG");
  EXPECT_EQ(SaveScreenshot(second, "VTR"), "VTR0003.PNG");
  EXPECT_EQ(SaveScreenshot(third, "VTR1", dir.path()), "VTR10001.PNG");
  EXPECT_EQ(dir.ReadFile("VTR0002.PNG"), "someone else's");
  // Each file holds its own picture, without the border, pixel for pixel.
  EXPECT_EQ(testing::ReadPng("VTR0001.PNG", 320, 200), first.pixels);
  EXPECT_EQ(testing::ReadPng("VTR0003.PNG", 320, 200), second.pixels);
  EXPECT_EQ(testing::ReadPng("VTR10001.PNG", 640, 200), third.pixels);
}

TEST(Screenshot, NothingIsLeftBehindWhenThePictureCannotBeWritten) {
  testing::TempWorkDir dir(false);
  Frame broken = Picture(320, 4);
  // 100 pixels where 320 x 200 needs 64000: the save must report an empty name.
  broken.pixels.resize(100);
  EXPECT_EQ(SaveScreenshot(broken, "VTR"), "");
  EXPECT_FALSE(dir.Exists("VTR0001.PNG"));
  EXPECT_EQ(SaveScreenshot(Picture(320, 5), "VTR", dir.path() / "missing"), "");
}

}  // namespace
}  // namespace vextron
