// The settings hand-over file: exact bytes written, values read back, and the
// values the game indexes with checked where they are read.
#include "datafiles/settings_file.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

// `what` names the case in a failure message, and `bytes` is the whole file expected, end mark
// included.
struct WriteCase {
  const char* what;
  Settings settings;
  const char* bytes;
};

// The colour goes into both colorSwitch and monitorColor, and the screen mode stays 0. The other
// arguments follow the order of the lines in the file.
Settings Make(int colour, int shift, int mode, int sound, int record, int level, int slot,
              const char* name) {
  Settings s;
  s.screenMode = 0;
  s.colorSwitch = colour;
  s.horizontalShift = shift;
  s.monitorColor = colour;
  s.controlMode = mode;
  s.soundOn = sound;
  s.recordScores = record;
  s.startLevel = level;
  s.scoreSlot = slot;
  s.playerName = name;
  return s;
}

TEST(SettingsFile, WritesTheTenLinesByteForByte) {
  // Numbers stand between two blanks, the first being the place of a minus sign. An empty name
  // gives an empty line, "Ann" is padded with 17 blanks to 20, and a name of 20 is written
  // unchanged.
  const WriteCase cases[] = {
      {"keyboard, sound on, no name", Make(1, 44, 1, 1, 0, 1, 0, ""),
       " 0 \r\n 1 \r\n 44 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n\r\n\x1a"},
      {"black and white, short name padded", Make(0, 40, 3, 0, 1, 6, 9, "Ann"),
       " 0 \r\n 0 \r\n 40 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 6 \r\n 9 \r\n"
       "Ann                 \r\n\x1a"},
      {"20-character name as typed", Make(1, 45, 2, 1, 1, 3, 1, "ABCDEFGHIJKLMNOPQRST"),
       " 0 \r\n 1 \r\n 45 \r\n 1 \r\n 2 \r\n 1 \r\n 1 \r\n 3 \r\n 1 \r\n"
       "ABCDEFGHIJKLMNOPQRST\r\n\x1a"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory and session for each case, so no file or open file number is carried over.
    TempWorkDir dir(false);
    HeadlessSession session;
    WriteSettingsFile(session.runtime->files(), c.settings);
    EXPECT_EQ(dir.ReadFile(kSettingsFileName), c.bytes);
  }
}

TEST(SettingsFile, ReadsBackWhatWasWrittenWithTheNameTrimmed) {
  TempWorkDir dir(false);
  HeadlessSession session;
  // The name has a blank inside, to show that trimming takes only the padding at its end.
  const Settings written = Make(0, 41, 2, 0, 1, 5, 7, "Zoe Q");
  WriteSettingsFile(session.runtime->files(), written);
  const Settings read = ReadSettingsFile(session.runtime->files());
  EXPECT_EQ(read.screenMode, 0);
  EXPECT_EQ(read.colorSwitch, 0);
  EXPECT_EQ(read.horizontalShift, 41);
  EXPECT_EQ(read.monitorColor, 0);
  EXPECT_EQ(read.controlMode, 2);
  EXPECT_EQ(read.soundOn, 0);
  EXPECT_EQ(read.recordScores, 1);
  EXPECT_EQ(read.startLevel, 5);
  EXPECT_EQ(read.scoreSlot, 7);
  EXPECT_EQ(read.playerName, "Zoe Q");
  // The file is closed again: file number 1 is free.
  EXPECT_NO_THROW(session.runtime->files().OpenTextFile(kSettingsFileName, FileMode::Input, 1));
}

TEST(SettingsFile, ValuesTheGameIndexesWithMustBeInRange) {
  struct RangeCase {
    int mode, level, slot;
    bool accepted;
  };
  // Accepted are modes 1 to 3, levels 1 to 6 and slots 0 to 9. The first two cases sit on the
  // limits; each of the others puts one value just outside, so a refusal can be traced to that
  // value.
  const RangeCase cases[] = {
      {1, 1, 0, true},  {3, 6, 9, true},  {0, 1, 0, false},  {4, 1, 0, false},
      {1, 0, 0, false}, {1, 7, 0, false}, {1, 1, -1, false}, {1, 1, 10, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "mode " << c.mode << " level " << c.level << " slot " << c.slot);
    TempWorkDir dir(false);
    dir.WriteFile(kSettingsFileName,
                  testing::SettingsFileBytes(44, 1, c.mode, 1, 1, c.level, c.slot, "X"));
    HeadlessSession session;
    if (c.accepted) {
      EXPECT_NO_THROW(ReadSettingsFile(session.runtime->files()));
      continue;
    }
    try {
      ReadSettingsFile(session.runtime->files());
      ADD_FAILURE() << "accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
      // The detail must name the file, so that a player who edited it can tell where the bad value
      // is.
      EXPECT_NE(error.detail().find(kSettingsFileName), std::string::npos) << error.detail();
    }
  }
}

TEST(SettingsFile, AHandEditedNameOverTwentyCharactersIsCutToTwenty) {
  struct Case {
    const char* line;
    const char* name;
  };
  // The cut comes before the trim: 19 letters and a blank make the twenty, and the blank then
  // goes, leaving 19. In the quoted case the opening quote is not counted, so the name still runs
  // from A to T.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRS TUVWXY", "ABCDEFGHIJKLMNOPQRS"},  // no blank left at the end
      {"\"ABCDEFGHIJKLMNOPQRSTU, V\"", "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempWorkDir dir(false);
    // Nine valid numbers come first, so the name is the only thing that differs between cases.
    dir.WriteFile(kSettingsFileName,
                  std::string(" 0 \r\n 1 \r\n 44 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n") +
                      c.line + "\r\n\x1a");
    HeadlessSession session;
    EXPECT_EQ(ReadSettingsFile(session.runtime->files()).playerName, c.name);
  }
}

TEST(SettingsFile, AQuotedNameOverALineEndIsRefused) {
  TempWorkDir dir(false);
  // The quote opens on one line and closes on the next, so the name would hold a carriage return
  // and a line feed.
  dir.WriteFile(kSettingsFileName,
                " 0 \r\n 1 \r\n 44 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n"
                "\"AL\r\nICE\"\r\n\x1a");
  HeadlessSession session;
  try {
    ReadSettingsFile(session.runtime->files());
    ADD_FAILURE() << "accepted";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
  }
}

TEST(SettingsFile, AWildValueEndsTheProgramThroughTheErrorReport) {
  TempWorkDir dir(false);
  // Control mode 7 is the only value out of range.
  dir.WriteFile(kSettingsFileName, testing::SettingsFileBytes(44, 1, 7, 1, 0, 1, 0, ""));
  HeadlessSession session;
  // Run through the session instead of called directly, so the error is not caught here but comes
  // back as an exit status and a message.
  const ProgramOutcome outcome =
      session.Run([](Runtime& runtime) { ReadSettingsFile(runtime.files()); });
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.errorMessage, "Illegal function call");
}

TEST(SettingsFile, AFileWithFewerThanTenItemsIsInputPastEnd) {
  TempWorkDir dir(false);
  // Nine numbers in range and no name line. The values themselves give no reason to stop, so the
  // error comes from asking for the tenth item.
  dir.WriteFile(kSettingsFileName,
                " 0 \r\n 1 \r\n 44 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n");
  HeadlessSession session;
  try {
    ReadSettingsFile(session.runtime->files());
    ADD_FAILURE() << "read a short file";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code(), ErrorCode::InputPastEnd);
  }
}

}  // namespace
}  // namespace vextron
