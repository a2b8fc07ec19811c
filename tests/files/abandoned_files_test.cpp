// The sweep of what killed writers left: only our own files' temporaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "services/files.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

TEST(RemoveAbandonedFiles, RemovesOnlyTheTemporariesOfOurOwnFiles) {
  const testing::TempWorkDir dir(false);
  // The accepted form is a dot, one of our file names in either case, ".tmp-", a number, "-" and a
  // number. The last entry has two dots because that file's own name begins with one.
  const std::set<std::string> ours = {".SCORES1.VEX.tmp-999999-0", ".scores3.vex.tmp-12-3",
                                      ".VEXTRONA.DAT.tmp-1-0", ".VEXTRON.DAT.tmp-77-12",
                                      "..vextron-folder.tmp-5-0"};
  // Each name misses the form in some way: a foreign file, a letter or nothing where a number
  // belongs, no leading dot, no suffix, or a score file number that is not ours.
  const std::set<std::string> others = {
      ".notes.txt.tmp-123-4", ".bashrc.tmp-1-1", ".SCORES1.VEX.tmp-x",  ".SCORES1.VEX.tmp-1-",
      "SCORES1.VEX.tmp-1-2",  "SCORES1.VEX",     ".SCORES4.VEX.tmp-1-1"};
  for (const std::string& name : ours) dir.WriteFile(name, "half");
  for (const std::string& name : others) dir.WriteFile(name, "mine");
  // The name alone would qualify, so only its being a directory keeps it.
  std::filesystem::create_directory(dir.path() / ".SCORES2.VEX.tmp-1-1");

  RemoveAbandonedFiles();
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    left.insert(entry.path().filename().string());
  }
  std::set<std::string> expected = others;
  expected.insert(".SCORES2.VEX.tmp-1-1");  // not a file
  EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace vextron
