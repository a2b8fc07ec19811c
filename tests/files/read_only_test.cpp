// Files the system will not let the program replace: a file marked read-only
// and a folder that cannot be written. Writing one stops with "Disk full"
// before anything changes; reading goes on as usual.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/errors.h"
#include "services/files.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::TempWorkDir;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReadOnlyFile, ReadsAsUsualAndRefusesToBeReplaced) {
  TempWorkDir dir(false);
  dir.WriteFile("SCORES1.VEX", "\"old\"\r\n\x1a");
  fs::permissions(dir.path() / "SCORES1.VEX", fs::perms::owner_read | fs::perms::group_read);
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("scores1.vex", FileMode::Input, 1);
  EXPECT_EQ(files.ReadItemString(1), "old");
  files.CloseFile(1);
  try {
    files.OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
    ADD_FAILURE() << "a read-only file was opened for output";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::DiskFull);
  }
  files.CloseAll();
  EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), "\"old\"\r\n\x1a");
  EXPECT_EQ(fs::status(dir.path() / "SCORES1.VEX").permissions(),
            fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"SCORES1.VEX"});
}

// In a child that is not root (root may write anywhere), so the test program
// keeps its own rights.
[[noreturn]] void WriteIntoAReadOnlyFolder(const fs::path& folder) {
  if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(3);
  if (chdir(folder.c_str()) != 0) std::_Exit(4);
  MachineClock clock;
  FileTable files(clock);
  try {
    files.OpenTextFile("SCORES2.VEX", FileMode::Output, 1);
  } catch (const RuntimeError& error) {
    std::_Exit(error.code() == ErrorCode::DiskFull ? 0 : 2);
  }
  std::_Exit(1);
}

TEST(ReadOnlyFolderDeathTest, WritingIsDiskFull) {
  TempWorkDir dir(false);
  dir.WriteFile("SCORES2.VEX", "kept");
  fs::permissions(dir.path(), fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                 fs::perms::others_write));
  EXPECT_EXIT(WriteIntoAReadOnlyFolder(dir.path()), ::testing::ExitedWithCode(0), "");
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(dir.ReadFile("SCORES2.VEX"), "kept");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"SCORES2.VEX"});
}

}  // namespace
}  // namespace vextron
