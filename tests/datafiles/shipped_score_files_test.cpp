// The first score files the build puts beside the programs, and the tool that
// makes them without touching files that hold players' scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/score_file.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

std::string FirstScoreFile() {
  std::string bytes;
  for (int s = 1; s <= 9; ++s) {
    bytes += "\"" + std::string(20, ' ');
    for (int l = 1; l <= 6; ++l) bytes += " 0    ";
    bytes += " \"\r\n";
  }
  for (int l = 1; l <= 6; ++l) bytes += "\"" + std::string(20, ' ') + " 0    \"\r\n";
  return bytes + "\x1a";
}

TEST(ShippedScoreFiles, AreBlankNamesAndZeroScoresInTheFileLayout) {
  TempWorkDir dir;
  HeadlessSession session;
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(ScoreFileName(mode));
    EXPECT_EQ(dir.ReadFile(ScoreFileName(mode)), FirstScoreFile());
    const ScoreRecords records = LoadScoreFile(session.runtime->files(), mode);
    EXPECT_EQ(records.slotName[9], std::string(20, ' '));
    EXPECT_EQ(records.levelHighScore[6], 0);
  }
}

TEST(ShippedScoreFiles, TheToolCreatesOnlyTheFilesThatAreMissing) {
  TempWorkDir dir(false);
  const std::string players = "a player's scores, whatever they look like";
  dir.WriteFile("scores2.vex", players);  // names match whatever their case
  const std::string command =
      std::string(VEXTRON_BINARY_DIR) + "/make_score_files " + dir.path().string() + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(dir.ReadFile("scores2.vex"), players);
  // No second file in another case, where the file system tells cases apart.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SCORES1.VEX", "SCORES3.VEX", "scores2.vex"}));
  EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), FirstScoreFile());
  EXPECT_EQ(dir.ReadFile("SCORES3.VEX"), FirstScoreFile());
  // Run again over files a game has rewritten: they stay as they are.
  dir.WriteFile("SCORES1.VEX", players);
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(dir.ReadFile("SCORES1.VEX"), players);
}

}  // namespace
}  // namespace vextron
