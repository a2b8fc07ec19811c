/*
 * Checks how replay files are named, listed and pruned. The naming, the choice of what to prune
 * and the mode and length texts are tested on plain values, with no files. The rest runs in a
 * temporary folder: Put encodes a variation of TinyReplay into it, plain text files stand in for
 * damaged or foreign ones, and the folder functions must then read the claims back out of the
 * files themselves.
 */
#include "host/replay/replay_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "host/replay/replay_file.h"
#include "host/replay/replay_writer.h"
#include "tests/replay/replay_fixtures.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

TEST(ReplayFolder, NamesAFileByTimeNameAndScore) {
  const CivilTime when{2027, 1, 4, 5, 10, 22};
  EXPECT_EQ(ReplayFileName(when, "ACE", 12340), "2027-01-04_05-10-22_ACE_12340.vxr");
  EXPECT_EQ(ReplayFileName(when, "ACE", std::nullopt), "2027-01-04_05-10-22_ACE.vxr");
  // A run of other characters becomes a single dash, dashes at the ends go, and the part is at
  // most 20 characters. The last case shows that trimming also follows the cut: 19 letters and a
  // dash make 20, and the dash is then dropped.
  const struct {
    const char* name;
    const char* part;
  } cases[] = {
      {"ACE", "ACE"},
      {"Jo Bloggs", "Jo-Bloggs"},
      {"../../etc/passwd", "etc-passwd"},
      {".hidden", "hidden"},
      {"a/b\\c:d", "a-b-c-d"},
      {"tab\there\nnew", "tab-here-new"},
      {"under_score", "under-score"},  // the fields' own separator
      {"  --  ", "nameless"},
      {"", "nameless"},
      {"\xc3\xa9t\xc3\xa9", "t"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRS TUV", "ABCDEFGHIJKLMNOPQRS"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNamePart(c.name), c.part) << c.name;
}

TEST(ReplayFolder, PrunesAllButTheLastGamesAndTheScoringOnes) {
  // The day is padded to two digits so that the order of the names is the order of the dates.
  auto named = [](int n) {
    char name[64];
    std::snprintf(name, sizeof name, "2027-01-%02d_00-00-00_P.vxr", n);
    return std::string(name);
  };
  // Third case: of games 1 to 5 the last three, 3 to 5, stay, game 1 stays for its score, and only
  // 2 goes. With none kept for being recent, the scoring games still stay.
  const struct {
    int games;
    std::vector<int> scoring;
    size_t kept;
    std::vector<int> pruned;
  } cases[] = {
      {3, {}, 3, {}},
      {5, {}, 3, {1, 2}},
      {5, {1}, 3, {2}},
      {5, {4, 5}, 3, {1, 2}},  // the last games count whether or not they scored
      {5, {1, 2}, 0, {3, 4, 5}},
  };
  for (const auto& c : cases) {
    std::vector<ReplayEntry> entries;
    for (int n = c.games; n >= 1; --n) {  // in no order
      entries.push_back({named(n), std::count(c.scoring.begin(), c.scoring.end(), n) > 0});
    }
    // Oldest first, although the entries went in newest first: the result's order must not depend
    // on the order of the input.
    std::vector<std::string> expected;
    for (int n : c.pruned) expected.push_back(named(n));
    EXPECT_EQ(ReplaysToPrune(entries, c.kept), expected) << c.games << " games, " << c.kept;
  }
}

class ReplayFolderOnDisk : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's folder. The
  // time zone is fixed because the table shows the recorded moment as a local time.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("replay-folder-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Put(const std::string& name, const std::string& player, int score, bool entered,
           bool ended = true) {
    Replay replay = testing::TinyReplay();
    replay.claim.recordedAt = 1'799'039'422;  // 2027-01-04 05:10:22 UTC
    replay.claim.playerName = player;
    replay.claim.score = score;
    replay.claim.enteredScoreFile = entered;
    replay.claim.ended = ended;
    // Derives the mode from the score to vary it between rows: 12340 gives 2, Momentum, and 5
    // gives 3, Direct.
    replay.claim.controlMode = score % 3 + 1;
    // 754.9 seconds, shown as 12:34 because the fraction is cut off, not rounded.
    replay.claim.lengthMicros = 754'900'000;
    ASSERT_TRUE(WriteFileReplacing(folder_ / name, EncodeReplay(replay)));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // The iterator promises no order, hence the sort before any comparison.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder_;
};

TEST_F(ReplayFolderOnDisk, PruningKeepsScoringGamesAndClearsWhatKilledWritersLeft) {
  Put("2027-01-01_00-00-00_A_10.vxr", "A", 10, true);
  Put("2027-01-02_00-00-00_B_20.vxr", "B", 20, false);
  Put("2027-01-03_00-00-00_C_30.vxr", "C", 30, false);
  std::ofstream(folder_ / "2027-01-00_00-00-00_broken.vxr") << "not a replay";
  std::ofstream(folder_ / ".2027-01-04_00-00-00_D.vxr.tmp-123-0") << "half";
  std::ofstream(folder_ / "notes.txt") << "the player's own";
  // With one recent game kept, C stays as the newest and A for its score. B, the broken replay and
  // the half-written file go, yet the count returned is 2, not 3. A file that is not named like a
  // replay is left alone.
  EXPECT_EQ(PruneReplays(folder_, 1), 2u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"2027-01-01_00-00-00_A_10.vxr",
                                               "2027-01-03_00-00-00_C_30.vxr", "notes.txt"}));
}

TEST_F(ReplayFolderOnDisk, ListsEveryReplayAsATable) {
  Put("2027-01-04_05-10-22_ACE_12340.vxr", "ACE", 12340, true);
  Put("2027-01-04_06-00-00_Jo-Bloggs_5.vxr", "Jo Bloggs", 5, false, false);
  std::ofstream(folder_ / "2027-01-05_00-00-00_X.vxr") << "junk";
  // The date column comes from the claim, not the file name: the second file is named 06-00-00 but
  // its row says 05:10. A file that cannot be read still gets a row, under its file name.
  EXPECT_EQ(ReplayTable(ListReplays(folder_)),
            "date              name                 mode      score  level  length\n"
            "2027-01-04 05:10  ACE                  Momentum  12340      3   12:34\n"
            "2027-01-04 05:10  Jo Bloggs            Direct        5      3   12:34  (cut short)\n"
            "2027-01-05_00-00-00_X.vxr: not a replay file\n");
}

TEST_F(ReplayFolderOnDisk, ANewNameNeverTakesAnOldFilesPlace) {
  EXPECT_EQ(UnusedPath(folder_, "G.vxr"), folder_ / "G.vxr");
  std::ofstream(folder_ / "G.vxr") << "1";
  std::ofstream(folder_ / "G-2.vxr") << "2";
  // Numbering starts at 2 and goes before the extension; with G and G-2 taken, the next free name
  // is G-3.
  EXPECT_EQ(UnusedPath(folder_, "G.vxr"), folder_ / "G-3.vxr");
  EXPECT_EQ(ReplayFolderOf("/home/p/.local/share/vextron"),
            fs::path("/home/p/.local/share/vextron/replays"));
}

TEST(ReplayFolder, TellsTheModeAndTheLength) {
  EXPECT_EQ(ControlModeName(1), "Keyboard");
  EXPECT_EQ(ControlModeName(2), "Momentum");
  EXPECT_EQ(ControlModeName(3), "Direct");
  EXPECT_EQ(ControlModeName(7), "?");
  EXPECT_EQ(LengthText(0), "0:00");
  EXPECT_EQ(LengthText(59'999'999), "0:59");
  EXPECT_EQ(LengthText(600'000'000), "10:00");
  // A negative length is shown as zero, without a sign.
  EXPECT_EQ(LengthText(-5), "0:00");
}

}  // namespace
}  // namespace vextron
