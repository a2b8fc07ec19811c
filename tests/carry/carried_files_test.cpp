// The player's files checked with the programs' own readers, gathered from a
// folder and put into one.
#include "host/carry/carried_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/carry/carry_fixtures.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

using testing::Assembled;
using testing::AsText;
using testing::PlayerFiles;
using testing::ShippedScoreFile;
using testing::TempWorkDir;
using testing::TinyReplayBytes;

// The score file's first `lines` lines.
std::string FirstLines(const std::string& file, int lines) {
  size_t end = 0;
  // Each pass resumes after the newline found before, so `end` finishes just past the last line
  // wanted and the line end is kept. The file must hold at least `lines` newlines: a failed find
  // gives npos, and npos + 1 wraps to 0, which would start again from the top.
  for (int n = 0; n < lines; ++n) end = file.find('\n', end) + 1;
  return file.substr(0, end);
}

// Every name in `folder` and below with its bytes.
std::set<std::pair<std::string, std::string>> Contents(const fs::path& folder) {
  // A directory iterator promises no order, so the pairs go into a set and compare the same
  // however the folder is walked.
  std::set<std::pair<std::string, std::string>> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // A folder keeps empty bytes, which is why an expected listing names it as {"replays", ""}.
    std::string bytes;
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    contents.insert({fs::relative(entry.path(), folder).string(), bytes});
  }
  return contents;
}

// A temporary folder of the test's own (TMPDIR), entered, so another
// program's checks running beside it do not count.
class OwnTemporaryFolder {
 public:
  // Members are set up in the order they are declared, so folder_ is made while TMPDIR still has
  // its old value. That value is copied into a string before setenv, which may invalidate what
  // getenv returned.
  OwnTemporaryFolder() : previous_(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "") {
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  ~OwnTemporaryFolder() {
    // previous_ is empty when TMPDIR was not set, and then the variable is removed again instead
    // of being left set to an empty string.
    if (previous_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", previous_.c_str(), 1);
    }
  }
  bool Empty() const { return fs::is_empty(folder_.path()); }

 private:
  const TempWorkDir folder_{false};
  std::string previous_;
};

// Besides the message, each case checks two side effects: the current folder is the same after the
// call, and nothing is left in the temporary folder.
TEST(CarriedFilesTest, EveryFileIsCheckedAsTheProgramsReadIt) {
  const std::string scores = ShippedScoreFile();
  std::string overflow = scores;
  // The pattern needs exactly four blanks between the 0 and the closing quote. Slot lines end with
  // five, so the first match is a level's line, the tenth of the file. Six characters replace six,
  // so no other field moves.
  overflow.replace(overflow.find(" 0    \"\r\n"), 6, " 99999");
  std::string replay = TinyReplayBytes();
  // One flipped bit keeps the length and the start of the replay as they were, which leaves the
  // checksum to notice it.
  replay[20] ^= 1;
  const std::string fine = AsText(EncodeBundle(PlayerFiles()));
  struct Case {
    const char* what;
    std::string bundle;
    // The whole text expected in CheckedBundle::problem; an empty one means that the bundle is
    // accepted.
    std::string problem;
  };
  // Assembled gives its bundles a matching checksum, so those problems come from looking at the
  // files inside. The last case breaks the bundle itself, and the decoder's own message is passed
  // on.
  const Case cases[] = {
      {"the player's files", fine, ""},
      {"a score file cut short", Assembled({{"SCORES2.VEX", FirstLines(scores, 3)}}),
       "SCORES2.VEX: ends after 3 lines (Input past end)"},
      {"an empty score file", Assembled({{"SCORES3.VEX", ""}}),
       "SCORES3.VEX: ends after 0 lines (Input past end)"},
      {"a score out of range", Assembled({{"SCORES1.VEX", overflow}}),
       "SCORES1.VEX line 10: score 99999 is outside -32768..32767 (Overflow)"},
      {"a damaged replay", Assembled({{"SCORES1.VEX", scores}, {"replays/a.vxr", replay}}),
       "replays/a.vxr: damaged: its checksum does not match"},
      {"a replay that is none", Assembled({{"replays/a.vxr", scores}}),
       "replays/a.vxr: not a replay file"},
      {"no files", Assembled({}), "it holds no files"},
      {"a damaged bundle", fine.substr(0, fine.size() - 2),
       "truncated: it ends before its last file"},
  };
  // Made before the first CheckBundle, so that the TMPDIR it sets is in force for all the cases.
  const OwnTemporaryFolder temporary;
  const fs::path here = fs::current_path();
  for (const Case& c : cases) {
    const CheckedBundle checked = CheckBundle(c.bundle);
    EXPECT_EQ(checked.problem, c.problem) << c.what;
    // Files come back only when there is no problem. In the damaged replay's case the good
    // SCORES1.VEX beside it is withheld too.
    EXPECT_EQ(checked.files.empty(), !c.problem.empty()) << c.what;
    EXPECT_EQ(fs::current_path(), here) << c.what;
  }
  EXPECT_TRUE(temporary.Empty());
  // Edited by hand but as the programs read it: a short line reads as blanks.
  EXPECT_EQ(CarriedFileProblem({"SCORES1.VEX", std::string(15, '\n')}), "");
}

// GatherFiles sorts what it meets three ways: files that read are gathered, player's files that do
// not read are listed with the reason, and other names are passed over without a word.
TEST(CarriedFilesTest, GathersWhatReadsAndNamesWhatIsLeftOut) {
  const TempWorkDir folder(false);
  fs::create_directory(folder.path() / "replays");
  folder.WriteFile("SCORES1.VEX", ShippedScoreFile());
  folder.WriteFile("SCORES2.VEX", FirstLines(ShippedScoreFile(), 3));
  // A folder under a score file's name has to be reported like an unreadable file, and must not
  // stop the gathering.
  fs::create_directory(folder.path() / "SCORES3.VEX");
  folder.WriteFile("replays/2027-01-04_05-10-22_ACE_12340.vxr", TinyReplayBytes());
  folder.WriteFile("replays/2027-01-05_00-00-00_ACE_1.vxr", "not one");
  // The bytes are those of a good replay, so only the name, with its leading dot and its ending,
  // can keep this one out.
  folder.WriteFile("replays/.2027-01-05_00-00-01_ACE.vxr.tmp-12-0", TinyReplayBytes());
  folder.WriteFile("replays/notes.txt", "x");
  folder.WriteFile("VEXTRONA.DAT", "1\r\n");

  const GatheredFiles gathered = GatherFiles(folder.path());
  EXPECT_EQ(gathered.files, (std::vector<BundleFile>{
                                {"SCORES1.VEX", ShippedScoreFile()},
                                {"replays/2027-01-04_05-10-22_ACE_12340.vxr", TinyReplayBytes()}}));
  EXPECT_EQ(gathered.leftOut,
            (std::vector<std::string>{"SCORES2.VEX: ends after 3 lines (Input past end)",
                                      "SCORES3.VEX: not read (it is a folder, not a file)",
                                      "replays/2027-01-05_00-00-00_ACE_1.vxr: not a replay file"}));
  // What was gathered must be fit to carry as it stands: it is encoded and passes the same check
  // that an import makes.
  EXPECT_EQ(CheckBundle(AsText(EncodeBundle(gathered.files))).problem, "");
}

TEST(CarriedFilesTest, PutsEachFileWholeAndKeepsOtherReplays) {
  const TempWorkDir folder(false);
  folder.WriteFile("SCORES1.VEX", "old");
  folder.WriteFile("SCORES2.VEX", "kept");
  folder.WriteFile("VEXTRON.DAT", "sprites");
  const std::vector<BundleFile> files = {{"SCORES1.VEX", "new"}, {"replays/b.vxr", "B"}};
  EXPECT_EQ(PutFiles(folder.path(), files), "");
  // The whole folder is compared, so a stray temporary file left by PutFiles would fail here as
  // surely as a missing one. The replays folder did not exist before and is made on the way.
  EXPECT_EQ(Contents(folder.path()),
            (std::set<std::pair<std::string, std::string>>{{"SCORES1.VEX", "new"},
                                                           {"SCORES2.VEX", "kept"},
                                                           {"VEXTRON.DAT", "sprites"},
                                                           {"replays", ""},
                                                           {"replays/b.vxr", "B"}}));
  folder.WriteFile("replays/a.vxr", "A");
  // This time the replays folder already exists. A replay of the same name is replaced, and a.vxr,
  // which is not in the list, stays.
  EXPECT_EQ(PutFiles(folder.path(), {{"replays/b.vxr", "B2"}}), "");
  EXPECT_EQ(folder.ReadFile("replays/a.vxr"), "A");
  EXPECT_EQ(folder.ReadFile("replays/b.vxr"), "B2");
}

TEST(CarriedFilesTest, StopsAtAFileThatCannotBePutAndSaysWhich) {
  const TempWorkDir folder(false);
  folder.WriteFile("replays", "a file where the folder would be");
  // The order matters: the score file comes first, so it has been put by the time the replay
  // fails.
  const std::vector<BundleFile> files = {{"SCORES1.VEX", "new"}, {"replays/a.vxr", "A"}};
  EXPECT_EQ(PutFiles(folder.path(), files), "replays/a.vxr: file exists");
  // Files put before the failure stay; nothing is rolled back.
  EXPECT_EQ(folder.ReadFile("SCORES1.VEX"), "new");
  EXPECT_EQ(folder.ReadFile("replays"), "a file where the folder would be");
}

TEST(CarriedFilesTest, TheQuestionSaysWhatWillBeReplaced) {
  // The phrase brings its own "in", since ImportQuestion sets it into the sentence as it is.
  const std::string where = "in /home/ann/.local/share/vextron";
  struct Case {
    std::vector<BundleFile> files;
    std::string question;
  };
  // With all three score files the text says "the score files"; with one or two it names them.
  // Replays are added, not replaced, and without any score file the sentence speaks of replays
  // alone. Counts of one take the singular. Most contents here are empty because the wording
  // depends on the names.
  const Case cases[] = {
      {PlayerFiles(),
       "This replaces the score files in /home/ann/.local/share/vextron with the 3 score files "
       "of f.vxb, and adds its 2 replays."},
      {{{"SCORES1.VEX", ""}, {"SCORES3.VEX", ""}},
       "This replaces SCORES1.VEX and SCORES3.VEX in /home/ann/.local/share/vextron with the 2 "
       "score files of f.vxb."},
      {{{"SCORES2.VEX", ""}, {"replays/a.vxr", ""}},
       "This replaces SCORES2.VEX in /home/ann/.local/share/vextron with the 1 score file of "
       "f.vxb, and adds its 1 replay."},
      {{{"replays/a.vxr", ""}, {"replays/b.vxr", ""}},
       "This adds the 2 replays of f.vxb to the replays in /home/ann/.local/share/vextron."},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportQuestion(where, "f.vxb", c.files), c.question);
}

}  // namespace
}  // namespace vextron
