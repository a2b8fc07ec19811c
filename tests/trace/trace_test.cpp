// The diagnostic trace: what a real binary tells about its pictures and keys
// when VEXTRON_TRACE names a file.
#include "services/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "services/os/utf8_path.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// The process trace is opened once from the environment, so the variable is
// set before any test runs.
const fs::path kTracePath = [] {
  fs::path path = fs::temp_directory_path() / ("vextron-trace-" + std::to_string(getpid()));
  setenv("VEXTRON_TRACE", path.string().c_str(), 1);
  return path;
}();

// Declared after kTracePath, so it is destroyed first and the path still exists when the
// destructor uses it. The error_code form of remove keeps a failure from throwing out of the
// destructor.
struct RemoveTraceAtExit {
  ~RemoveTraceAtExit() {
    std::error_code error;
    fs::remove(kTracePath, error);
  }
} removeTraceAtExit;

// Splits each line at blanks, so a field that held a raw blank would come apart in two. fromByte
// has to be the start of a line; a file that cannot be opened gives no lines.
std::vector<std::vector<std::string>> ReadLines(const fs::path& path, size_t fromByte = 0) {
  std::ifstream in(path);
  in.seekg(static_cast<std::streamoff>(fromByte));
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    lines.push_back(fields);
  }
  return lines;
}

// A missing file counts as empty, so the caller then reads from byte 0.
size_t TraceSize() {
  std::error_code error;
  const auto size = fs::file_size(kTracePath, error);
  return error ? 0 : size;
}

TEST(Trace, RecordsEachPresentedPictureAndEachDeliveredKey) {
  // Other tests in this process may write to the same trace; only what follows this byte belongs
  // to this test.
  const size_t before = TraceSize();
  testing::HeadlessSession session;
  Runtime& runtime = *session.runtime;
  session.platform.KeyAt(30'000, Key::Left);
  session.platform.KeyAt(30'000, Key::F9, {}, true);
  session.platform.TypeAt(40'000, "x");
  runtime.screen().SetScreenMode(1, 0);  // shows the cleared screen while it takes its time
  runtime.screen().SetPixel(10, 10, 3);
  runtime.PresentIfChanged();
  const int64_t firstShown = session.now();
  runtime.Wait(2000);
  runtime.Wait(1);  // the keys arrive; the picture stays as it is
  // Setting the pixel counts as a change though the picture ends up equal, so this gives a third
  // picture line with the second one's checksum.
  runtime.screen().SetPixel(10, 10, 0);
  runtime.screen().SetPixel(10, 10, 3);  // changed and changed back
  runtime.PresentIfChanged();
  runtime.screen().SetPixel(11, 10, 3);
  runtime.PresentIfChanged();
  const int64_t lastShown = session.now();

  std::vector<std::vector<std::string>> pictures, inputs;
  for (const auto& fields : ReadLines(kTracePath, before)) {
    ASSERT_FALSE(fields.empty());
    if (fields[0] == "picture") pictures.push_back(fields);
    if (fields[0] == "key" || fields[0] == "text") inputs.push_back(fields);
  }
  // The four are the cleared screen of SetScreenMode, the pixel at 10, the same picture again and
  // the pixel at 11; the two waits add none. The fields are kind, wall time, emulated time in
  // microseconds and checksum.
  ASSERT_EQ(pictures.size(), 4u) << "a still picture is not presented again";
  EXPECT_EQ(pictures[1][2], std::to_string(firstShown));
  EXPECT_EQ(pictures[3][2], std::to_string(lastShown));
  EXPECT_NE(pictures[0][3], pictures[1][3]);
  EXPECT_EQ(pictures[1][3], pictures[2][3]) << "the same picture, the same checksum";
  EXPECT_NE(pictures[2][3], pictures[3][3]);
  EXPECT_EQ(pictures[0][3].size(), 16u);
  EXPECT_LE(std::stoll(pictures[0][1]), std::stoll(pictures[3][1])) << "wall time runs on";

  // Three scheduled events give four lines: the typed x comes both as a key named Other and as
  // text.
  ASSERT_EQ(inputs.size(), 4u);
  // One step of Wait is 50 microseconds: 2000 + 1 steps make 100'050. The events were due at
  // 30'000 and 40'000, but their lines carry the time of delivery.
  const int64_t delivered = firstShown + 100'050;  // when the pacer looks after the wait
  // Kind and wall time are copied from the line itself, so the comparison checks the emulated
  // time, the tail and that no further field follows.
  auto expect = [&](size_t i, std::vector<std::string> tail) {
    std::vector<std::string> wanted{inputs[i][0], inputs[i][1], std::to_string(delivered)};
    wanted.insert(wanted.end(), tail.begin(), tail.end());
    EXPECT_EQ(inputs[i], wanted);
  };
  expect(0, {"Left"});
  expect(1, {"F9", "repeat"});
  expect(2, {"Other"});
  expect(3, {"x"});
  EXPECT_EQ(inputs[3][0], "text");
}

TEST(Trace, EscapesBlanksAndBytesOutsideAscii) {
  const fs::path path = kTracePath.string() + "-text";
  {
    TraceLog log(path.string());
    InputEvent text;
    text.type = InputEvent::Type::Text;
    // A raw blank would split the field and a raw backslash would look like an escape, so both are
    // escaped, like the two UTF-8 bytes of the last letter.
    text.text = "a b\\\xC3\xA9";
    log.Input(7, text);
  }
  const auto lines = ReadLines(path);
  fs::remove(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            (std::vector<std::string>{"text", lines[1][1], "7", "a\\x20b\\x5C\\xC3\\xA9"}));
}

// Each line is in the file as soon as it is written, ending in LF alone as on
// every system (Windows' C run-time would add CR in text mode and wait for
// 4 KiB), in a folder whose name holds letters outside ASCII.
TEST(Trace, EachLineReachesTheFileAsWritten) {
  testing::TempWorkDir dir(false);
  const std::string folder = "Spur \xC3\x9C \xF0\x9D\x84\x9E";
  ASSERT_TRUE(fs::create_directory(os::PathFromUtf8(folder)));
  TraceLog log(folder + "/trace");
  ASSERT_TRUE(log.on());
  InputEvent quit;
  quit.type = InputEvent::Type::Quit;
  log.Input(9, quit);
  // Read while the log is still open, so a line held back in a buffer would be missing. Binary
  // mode keeps any CR visible.
  std::ifstream in(os::PathFromUtf8(folder) / "trace", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << bytes;
  EXPECT_TRUE(bytes.ends_with(" 9\n")) << bytes;
}

TEST(Trace, TellsEachSoundDeviceOpenedOrNone) {
  const fs::path path = kTracePath.string() + "-sound";
  {
    TraceLog log(path.string());
    log.Sound("wasapi", 240);
    log.Sound("", 0);
    log.Sound("a b", 512);
  }
  const auto lines = ReadLines(path);
  fs::remove(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], (std::vector<std::string>{"sound", lines[1][1], "wasapi", "240"}));
  EXPECT_EQ(lines[2], (std::vector<std::string>{"sound", lines[2][1], "none"}));
  EXPECT_EQ(lines[3], (std::vector<std::string>{"sound", lines[3][1], "a\\x20b", "512"}));
}

TEST(Trace, EachOpeningStartsWithTheProcessStart) {
  const fs::path path = kTracePath.string() + "-own";
  {
    TraceLog first(path.string());
    TraceLog second(path.string());  // a chained program appends to the same file
    ASSERT_TRUE(first.on());
    // Written by the first log after the second has opened: it must land behind the second start
    // line, not over it.
    first.Picture(5, Frame{});
  }
  const auto lines = ReadLines(path);
  fs::remove(path);
  ASSERT_EQ(lines.size(), 3u);
  const std::string pid = std::to_string(getpid());
  EXPECT_EQ(lines[0], (std::vector<std::string>{"start", lines[0][1], "pid", pid}));
  // Equal down to the wall time, since the line tells when the process started, not when the log
  // was opened.
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(lines[2][0], "picture");
  EXPECT_EQ(lines[2][2], "5");
}

// A picture that names its changed rows is checked by reading only those,
// and still gets the checksum of the whole picture.
TEST(Trace, APictureOfChangedRowsGetsTheChecksumOfTheWhole) {
  const fs::path path = kTracePath.string() + "-rows";
  std::vector<uint64_t> wanted;
  {
    TraceLog log(path.string());
    Frame frame;
    frame.pixels.assign(320 * 200, 0x0000AA);
    // The wanted checksum is taken from the whole frame, while the log may rely on the flagged
    // rows; both must agree after each change.
    auto trace = [&] {
      log.Picture(1, frame);
      wanted.push_back(PictureChecksum(frame));
    };
    trace();
    frame.changedRows.assign(200, 0);
    frame.pixels[320 * 7 + 3] = 0xFFFFFF;
    frame.changedRows[7] = 1;
    trace();
    frame.changedRows.assign(200, 0);
    frame.border = 0x555555;
    trace();  // nothing in the rows changed
    frame.pixels[320 * 199] = 0xAA0000;
    frame.pixels[320 * 7 + 3] = 0x0000AA;
    frame.changedRows[7] = frame.changedRows[199] = 1;
    trace();
    // 640 x 100 is 64'000 pixels, just like 320 x 200, so the pixel count does not give the new
    // shape away. No row is flagged, yet anything kept for rows of the old width no longer fits.
    frame.width = 640, frame.height = 100;
    frame.changedRows.assign(100, 0);  // of another shape: read afresh
    trace();
  }
  const auto lines = ReadLines(path);
  fs::remove(path);
  ASSERT_EQ(lines.size(), wanted.size() + 1);
  for (size_t i = 0; i < wanted.size(); ++i) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(wanted[i]));
    EXPECT_EQ(lines[i + 1][3], hex) << i;
  }
  // Without these, a checksum blind to the changes would agree on both sides and pass.
  EXPECT_NE(wanted[0], wanted[1]);
  EXPECT_NE(wanted[1], wanted[2]);
  EXPECT_NE(wanted[2], wanted[3]);
}

TEST(Trace, StaysOffWithoutAWritableFile) {
  for (const char* path : {"", "/nonexistent-dir/trace"}) {
    TraceLog log(path);
    EXPECT_FALSE(log.on()) << path;
    log.Picture(1, Frame{});  // harmless when off
  }
}

TEST(Trace, ChecksumSeesEveryPartOfThePicture) {
  Frame base;
  base.pixels.assign(320 * 200, 0x0000AA);
  struct Case {
    const char* what;
    void (*change)(Frame&);
  };
  // Pixel 32001 is row 100, column 1, and changes by a single bit. The new shape keeps the 64'000
  // pixels and only divides them into other rows.
  const Case cases[] = {
      {"first pixel", [](Frame& f) { f.pixels.front() = 0x0000AB; }},
      {"last pixel", [](Frame& f) { f.pixels.back() = 0xAAAAAA; }},
      {"a middle pixel", [](Frame& f) { f.pixels[32001] ^= 1; }},
      {"two pixels swapped", [](Frame& f) { f.pixels[5] = 1, f.pixels[6] = 2; }},
      {"border", [](Frame& f) { f.border = 0x555555; }},
      {"shift", [](Frame& f) { f.shiftPixels = -8; }},
      {"shape", [](Frame& f) { f.width = 640, f.height = 100; }},
  };
  const uint64_t original = PictureChecksum(base);
  // The same two values as in the swapped case, in the other order: a plain sum of the pixels
  // would not tell them apart.
  Frame swapped = base;
  swapped.pixels[5] = 2, swapped.pixels[6] = 1;
  for (const Case& c : cases) {
    Frame changed = base;
    c.change(changed);
    EXPECT_NE(PictureChecksum(changed), original) << c.what;
    if (std::string(c.what) == "two pixels swapped") {
      EXPECT_NE(PictureChecksum(changed), PictureChecksum(swapped)) << c.what;
    }
  }
  EXPECT_EQ(PictureChecksum(base), original);
}

}  // namespace
}  // namespace vextron
