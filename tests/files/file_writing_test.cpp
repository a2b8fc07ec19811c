// Exact bytes written in both forms, and the replacement of the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "services/files.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::TempWorkDir;

// In print form an integer has a blank or minus sign in front and a blank behind, and strings add
// nothing. So 44, "AB ", -12 and 32767 become " 44 ", "AB ", "-12 " and " 32767 ", which puts two
// blanks before 32767.
TEST(WriteLine, WritesBothFormsByteForByte) {
  struct Case {
    const char* what;
    std::function<void(FileTable&)> write;
    std::string bytes;
  };
  const Case cases[] = {
      {"print form of 0", [](FileTable& f) { f.WriteLine(1, {0}, WriteForm::Print); },
       " 0 \r\n\x1a"},
      {"print form: integers with their blanks, strings as they are, adjacent",
       [](FileTable& f) {
         f.WriteLine(1, {44, "AB ", -12, 32767}, WriteForm::Print);
       },
       " 44 AB -12  32767 \r\n\x1a"},
      {"quoted form of one string",
       [](FileTable& f) { f.WriteLine(1, {"JO  "}, WriteForm::Quoted); }, "\"JO  \"\r\n\x1a"},
      {"quoted form: commas between, integers bare",
       [](FileTable& f) {
         f.WriteLine(1, {"A", -5, 0, "B"}, WriteForm::Quoted);
       },
       "\"A\",-5,0,\"B\"\r\n\x1a"},
      {"several lines and an empty one",
       [](FileTable& f) {
         f.WriteLine(1, {1}, WriteForm::Print);
         f.WriteLine(1, {}, WriteForm::Print);
         f.WriteLine(1, {"x"}, WriteForm::Quoted);
       },
       " 1 \r\n\r\n\"x\"\r\n\x1a"},
      {"no lines: only the end-of-file byte", [](FileTable&) {}, "\x1a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir(false);
    MachineClock clock;
    FileTable files(clock);
    files.OpenTextFile("OUT.DAT", FileMode::Output, 1);
    c.write(files);
    // Needed before the bytes are read back: the file appears under its name only when closed,
    // complete with the end-of-file byte.
    files.CloseFile(1);
    EXPECT_EQ(dir.ReadFile("OUT.DAT"), c.bytes);
  }
}

// The leading blank stands in the sign's place, so 7 and -7 take the same width.
TEST(NumberText, IsThePrintFormWithoutTheTrailingBlank) {
  EXPECT_EQ(NumberText(7), " 7");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-12), "-12");
  EXPECT_EQ(NumberText(-32768), "-32768");
}

TEST(WriteLine, AnIntegerBeyondSixteenBitsIsOverflow) {
  TempWorkDir dir(false);
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("OUT.DAT", FileMode::Output, 1);
  try {
    // The item is accepted as a wider int and refused when written, since 40000 is above 32767.
    files.WriteLine(1, {40000}, WriteForm::Print);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::Overflow);
  }
}

// Files in the directory other than the one the test put there.
std::vector<std::string> Entries(const TempWorkDir& dir) {
  // Holds every name found, the test's own file included, so callers compare against the complete
  // directory.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the result comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Closing, singly or all together, commits the new text. Abandoning, or destroying the table with
// the file still open, keeps the old one. Whichever way it ends, no extra file may remain.
TEST(OutputFiles, ReplaceTheOldFileOnlyWhenClosed) {
  const std::string old = "\"OLD\"\r\n\x1a";
  struct Case {
    const char* what;
    std::function<void(FileTable&)> end;
    bool replaced;
  };
  const Case cases[] = {
      {"CloseFile", [](FileTable& f) { f.CloseFile(1); }, true},
      {"CloseAll", [](FileTable& f) { f.CloseAll(); }, true},
      {"AbandonAll", [](FileTable& f) { f.AbandonAll(); }, false},
      {"the table's end", [](FileTable&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir(false);
    dir.WriteFile("SCORES1.VEX", old);
    {
      MachineClock clock;
      // Lives in an inner block so that its destructor has run before the checks below; the last
      // case depends on that alone.
      FileTable files(clock);
      files.OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
      files.WriteLine(1, {"NEW"}, WriteForm::Quoted);
      // Even after a complete line is written, a reader of the name must still see the old
      // content.
      EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), old) << "replaced before the end";
      c.end(files);
    }
    EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), c.replaced ? "\"NEW\"\r\n\x1a" : old);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"SCORES1.VEX"}) << "a temporary file is left";
  }
}

// Being killed differs from abandoning: no destructor gets to clean up, so the old file must have
// stayed untouched from the open onwards.
TEST(OutputFiles, AProgramKilledWhileWritingLeavesTheOldFileWhole) {
  TempWorkDir dir(false);
  const std::string old = " 1 \r\n 2 \r\n\x1a";
  dir.WriteFile("VEXTRONA.DAT", old);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    MachineClock clock;
    FileTable files(clock);
    files.OpenTextFile("VEXTRONA.DAT", FileMode::Output, 1);
    files.WriteLine(1, {9}, WriteForm::Print);
    // SIGKILL cannot be caught, so the child stops at once with its output file still open.
    kill(getpid(), SIGKILL);
    // Keeps the child from running on into the parent's checks should the kill not take effect.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Proves the child died by a signal, so the check below really describes an interrupted write.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(dir.ReadFile("VEXTRONA.DAT"), old);
}

TEST(OutputFiles, KeepTheReplacedFilesPermissions) {
  TempWorkDir dir(false);
  dir.WriteFile("SCORES2.VEX", "x");
  namespace fs = std::filesystem;
  // Mode 0640 differs from the usual defaults for a new file, 0644 under a umask of 022 or 0600
  // from mkstemp, so a replacement that forgot to copy the mode would be noticed.
  fs::permissions(dir.path() / "SCORES2.VEX",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("SCORES2.VEX", FileMode::Output, 1);
  files.CloseFile(1);
  // The mask limits the comparison to the read, write and execute bits.
  EXPECT_EQ(fs::status(dir.path() / "SCORES2.VEX").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace vextron
