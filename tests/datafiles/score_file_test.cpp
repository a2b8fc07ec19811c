// The score files: the exact layout written, round trips, and files edited
// by hand.
#include "datafiles/score_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

// Writes and reads SCORES1.VEX through a session's file table and compares it with text built by
// hand. A file is fifteen lines, nine slots with six scores each and then six levels with a name
// and one score. Tests of the writer fill a ScoreRecords, call Write and look at the bytes in the
// folder; tests of the reader put a file there first and call Read or ReadError.
const std::string kBlankSlotLine =
    "\"" + std::string(20, ' ') + " 0     0     0     0     0     0     \"\r\n";
// Quote, 20 columns of name, 6 of score, quote and line end. A slot's line has six such scores and
// one more blank before its closing quote.
const std::string kBlankLevelLine = "\"" + std::string(20, ' ') + " 0    \"\r\n";

class ScoreFileTest : public ::testing::Test {
 protected:
  // Takes the records by reference that is not const because writing pads or cuts the names in
  // them. The file is closed so that its bytes are complete before a test reads them.
  void Write(ScoreRecords& records) {
    FileTable& files = session.runtime->files();
    files.OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
    WriteScoreFile(files, 1, records);
    files.CloseFile(1);
  }
  ScoreRecords Read() { return LoadScoreFile(session.runtime->files(), 1); }
  // The error a read of the file stops with.
  ErrorCode ReadError() {
    try {
      Read();
    } catch (const RuntimeError& error) {
      return error.code();
    }
    // Reached only when nothing was thrown. The failure is recorded here, and the code returned is
    // just one that no test expects.
    ADD_FAILURE() << "the file was read";
    return ErrorCode::IllegalFunctionCall;
  }

  TempWorkDir dir{false};
  HeadlessSession session;
};

TEST_F(ScoreFileTest, WritesFifteenQuotedLinesInTheirPositions) {
  ScoreRecords records;
  records.slotName[1] = "Ann";
  // Levels count from 1, so the leading 0 fills an unused place and must not show up in the file.
  records.slotBest[1] = {0, 150, -5, 32000, 0, 7, -32768};
  records.slotName[9] = "A name of 25 characters!!";
  records.levelHighName[1] = "Bob";
  records.levelHighScore[1] = 31999;
  records.levelHighScore[6] = -5;
  Write(records);

  // A score is left-aligned in six columns whose first is the sign or a blank: " 150  ", "-5    ".
  // -32768 fills all six, so nothing separates it from the field before.
  std::string expected = "\"Ann" + std::string(17, ' ') + " 150  " + "-5    " + " 32000" +
                         " 0    " + " 7    " + "-32768" + " \"\r\n";
  for (int s = 2; s <= 8; ++s) expected += kBlankSlotLine;
  // Twenty of the 25 characters are kept, and the first score follows at once.
  expected += "\"A name of 25 charact 0     0     0     0     0     0     \"\r\n";
  expected += "\"Bob" + std::string(17, ' ') + " 31999\"\r\n";
  for (int l = 2; l <= 5; ++l) expected += kBlankLevelLine;
  // The byte 0x1A closes the file after the last line.
  expected += "\"" + std::string(20, ' ') + "-5    \"\r\n\x1a";
  EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), expected);
  // The padded names are kept in memory too.
  EXPECT_EQ(records.slotName[1], "Ann" + std::string(17, ' '));
  EXPECT_EQ(records.slotName[2], std::string(20, ' '));
  EXPECT_EQ(records.levelHighName[1], "Bob" + std::string(17, ' '));
}

TEST_F(ScoreFileTest, ReadsBackTheNamesAndScoresWritten) {
  // Five digits and both signs fill every field, so one read a position off
  // takes a digit or the sign from beside it.
  ScoreRecords written;
  for (int s = 1; s <= 9; ++s) {
    written.slotName[s] = "Player " + std::to_string(s);
    for (int l = 1; l <= 6; ++l) {
      // The values run from 12037 to 28222 with the sign alternating by level, so all have five
      // digits and fit 16 bits.
      written.slotBest[s][l] = (10000 + s * 2000 + l * 37) * (l % 2 ? 1 : -1);
    }
  }
  for (int l = 1; l <= 6; ++l) {
    written.levelHighName[l] = "High " + std::to_string(l);
    written.levelHighScore[l] = (32000 - l) * (l % 2 ? 1 : -1);
  }
  Write(written);
  const ScoreRecords read = Read();
  for (int s = 1; s <= 9; ++s) {
    // Equal only because Write has already padded the names in `written` to 20 columns.
    EXPECT_EQ(read.slotName[s], written.slotName[s]);
    EXPECT_EQ(read.slotName[s].size(), 20u);
    EXPECT_EQ(read.slotBest[s], written.slotBest[s]) << "slot " << s;
  }
  EXPECT_EQ(read.levelHighName, written.levelHighName);
  EXPECT_EQ(read.levelHighScore, written.levelHighScore);
}

TEST_F(ScoreFileTest, ShortHandEditedLinesGiveBlanksAndZeros) {
  // The first line lacks its closing quote and stops after one score, so the other five read as 0.
  // The second is empty. In the third the 7 stands within the 20 name columns, so it belongs to
  // the name and not to a score.
  std::string file = "\"Cy" + std::string(18, ' ') + "  12\r\n" + "\r\n" + "\"Dee  7\r\n";
  for (int s = 4; s <= 9; ++s) file += kBlankSlotLine;
  file += "\"Eve\r\n";
  for (int l = 2; l <= 6; ++l) file += "\"" + std::string(20, ' ') + "  42\r\n";
  dir.WriteFile("SCORES1.VEX", file);
  const ScoreRecords read = Read();
  EXPECT_EQ(read.slotName[1], "Cy" + std::string(18, ' '));
  EXPECT_EQ(read.slotBest[1][1], 12);
  for (int l = 2; l <= 6; ++l) EXPECT_EQ(read.slotBest[1][l], 0) << "level " << l;
  // Reading does not pad: a name is as long as what the line holds.
  EXPECT_EQ(read.slotName[2], "");
  EXPECT_EQ(read.slotName[3], "Dee  7");
  EXPECT_EQ(read.slotBest[3][1], 0);
  EXPECT_EQ(read.levelHighName[1], "Eve");
  EXPECT_EQ(read.levelHighScore[1], 0);
  EXPECT_EQ(read.levelHighScore[4], 42);
}

TEST_F(ScoreFileTest, AFileWithFewerThanFifteenLinesIsInputPastEnd) {
  std::string file;
  for (int s = 1; s <= 9; ++s) file += kBlankSlotLine;
  for (int l = 1; l <= 5; ++l) file += kBlankLevelLine;
  // Nine and five make fourteen lines; the end mark after them must not pass for a fifteenth.
  dir.WriteFile("SCORES1.VEX", file + "\x1a");
  EXPECT_EQ(ReadError(), ErrorCode::InputPastEnd);
}

TEST_F(ScoreFileTest, AScoreBeyondSixteenBitsIsOverflow) {
  // The file has all its fifteen lines, so the error can come only from 99999, which is above
  // 32767.
  std::string file = "\"" + std::string(20, ' ') + " 99999\"\r\n";
  for (int s = 2; s <= 9; ++s) file += kBlankSlotLine;
  for (int l = 1; l <= 6; ++l) file += kBlankLevelLine;
  dir.WriteFile("SCORES1.VEX", file);
  EXPECT_EQ(ReadError(), ErrorCode::Overflow);
}

TEST(ScoreFileName, TakesTheLastDigitOfTheControlMode) {
  EXPECT_EQ(ScoreFileName(1), "SCORES1.VEX");
  EXPECT_EQ(ScoreFileName(3), "SCORES3.VEX");
  // 12 gives 2, so a mode of two digits shares the file of its last digit.
  EXPECT_EQ(ScoreFileName(12), "SCORES2.VEX");
}

}  // namespace
}  // namespace vextron
