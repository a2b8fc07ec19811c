// A scripted level of the real game exported and read back as a player
// reads it: container, codecs, size, length, sound, and pictures that match
// the window's composition at the moment each frame shows.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "export/composed_picture.h"
#include "export/export_error.h"
#include "export/export_platform.h"
#include "export/export_replay.h"
#include "tests/export/scripted_level.h"
#include "tests/export/video_reader.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::ReadVideoFile;
using testing::ScriptedLevel;

// Exports the scripted level with ExportReplay, reads the file back with ReadVideoFile or ReadPng,
// and compares it with a reference made without any file. FrameAt plays the same script again on
// an ExportPlatform and keeps the frame shown at the wanted moment; Composed then draws that frame
// at the output's size. This works only while two runs of one script give the same pictures at the
// same times. Video is compared within a tolerance, PNG pixel for pixel.
constexpr int64_t kLength = 5'000'000;  // loading, the level's start and some play
constexpr int64_t kPictureAt = 4'000'000;

// A folder for the outputs, removed after.
struct OutputFolder {
  // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer, and
  // the string is the folder's path afterwards.
  OutputFolder() {
    std::string pattern = (fs::temp_directory_path() / "vextron-export-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  // The error_code overload reports a failed removal without throwing, which a destructor must not
  // do.
  ~OutputFolder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  fs::path path;
};

// The picture presented last at or before a moment, from the same run on
// the export's platform.
Frame FrameAt(int64_t at, int64_t length) {
  // Each picture up to the moment replaces the one before, so the last to arrive stands; this
  // counts on pictures coming in time order.
  struct Keep : ExportSink {
    int64_t at = 0;
    Frame frame;
    void Picture(const Frame& f, int64_t micros) override {
      if (micros <= at) frame = f;
    }
    void Sound(const float*, int64_t, int64_t) override {}
    void TimePassed(int64_t) override {}
  } keep;
  keep.at = at;
  ExportPlatform platform(keep);
  // The script takes the full length, not the moment, so that it is the same script the export
  // played.
  ScriptedLevel(length).run(platform);
  return keep.frame;
}

std::vector<uint32_t> Composed(const Frame& frame, int width, int height) {
  ComposedPicture picture(width, height);
  picture.Show(frame);
  return picture.pixels();
}

// The largest difference in any one channel, with the top byte left out: 0x102030 against 0x10282E
// differs by 0, 8 and 2, which gives 8.
int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

// The frame's border colour, the black beside the 4:3 canvas, and the
// picture as the window composes it, within what lossy 4:2:0 coding keeps.
void ExpectLooksLike(const std::vector<uint32_t>& got, const Frame& frame, int width, int height,
                     int tolerance) {
  // The pixel reads below index by width and height, so a picture of another size, or an empty one
  // from a failed read, has to stop here.
  ASSERT_EQ(got.size(), static_cast<size_t>(width) * height);
  const DisplayLayout layout = FitCanvas(width, height, CanvasFor(frame), frame.width);
  const DisplayRect& dest = layout.dest;
  // Column 1 is read next as part of the black bar, so the canvas must start well to the right of
  // it.
  ASSERT_GT(dest.x, 4) << "the canvas is narrower than 4:3, black at both sides";
  EXPECT_LE(ChannelDifference(got[static_cast<size_t>(height / 2) * width + 1], 0), tolerance);
  // A few pixels inside the canvas's left edge at half its height: past the blur beside the black
  // bar, still within the border.
  const int borderX = dest.x + layout.prescaleX * 2, middleY = dest.y + dest.h / 2;
  EXPECT_LE(ChannelDifference(got[static_cast<size_t>(middleY) * width + borderX], frame.border),
            tolerance);
  // Lossy coding blurs the edges between colours; whole 8 x 8 blocks keep
  // their mean colour unless something is missing or out of place.
  const std::vector<uint32_t> expected = Composed(frame, width, height);
  // Only whole blocks count; a remainder at the right or bottom is left out. 1440 x 1080 gives 180
  // * 135 = 24300 blocks.
  int far = 0, blocks = 0;
  for (int by = 0; by + 8 <= height; by += 8) {
    for (int bx = 0; bx + 8 <= width; bx += 8, ++blocks) {
      int most = 0;
      for (int shift : {16, 8, 0}) {
        int sum = 0;
        for (int y = by; y < by + 8; ++y) {
          for (int x = bx; x < bx + 8; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            // Differences keep their sign, so blur that lifts half a block by 10 and lowers the
            // other half by 10 sums to 0, while a shifted or missing shape does not cancel.
            sum += static_cast<int>((got[i] >> shift) & 0xFF) -
                   static_cast<int>((expected[i] >> shift) & 0xFF);
          }
        }
        // The division by the 64 pixels drops the fraction: a sum of 1087 gives 16 and passes,
        // 1088 gives 17 and counts as far off.
        most = std::max(most, std::abs(sum) / 64);
      }
      far += most > 16;
    }
  }
  // With 24300 blocks the limit is 25, so 24 may be far off; with 10800 blocks, at 960 x 720, it
  // is 11. The tolerance argument plays no part here.
  EXPECT_LT(far, blocks / 1000 + 1) << far << " of " << blocks << " blocks far off";
}

struct VideoCase {
  const char* extension;
  const char* container;  // a part of libavformat's name for it
  AVCodecID video, audio;
};

class ExportedVideo : public ::testing::TestWithParam<VideoCase> {};

TEST_P(ExportedVideo, PlaysTheLevelAsTheWindowShowsItWithItsSound) {
  const VideoCase& c = GetParam();
  OutputFolder out;
  ExportOptions options;
  options.outPath = out / (std::string("level.") + c.extension);
  const ExportResult result = ExportReplay(ScriptedLevel(kLength), options);
  // The window closes at the scripted moment, which the program sees at its next step.
  EXPECT_NEAR(result.emulatedMicros, kLength, 10'000);
  // Rounded up, so a frame that has only begun still counts: 5'000'000 microseconds make 300
  // frames, 5'001'000 make 301.
  const int64_t frames = (result.emulatedMicros * 60 + 999'999) / 1'000'000;
  EXPECT_EQ(result.videoFrames, frames);
  EXPECT_FALSE(fs::exists(options.outPath + ".tmp-" + std::to_string(getpid())));

  // Frame 240 starts at exactly 4 seconds, the moment FrameAt is asked for below, so both sides
  // show the same picture.
  const int64_t keep = kPictureAt * 60 / 1'000'000;
  const testing::ReadVideo video = ReadVideoFile(options.outPath, keep);
  // libavformat can give one reader several names in a list, such as matroska,webm, so a part of
  // it has to be enough.
  EXPECT_NE(video.container.find(c.container), std::string::npos) << video.container;
  EXPECT_EQ(video.videoCodec, c.video);
  EXPECT_EQ(video.audioCodec, c.audio);
  EXPECT_EQ(video.width, 1440);
  EXPECT_EQ(video.height, 1080);
  EXPECT_EQ(video.frames, frames);
  const double seconds = static_cast<double>(result.emulatedMicros) / 1e6;
  // The video holds whole frames, so its length may differ from the run's by up to one frame.
  EXPECT_NEAR(video.videoSeconds, seconds, 1.0 / 60);
  EXPECT_LT(video.firstFrameSeconds, 0.01) << "the pictures start with the sound";
  EXPECT_EQ(video.sampleRate, 48000);
  EXPECT_NEAR(static_cast<double>(video.samples) / 48000, seconds, 1.0 / 60);
  EXPECT_GT(video.loudest, 0.1f) << "the shots are heard";
  ExpectLooksLike(video.keptRgb, FrameAt(kPictureAt, kLength), 1440, 1080, 12);
}

// The extension doubles as the test's name, where GoogleTest takes only letters, digits and
// underscores, so it is kept without its dot.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportedVideo,
    ::testing::Values(VideoCase{"webm", "webm", AV_CODEC_ID_VP9, AV_CODEC_ID_OPUS},
                      VideoCase{"mp4", "mp4", AV_CODEC_ID_H264, AV_CODEC_ID_AAC}),
    [](const auto& info) { return std::string(info.param.extension); });

TEST(ExportSize, AnotherSizeAndRateKeepTheLength) {
  OutputFolder out;
  ExportOptions options;
  options.outPath = out / "small.webm";
  options.width = 960;
  options.height = 720;
  options.framesPerSecond = 30;
  const int64_t length = 2'500'000;
  const ExportResult result = ExportReplay(ScriptedLevel(length), options);
  // At 30 frames a second, frame 30 is the picture at 1 second, which is what FrameAt gets below.
  const testing::ReadVideo video = ReadVideoFile(options.outPath, 30);
  EXPECT_EQ(video.width, 960);
  EXPECT_EQ(video.height, 720);
  EXPECT_EQ(video.frames, (result.emulatedMicros * 30 + 999'999) / 1'000'000);
  ExpectLooksLike(video.keptRgb, FrameAt(1'000'000, length), 960, 720, 12);
}

// A failed read returns no pixels and may leave width and height untouched, so callers start them
// at 0 and see the size checks fail.
std::vector<uint32_t> ReadPng(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which sizes the buffer from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Bytes 0x12, 0x34, 0x56 become 0x123456. The top byte stays 0, and the exact comparison with
    // Composed needs the same there.
    pixels[i] = rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  }
  return pixels;
}

TEST(ExportPicture, ThePictureAtAMomentExactly) {
  OutputFolder out;
  // Both sizes go to the same file name, so the second export also has to replace an existing
  // picture.
  for (const auto& [width, height] : {std::pair{1440, 1080}, std::pair{800, 600}}) {
    ExportOptions options;
    options.outPath = out / "moment.png";
    options.width = width;
    options.height = height;
    options.atMicros = 3'500'000;
    const ExportResult result = ExportReplay(ScriptedLevel(kLength), options);
    // A picture ends the run at its moment instead of playing on to kLength.
    EXPECT_EQ(result.emulatedMicros, 3'500'000);
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = ReadPng(options.outPath, w, h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    const Frame frame = FrameAt(3'500'000, kLength);
    ExpectLooksLike(pixels, frame, width, height, 0);
    EXPECT_EQ(pixels, Composed(frame, width, height));
  }
}

TEST(ExportRefusal, WhatCannotBeMadeIsSaidAndLeavesNoFile) {
  OutputFolder out;
  struct Case {
    const char* name;
    ExportOptions options;
    const char* says;
  };
  ExportOptions badName, pastTheEnd, oddSize;
  badName.outPath = out / "level.avi";
  pastTheEnd.outPath = out / "late.png";
  pastTheEnd.atMicros = 9'000'000;
  oddSize.outPath = out / "odd.webm";
  oddSize.width = 1441;
  const Case cases[] = {
      {"another extension", badName, ".webm or .mp4"},
      {"a moment after the end", pastTheEnd, "the run ends at 0:05, before 0:09"},
      {"an odd width", oddSize, "even"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ExportReplay(ScriptedLevel(kLength), c.options);
      ADD_FAILURE() << "no error";
    } catch (const ExportError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // Checked after all the cases, so it also catches a working file left behind under another name.
  EXPECT_TRUE(fs::is_empty(out.path));
}

}  // namespace
}  // namespace vextron
