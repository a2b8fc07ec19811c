// The file table's errors and how names meet the directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "services/costs.h"
#include "services/files.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::TempWorkDir;

// Every case starts with IN.DAT open for input as number 1 and a directory named SUB. The misuses
// rely on this: number 1 is taken and readable only, while 2 and 3 are free.
TEST(FileTable, RaisesTheErrorOfEachMisuse) {
  struct Case {
    const char* what;
    std::function<void(FileTable&)> misuse;
    ErrorCode error;
  };
  const Case cases[] = {
      {"file number 0", [](FileTable& f) { f.OpenTextFile("IN.DAT", FileMode::Input, 0); },
       ErrorCode::BadFileNumber},
      {"file number 128", [](FileTable& f) { f.OpenTextFile("IN.DAT", FileMode::Input, 128); },
       ErrorCode::BadFileNumber},
      {"closing number 128", [](FileTable& f) { f.CloseFile(128); }, ErrorCode::BadFileNumber},
      {"reading a number not open", [](FileTable& f) { f.ReadItemInteger(2); },
       ErrorCode::BadFileNumber},
      {"writing a number not open", [](FileTable& f) { f.WriteLine(2, {1}, WriteForm::Print); },
       ErrorCode::BadFileNumber},
      {"a missing file", [](FileTable& f) { f.OpenTextFile("NOSUCH.DAT", FileMode::Input, 2); },
       ErrorCode::FileNotFound},
      {"a directory for input", [](FileTable& f) { f.OpenTextFile("SUB", FileMode::Input, 2); },
       ErrorCode::FileNotFound},
      {"a directory for output", [](FileTable& f) { f.OpenTextFile("sub", FileMode::Output, 2); },
       ErrorCode::BadFileName},
      {"writing to a file open for input",
       [](FileTable& f) { f.WriteLine(1, {"X"}, WriteForm::Quoted); }, ErrorCode::BadFileMode},
      {"opening a number that is open",
       [](FileTable& f) { f.OpenTextFile("OTHER.DAT", FileMode::Output, 1); },
       ErrorCode::FileAlreadyOpen},
      {"reading a file open for output",
       [](FileTable& f) {
         // This open must succeed; the error has to come from the read. Reading an output file
         // counts as input past end, whereas writing to an input file is a bad file mode.
         f.OpenTextFile("OUT.DAT", FileMode::Output, 3);
         f.ReadItemString(3);
       },
       ErrorCode::InputPastEnd},
      {"reading a line of a file open for output",
       [](FileTable& f) {
         f.OpenTextFile("OUT.DAT", FileMode::Output, 3);
         f.ReadFileLine(3);
       },
       ErrorCode::InputPastEnd},
      {"an empty name", [](FileTable& f) { f.OpenTextFile("", FileMode::Output, 2); },
       ErrorCode::BadFileName},
      {"a path", [](FileTable& f) { f.OpenTextFile("SUB/X.DAT", FileMode::Output, 2); },
       ErrorCode::BadFileName},
      {"a DOS path", [](FileTable& f) { f.OpenTextFile("A:\\X.DAT", FileMode::Input, 2); },
       ErrorCode::BadFileName},
      {"the parent", [](FileTable& f) { f.OpenTextFile("..", FileMode::Input, 2); },
       ErrorCode::BadFileName},
      {"a wild card", [](FileTable& f) { f.OpenTextFile("*.DAT", FileMode::Input, 2); },
       ErrorCode::BadFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempWorkDir dir(false);
    dir.WriteFile("IN.DAT", "1\r\n");
    // Also reached as "sub" by the output case, so directories are matched without regard to case
    // as well.
    std::filesystem::create_directory(dir.path() / "SUB");
    MachineClock clock;
    FileTable files(clock);
    files.OpenTextFile("IN.DAT", FileMode::Input, 1);
    try {
      c.misuse(files);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), c.error) << error.what();
    }
    // Matters for the case that reopens number 1: the refusal must come before the new file is
    // created.
    EXPECT_FALSE(dir.Exists("OTHER.DAT"));
  }
}

// Only numbers within the valid range are ignored like this; closing 128 raises BadFileNumber.
TEST(FileTable, ClosingANumberThatIsNotOpenDoesNothing) {
  TempWorkDir dir(false);
  MachineClock clock;
  FileTable files(clock);
  files.CloseFile(5);
  files.OpenTextFile("A.DAT", FileMode::Output, 5);  // the number is free
  files.CloseFile(5);
  // The second close must neither raise nor touch the file, which keeps just its end-of-file byte.
  files.CloseFile(5);
  EXPECT_EQ(dir.ReadFile("A.DAT"), "\x1a");
}

// Covers the three ways a name can meet the directory: input from a file in another case, output
// over such a file, and output under a name not there yet.
TEST(FileNames, MatchExistingFilesWithoutRegardToCase) {
  TempWorkDir dir(false);
  dir.WriteFile("vextron.dat", "17\r\n");
  dir.WriteFile("Scores1.Vex", "old");
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("VEXTRON.DAT", FileMode::Input, 1);
  EXPECT_EQ(files.ReadItemInteger(1), 17);
  files.CloseFile(1);
  // Output to an existing file replaces it under its own name; a new file
  // gets the name as given.
  files.OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
  files.CloseFile(1);
  files.OpenTextFile("VEXTRONA.DAT", FileMode::Output, 1);
  files.CloseFile(1);
  // Nothing was written between open and close, so the old text gives way to the end-of-file byte
  // alone.
  EXPECT_EQ(dir.ReadFile("Scores1.Vex"), "\x1a");
  EXPECT_TRUE(dir.Exists("VEXTRONA.DAT"));
  // vextron.dat, Scores1.Vex and the new VEXTRONA.DAT: no second score file.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    // Counts every entry, so a temporary file left by either close would show up as well.
    ++entries;
  }
  EXPECT_EQ(entries, 3);
}

// Limits of the process are set in a child, so the test program keeps its own.
[[noreturn]] void WriteBeyondTheFileSizeLimit() {
  // The signal's default action would kill the child at the limit. Ignored, it lets the write fail
  // with an error that the table can report.
  signal(SIGXFSZ, SIG_IGN);
  // A printed line takes 12 bytes with its CR LF, so five lines make 60 bytes and the sixth passes
  // 64.
  const rlimit small{64, 64};
  setrlimit(RLIMIT_FSIZE, &small);
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("BIG.DAT", FileMode::Output, 1);
  try {
    // The file is never closed here, so the error has to come out of WriteLine itself.
    for (int i = 0; i < 100; ++i) files.WriteLine(1, {"0123456789"}, WriteForm::Print);
  } catch (const RuntimeError& error) {
    // Exit codes tell the outcomes apart: 0 for the expected error, 2 for a different
    // RuntimeError, 1 below for none. _Exit leaves without running destructors or exit handlers.
    std::_Exit(error.code() == ErrorCode::DiskFull ? 0 : 2);
  }
  std::_Exit(1);
}

[[noreturn]] void OpenBeyondTheDescriptorLimit() {
  // Descriptors 0 to 11 remain, and the standard streams normally hold three of them, so the opens
  // run out after a few files.
  const rlimit few{12, 12};
  setrlimit(RLIMIT_NOFILE, &few);
  MachineClock clock;
  FileTable files(clock);
  try {
    // Staying within the valid numbers and leaving each file open makes the descriptor limit the
    // thing that fails.
    for (int n = 1; n <= kMaxFileNumber; ++n) {
      files.OpenTextFile("F" + std::to_string(n), FileMode::Output, n);
    }
  } catch (const RuntimeError& error) {
    std::_Exit(error.code() == ErrorCode::TooManyFiles ? 0 : 2);
  }
  std::_Exit(1);
}

TEST(FileTableDeathTest, AFailingWriteIsDiskFull) {
  TempWorkDir dir(false);
  // The statement runs in a child process that inherits the working directory, so BIG.DAT lands in
  // dir and goes away with it.
  EXPECT_EXIT(WriteBeyondTheFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

TEST(FileTableDeathTest, OpeningBeyondTheSystemsLimitIsTooManyFiles) {
#ifdef __SANITIZE_ADDRESS__
  // Returns from the test, so the limit is never lowered in such a build.
  GTEST_SKIP() << "the sanitizers' run-time needs descriptors of its own";
#endif
  TempWorkDir dir(false);
  EXPECT_EXIT(OpenBeyondTheDescriptorLimit(), ::testing::ExitedWithCode(0), "");
}

// The reads use up the file in order: 1, then 2, then "line". Both kinds of item read cost the
// same, and opening or closing costs the same for input and output.
TEST(FileCosts, EachServiceSpendsItsFigure) {
  TempWorkDir dir(false);
  dir.WriteFile("IN.DAT", "1,2\r\nline\r\n");
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("IN.DAT", FileMode::Input, 1);
  files.ReadItemInteger(1);
  files.ReadItemString(1);
  files.ReadFileLine(1);
  files.CloseFile(1);
  files.OpenTextFile("OUT.DAT", FileMode::Output, 1);
  files.WriteLine(1, {1}, WriteForm::Print);
  files.CloseFile(1);
  // Compared with the total directly, which relies on a new MachineClock starting at zero.
  EXPECT_EQ(clock.Now(), 2 * costs::kOpenFile + 2 * costs::kReadItem + costs::kReadFileLine +
                             costs::kWriteLine + 2 * costs::kCloseFile);
}

}  // namespace
}  // namespace vextron
