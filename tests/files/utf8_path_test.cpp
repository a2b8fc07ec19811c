// Paths are UTF-8 text in the programs: a folder whose name holds blanks and
// letters outside ASCII is the same folder to the standard library's paths
// and to the host's own file calls.
#include "services/os/utf8_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/os/os.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// A blank, a Latin letter, and one outside the Basic Multilingual Plane.
const std::string kFolder = "Spiele \xC3\x9C \xF0\x9D\x84\x9E";

TEST(Utf8Paths, TextAndPathsNameTheSameLetters) {
  const fs::path path = os::PathFromUtf8(kFolder);
  EXPECT_EQ(path, fs::path(u8"Spiele \u00DC \U0001D11E"));
  EXPECT_EQ(os::Utf8FromPath(path), kFolder);
  EXPECT_EQ(os::Utf8FromPath(os::PathFromUtf8(kFolder + "/SCORES1.VEX").filename()), "SCORES1.VEX");
  EXPECT_EQ(os::Utf8FromPath(path.filename()), kFolder);
}

TEST(Utf8Paths, AFolderMadeByOneSideIsFoundByTheOther) {
  testing::TempWorkDir dir(false);
  ASSERT_TRUE(fs::create_directory(os::PathFromUtf8(kFolder)));
  ASSERT_EQ(os::WriteFileWhole(kFolder, "SCORES1.VEX", "scores"), 0);
  EXPECT_TRUE(fs::is_regular_file(os::PathFromUtf8(kFolder) / "SCORES1.VEX"));
  const os::SmallFile read = os::ReadSmallFile(kFolder + "/SCORES1.VEX", 100);
  ASSERT_EQ(read.status, os::SmallFile::Status::Read);
  EXPECT_EQ(read.bytes, "scores");

  std::vector<std::string> listed;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    listed.push_back(os::Utf8FromPath(entry.path().filename()));
  }
  EXPECT_EQ(listed, std::vector<std::string>{kFolder});
  // The absolute path, as the launcher makes it, comes back whole.
  const std::string absolute = os::Utf8FromPath(fs::absolute(os::PathFromUtf8(kFolder)));
  EXPECT_TRUE(absolute.ends_with(kFolder)) << absolute;
  EXPECT_EQ(os::MoveIntoPlace(absolute + "/SCORES1.VEX", absolute + "/SCORES2.VEX"), 0);
  EXPECT_TRUE(fs::exists(os::PathFromUtf8(kFolder) / "SCORES2.VEX"));
}

}  // namespace
}  // namespace vextron
