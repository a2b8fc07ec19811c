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
                std::filesystem::path(installation.path()) / os::ProgramFileName(c.program));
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

// The front end switches Caps Lock on and Num Lock off through the status
// byte; the game starts with that, whatever the desktop's locks are, so the
// keypad steers; and the game hands the same back.
TEST(ChainProgram, HandsTheEmulatedLocksToTheNextProgramAndBack) {
  const Installation installation;
  TempWorkDir work(false);
  KeyModifiers desktop;
  desktop.numLock = true;  // the desktop's Num Lock on, Caps Lock off

  HeadlessPlatform frontEndPlatform;
  frontEndPlatform.SetInitialLocks(desktop);
  frontEndPlatform.SetProgramDirectory(installation.path());
  Runtime frontEnd(frontEndPlatform);
  const ProgramOutcome handedToGame = RunProgram(frontEnd, "test", [](Runtime& rt) {
    const uint8_t status = rt.PeekByte(0, 0x417);
    rt.PokeByte(0, 0x417, static_cast<uint8_t>((status | 0x40) & ~0x20));
    rt.ChainProgram("VTR.EXE");
  });
  ASSERT_FALSE(handedToGame.chainPath.empty());
  EXPECT_EQ(handedToGame.handOver, (HandOver{true, false}));

  // Carried as text, as a host that replaces the process does.
  const std::optional<HandOver> received = DecodeHandOver(EncodeHandOver(handedToGame.handOver));
  ASSERT_TRUE(received.has_value());
  HeadlessPlatform gamePlatform;
  gamePlatform.SetInitialLocks(desktop);
  gamePlatform.SetProgramDirectory(installation.path());
  gamePlatform.KeyAt(1000, Key::Keypad4, desktop);
  Runtime game(gamePlatform, received);
  int leftPresses = 0;
  const ProgramOutcome handedBack = RunProgram(game, "test", [&](Runtime& rt) {
    EXPECT_EQ(rt.PeekByte(0, 0x417), 0x40);
    rt.keyboard().TrapKey(kTrapLeft, [&] { ++leftPresses; });
    rt.keyboard().SetKeyTrap(kTrapLeft, TrapState::Held);
    rt.Wait(100);
    rt.keyboard().SetKeyTrap(kTrapLeft, TrapState::On);
    EXPECT_EQ(rt.keyboard().ReadKey(), "");  // no digit 4
    rt.ChainProgram("VTR1.EXE");
  });
  EXPECT_EQ(leftPresses, 1);
  EXPECT_EQ(handedBack.handOver, (HandOver{true, false}));
}

TEST(ChainProgram, TakesOnlyAHandOverRecordItWrote) {
  for (const HandOver record : {HandOver{false, false}, HandOver{false, true},
                                HandOver{true, false}, HandOver{true, true}}) {
    EXPECT_EQ(DecodeHandOver(EncodeHandOver(record)), record);
  }
  for (const char* text :
       {"", "caps=1", "num=0 caps=1", "caps=1 num=0 ", " caps=1 num=0", "caps=2 num=0",
        "CAPS=1 NUM=0", "caps=1 num=0 caps=0", "caps=1\tnum=0", "caps=1;num=0"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(DecodeHandOver(text).has_value());
  }
  EXPECT_FALSE(DecodeHandOver(std::string(100000, 'c')).has_value());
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
