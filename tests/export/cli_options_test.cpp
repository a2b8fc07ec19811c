// The exporter's command line: sizes, moments and what is refused.
#include "export/cli_options.h"

#include <gtest/gtest.h>

namespace vextron {
namespace {

// Runs option texts through ParseSize and ParseMoment and whole argument lists through ParseCli,
// from tables of accepted and refused input. Parsed values are compared only where the text is
// accepted, so a refusal promises nothing about its outputs. The last test covers how options
// combine: --at turns the one output from a video into a picture, and a refusal must say what was
// wrong.
TEST(ExportSizeOption, WidthByHeightOrAHeightAtFourToThree) {
  struct Case {
    const char* text;
    bool ok;
    // A bare height gets a 4:3 width: 720 * 4 / 3 is 960, while 601 * 4 / 3 is 801.33 and becomes
    // the even 802.
    int width, height;
  } cases[] =
      {
          {"1440x1080", true, 1440, 1080}, {"1920X1080", true, 1920, 1080},
          {"1080", true, 1440, 1080},      {"720", true, 960, 720},
          {"601", true, 802, 601},  // the width rounded to even; the height is checked later
          {"x1080", false, 0, 0},          {"1440x", false, 0, 0},
          {"-720", false, 0, 0},           {"12ax3", false, 0, 0},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int width = 0, height = 0;
    EXPECT_EQ(ParseSize(c.text, width, height), c.ok);
    if (c.ok) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
  }
}

// After a colon the seconds need two digits and stay below 60, so 1:5 and 1:60 fail; without a
// colon 75 is simply 75 seconds.
TEST(ExportMomentOption, MinutesAndSeconds) {
  struct Case {
    const char* text;
    bool ok;
    int64_t micros;
  } cases[] = {
      {"0:05", true, 5'000'000},
      {"1:30", true, 90'000'000},
      {"12:00.25", true, 720'250'000},
      {"75", true, 75'000'000},
      {"2.5", true, 2'500'000},
      {"1:60", false, 0},
      {"1:5", false, 0},
      {"a:00", false, 0},
      {"1:", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No accepted row expects -1, so a parse that returns true without storing a moment fails
    // below.
    int64_t micros = -1;
    EXPECT_EQ(ParseMoment(c.text, micros), c.ok);
    if (c.ok) {
      EXPECT_EQ(micros, c.micros);
    }
  }
}

TEST(ExportCommandLine, AVideoOrAPictureOfOneReplay) {
  std::string error;
  auto video = ParseCli({"game.vrp", "out.mp4", "--size", "720"}, error);
  ASSERT_TRUE(video) << error;
  EXPECT_EQ(video->replayPath, "game.vrp");
  EXPECT_EQ(video->exportOptions.outPath, "out.mp4");
  EXPECT_EQ(video->exportOptions.width, 960);
  EXPECT_FALSE(video->exportOptions.atMicros);

  // Here the option stands between the two paths, which must still be told apart by their order.
  // 1:02 is 62 seconds.
  auto picture = ParseCli({"game.vrp", "--at", "1:02", "shot.png"}, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->exportOptions.outPath, "shot.png");
  EXPECT_EQ(picture->exportOptions.atMicros, 62'000'000);
  EXPECT_EQ(picture->exportOptions.width, 1440);

  struct Refused {
    std::vector<std::string> args;
    const char* says;
  } refused[] = {
      {{"game.vrp"}, "the video file"},
      {{"game.vrp", "a.webm", "b.webm"}, "the video file"},
      {{"game.vrp", "a.webm", "--at", "0:01", "b.png"}, "no video file"},
      {{"game.vrp", "a.webm", "--size"}, "--size needs"},
      {{"game.vrp", "a.webm", "--size", "big"}, "--size big"},
      {{"game.vrp", "--at", "0:01"}, "a PNG file"},
      {{"game.vrp", "a.webm", "--fast"}, "unknown option --fast"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.says);
    EXPECT_FALSE(ParseCli(r.args, error));
    EXPECT_NE(error.find(r.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vextron
