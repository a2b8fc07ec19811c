// The bundle's format: its exact bytes, round trips, and what the reader
// and the writer refuse.
#include "host/carry/files_bundle.h"

#include <gtest/gtest.h>

#include "tests/carry/carry_fixtures.h"

namespace vextron {
namespace {

using testing::Assembled;
using testing::AsText;
using testing::PlayerFiles;

// Runs lists of files through EncodeBundle and DecodeBundle and compares the result, or the full
// text of the BundleError, with what is expected. Bad input is made in two ways: by altering an
// encoded bundle, whose checksum then no longer fits, or with Assembled and Rechecked, whose
// matching checksum lets the reader get as far as the names, sizes and counts. Refusal goes
// through Decoded and turns the outcome into a string, so that accepted and refused input can be
// compared alike.
std::vector<BundleFile> Decoded(const std::string& bytes) {
  return DecodeBundle(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Only BundleError is caught, so another kind of exception fails the test. "(read)" stands for
// input that was accepted and matches none of the expected messages.
std::string Refusal(const std::string& bytes) {
  try {
    Decoded(bytes);
  } catch (const BundleError& error) {
    return error.what();
  }
  return "(read)";
}

TEST(FilesBundleTest, TinyBundleHasExactBytes) {
  // The body's length counts from the file count up to the checksum: 1 for the count, 12 + 3 for
  // the first file and 14 + 2 for the second, each with its length byte, make 32, or 0x20.
  const Bytes expected = {
      0x89, 0x56, 0x58, 0x42, 0x0D, 0x0A, 0x1A, 0x0A,                          // magic
      0x01,                                                                    // version
      0x20,                                                                    // the body's length
      0x02,                                                                    // two files
      0x0B, 0x53, 0x43, 0x4F, 0x52, 0x45, 0x53, 0x31, 0x2E, 0x56, 0x45, 0x58,  // SCORES1.VEX
      0x02, 0x61, 0x62,                                                        // "ab"
      0x0D, 0x72, 0x65, 0x70, 0x6C, 0x61, 0x79, 0x73, 0x2F, 0x41, 0x2E, 0x76, 0x78,
      0x72,                     // replays/A.vxr
      0x01, 0x78,               // "x"
      0x1B, 0x26, 0x27, 0x2F};  // CRC-32, least significant byte first
  // Given in the wrong order on purpose: the expected bytes have the score file first, so
  // SortBundle must have moved it.
  std::vector<BundleFile> files = {{"replays/A.vxr", "x"}, {"SCORES1.VEX", "ab"}};
  SortBundle(files);
  EXPECT_EQ(EncodeBundle(files), expected);
  EXPECT_EQ(DecodeBundle(expected), files);
}

TEST(FilesBundleTest, RoundTripKeepsEveryByte) {
  std::vector<BundleFile> files = PlayerFiles();
  std::string everyByte;
  // All 256 values, among them NUL, CR, LF and 0x1A, must pass through unchanged. The result is no
  // replay, yet it is carried: what a file contains is CheckBundle's business, not the format's.
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  files.push_back({"replays/edge.vxr", everyByte});
  files.push_back({"replays/empty.vxr", ""});
  EXPECT_EQ(DecodeBundle(EncodeBundle(files)), files);
  // A bundle of no files is valid as a format; it is CheckBundle that turns it down with "it holds
  // no files".
  EXPECT_EQ(DecodeBundle(EncodeBundle({})), std::vector<BundleFile>{});
}

TEST(FilesBundleTest, SortsScoreFilesFirstThenReplaysByName) {
  // Both kinds are mixed and out of order, so neither grouping them nor sorting within a group
  // would be enough alone.
  std::vector<BundleFile> files = {
      {"replays/b.vxr", ""}, {"SCORES3.VEX", ""}, {"replays/a.vxr", ""}, {"SCORES1.VEX", ""}};
  SortBundle(files);
  std::vector<std::string> names;
  for (const BundleFile& file : files) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"SCORES1.VEX", "SCORES3.VEX", "replays/a.vxr",
                                             "replays/b.vxr"}));
}

TEST(FilesBundleTest, OnlyThePlayersFilesAreCarried) {
  for (const char* name : {"SCORES1.VEX", "SCORES2.VEX", "SCORES3.VEX", "replays/a.vxr",
                           "replays/2027-01-04_05-10-22_ACE_12340-2.vxr"}) {
    EXPECT_TRUE(CarriedFileName(name)) << name;
  }
  // Names are matched exactly, case included. A replay sits directly in replays/, ends in .vxr and
  // has a stem that is not empty and does not begin with a dot; separators and control characters
  // inside the stem are refused. This keeps an imported name from leading out of the player's
  // folder.
  for (const char* name :
       {"", "SCORES4.VEX", "scores1.vex", "SCORES1.VEX/", "VEXTRON.DAT", "VEXTRONA.DAT",
        ".vextron-folder", "../x", "/etc/passwd", "replays/", "replays/.vxr", "replays/.a.vxr",
        "replays/../a.vxr", "replays/x/a.vxr", "replays/a.txt", "replays/a\\b.vxr",
        "replays/a\nb.vxr", "/replays/a.vxr", "replays//a.vxr"}) {
    EXPECT_FALSE(CarriedFileName(name)) << name;
  }
  // 8 + 121 + 4 makes 133 bytes, beyond the 128 the reader allows a name.
  EXPECT_FALSE(CarriedFileName("replays/" + std::string(121, 'a') + ".vxr"));
}

TEST(FilesBundleTest, ReaderRefusesWhatItCannotVouchFor) {
  const std::string good = AsText(EncodeBundle(PlayerFiles()));
  // Works on a copy, so the cases do not affect each other, and leaves the old checksum in place.
  // A changed byte is therefore reported as a checksum fault unless an earlier check speaks first.
  auto changed = [&](size_t at, char to) {
    std::string bytes = good;
    bytes[at] = to;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string refusal;
  };
  // The expected texts also fix the order of the checks. The version, at byte 8 after the magic,
  // is judged before the checksum and the names, so a newer bundle is called newer even when it is
  // damaged too. Five bytes that begin the magic count as truncated, while other text is no bundle
  // at all. The control bytes are built with an explicit length of 5 to keep the NUL, and the
  // message must show them escaped.
  const Case cases[] = {
      {"empty", "", "not a VEXTRON files bundle"},
      {"a replay", testing::TinyReplayBytes(), "not a VEXTRON files bundle"},
      {"text", "SCORES1.VEX", "not a VEXTRON files bundle"},
      {"magic only", good.substr(0, 8), "truncated in the header"},
      {"half a magic", good.substr(0, 5), "truncated in the header"},
      {"newer version", changed(8, 2),
       "made by a newer VEXTRON (files format 2; this one reads format 1)"},
      {"version 0", changed(8, 0), "damaged in the header: format version 0"},
      {"cut short", good.substr(0, good.size() - 100), "truncated: it ends before its last file"},
      {"checksum cut", good.substr(0, good.size() - 1), "truncated: it ends before its last file"},
      {"a byte after its end", good + "x", "damaged: 1 bytes after its end"},
      {"a score changed", changed(40, '9'), "damaged: its checksum does not match"},
      {"checksum changed", changed(good.size() - 1, static_cast<char>(good.back() ^ 1)),
       "damaged: its checksum does not match"},
      {"parent folder", Assembled({{"../x", "x"}}),
       "damaged: a file named '../x', which is no file of the player's"},
      {"absolute path", Assembled({{"/etc/passwd", "root"}}),
       "damaged: a file named '/etc/passwd', which is no file of the player's"},
      {"out of replays", Assembled({{"replays/../../x.vxr", "x"}}),
       "damaged: a file named 'replays/../../x.vxr', which is no file of the player's"},
      {"the sprite file", Assembled({{"VEXTRON.DAT", "x"}}),
       "damaged: a file named 'VEXTRON.DAT', which is no file of the player's"},
      {"control bytes", Assembled({{std::string("\x1b[2J\0", 5), "x"}}),
       "damaged: a file named '\\x1b[2J\\x00', which is no file of the player's"},
      {"a file twice", Assembled({{"SCORES1.VEX", "a"}, {"SCORES1.VEX", "b"}}),
       "damaged: the file SCORES1.VEX twice"},
      {"a long name", Assembled({{std::string(300, 'a'), "x"}}),
       "damaged in the body: a name of 300 bytes (at most 128)"},
      {"an oversized score file", Assembled({{"SCORES1.VEX", std::string((1 << 20) + 1, ' ')}}),
       "damaged in the body: SCORES1.VEX of 1048577 bytes (at most 1048576)"},
      {"newer version, damaged too", Assembled({{"../x", ""}}, 7),
       "made by a newer VEXTRON (files format 7; this one reads format 1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.bytes), c.refusal) << c.what;
}

TEST(FilesBundleTest, ReaderRefusesCountsBeyondTheBody) {
  // The body of a bundle of one file, its count changed and the checksum made to match.
  auto counted = [](uint8_t low, uint8_t high) {
    std::string bytes = Assembled({{"SCORES1.VEX", "abc"}});
    // Byte 10 is the count, after 8 bytes of magic, the version and the body's length. Numbers are
    // stored seven bits at a time, lowest first, with 0x80 marking that more follow: 0x7F and 0x7F
    // give 127 + 127 * 128 = 16383.
    bytes.replace(10, 1,
                  high == 0 ? std::string(1, static_cast<char>(low))
                            : std::string{static_cast<char>(low | 0x80), static_cast<char>(high)});
    // The length must follow the edit: 17 with a one-byte count, 18 with two. Taken off are the 10
    // bytes before the body and the 4 of the checksum. One byte is enough because the value stays
    // below 128.
    bytes[9] = static_cast<char>(bytes.size() - 10 - 4);
    return testing::Rechecked(bytes);
  };
  EXPECT_EQ(Refusal(counted(2, 0)), "damaged: a file cut short");
  EXPECT_EQ(Refusal(counted(0x7F, 0x7F)), "damaged in the body: a count of 16383 (at most 8192)");
  EXPECT_EQ(Refusal(counted(0, 0)), "damaged: bytes after the last file");
  // With the true count the same construction reads, so the refusals above come from the count
  // alone.
  EXPECT_EQ(Decoded(counted(1, 0)), (std::vector<BundleFile>{{"SCORES1.VEX", "abc"}}));
}

TEST(FilesBundleTest, WriterRefusesWhatNoReaderWouldTake) {
  // The writer's counterpart of Refusal; "(written)" means that nothing was refused.
  auto refusal = [](const std::vector<BundleFile>& files) -> std::string {
    try {
      EncodeBundle(files);
    } catch (const BundleError& error) {
      return error.what();
    }
    return "(written)";
  };
  EXPECT_EQ(refusal({{"../x", ""}}), "no file of the player's is named '../x'");
  EXPECT_EQ(refusal({{"SCORES1.VEX", ""}, {"SCORES1.VEX", ""}}), "the file SCORES1.VEX twice");
  EXPECT_EQ(refusal({{"replays/a.vxr", std::string(kMaxReplayBytes + 1, 'x')}}),
            "replays/a.vxr: 4194305 bytes, more than 4194304");
  // These entries have empty names, which are refused as well, so the expected text shows that the
  // number of files is checked before the names.
  EXPECT_EQ(refusal(std::vector<BundleFile>(kMaxBundleFiles + 1)),
            "8193 files, and a bundle holds at most 8192");
}

}  // namespace
}  // namespace vextron
