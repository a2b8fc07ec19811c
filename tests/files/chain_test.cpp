// Chaining to the other program of an installation: finding it, and what is
// finished before the hand-over.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

// An installation directory holding stub programs, beside the working one.
class Installation {
 public:
  Installation() : directory_(false) {
    for (const char* name : {"vtr", "vtr1"}) directory_.WriteProgram(name);
    std::filesystem::create_directory(directory_.path() / "vtr2");
  }
  std::string path() const { return directory_.path().string(); }

 private:
  TempWorkDir directory_;
};

TEST(ChainProgram, FindsTheNamedProgramOfTheInstallation) {
  const Installation installation;
  TempWorkDir work(false);
  struct Case {
    const char* name;
    std::string program;  // "" when the chain must fail
    std::string message;
  };
  const Case cases[] = {
      {"VTR.EXE", "vtr", ""},
      {"VTR1.EXE", "vtr1", ""},
      {"vtr1", "vtr1", ""},
      {"VTR2.EXE", "", "File not found"},  // a directory is no program
      {"VTR3.EXE", "", "File not found"},
      {"", "", "Bad file number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessSession session;
    session.platform.SetProgramDirectory(installation.path());
    const ProgramOutcome outcome = session.Run([&](Runtime& rt) { rt.ChainProgram(c.name); });
    EXPECT_EQ(outcome.errorMessage, c.message);
    if (c.program.empty()) {
      EXPECT_TRUE(outcome.chainPath.empty());
    } else {
      EXPECT_EQ(std::filesystem::path(outcome.chainPath),
                std::filesystem::path(installation.path()) / c.program);
    }
  }
}

TEST(ChainProgram, CompletesTheFilesWrittenBeforeTheHandOver) {
  const Installation installation;
  TempWorkDir work(false);
  HeadlessSession session;
  session.platform.SetProgramDirectory(installation.path());
  const ProgramOutcome outcome = session.Run([](Runtime& rt) {
    rt.files().OpenTextFile("VEXTRONA.DAT", FileMode::Output, 1);
    rt.files().WriteLine(1, {3}, WriteForm::Print);
    rt.ChainProgram("VTR.EXE");
  });
  EXPECT_FALSE(outcome.chainPath.empty());
  EXPECT_EQ(work.ReadFile("VEXTRONA.DAT"), " 3 \r\n\x1a");
}

TEST(ErrorReport, AbandonsTheFileBeingWritten) {
  TempWorkDir work(false);
  work.WriteFile("SCORES3.VEX", "old");
  HeadlessSession session;
  session.platform.TypeAt(100'000, "x");  // ends the report
  const ProgramOutcome outcome = session.Run([](Runtime& rt) {
    rt.files().OpenTextFile("SCORES3.VEX", FileMode::Output, 1);
    rt.files().WriteLine(1, {"HALF"}, WriteForm::Quoted);
    rt.files().OpenTextFile("MISSING.DAT", FileMode::Input, 2);
  });
  EXPECT_EQ(outcome.errorMessage, "File not found");
  EXPECT_EQ(work.ReadFile("SCORES3.VEX"), "old");
}

}  // namespace
}  // namespace vextron
