// The player's files read as the player may have left them: whatever stands
// in a file's place is refused without waiting, named in one line, and
// quoted safely.
#include "host/player_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/host_options.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::TempWorkDir;

// A read that waits fails the test instead of hanging it.
class TimeLimit {
 public:
  // After ten seconds SIGALRM arrives, and its default action ends the whole process. That stops a
  // read blocked on a pipe nobody writes to, where no assertion would ever be reached.
  TimeLimit() { alarm(10); }
  // A process has a single alarm, so it must be cancelled here or it would kill a later test. For
  // the same reason two limits must not nest: the end of the inner one would cancel the outer.
  ~TimeLimit() { alarm(0); }
};

// The length comes from the view, so a NUL stays in the text. Callers pass pointer and length, as
// in {"a\0b", 3}, because a bare literal would be measured only up to its first NUL.
std::string Bytes(std::string_view text) { return std::string(text); }

TEST(ReadPlayerFile, RefusesWhatIsNoSmallRegularFileWithOneLine) {
  const TempWorkDir dir(false);
  const std::string path = (dir.path() / "vextron.conf").string();
  struct Case {
    const char* what;
    std::function<void()> make;
    // False together with an empty problem stands for a file that is simply absent: a missing path
    // and a dangling link are passed over without a message.
    bool read;
    std::string text;
    std::string problem;  // after the path
  };
  const std::string limit(kPlayerFileLimit, 'a');
  const Case cases[] = {
      {"missing", [] {}, false, "", ""},
      {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, false, "",
       ": not read (it is a named pipe, not a file); ignored"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, false, "",
       ": not read (it is a device, not a file); ignored"},
      {"a link to /dev/urandom", [&] { fs::create_symlink("/dev/urandom", path); }, false, "",
       ": not read (it is a device, not a file); ignored"},
      {"a folder", [&] { fs::create_directory(path); }, false, "",
       ": not read (it is a folder, not a file); ignored"},
      {"one byte too large", [&] { std::ofstream(path) << limit << "\n"; }, false, "",
       ": not read (it is larger than 64 KiB); ignored"},
      {"exactly the limit", [&] { std::ofstream(path) << limit; }, true, limit, ""},
      {"a byte-order mark", [&] { std::ofstream(path) << "\xef\xbb\xbfvolume = 30\n"; }, true,
       "volume = 30\n", ""},
      {"a mark only at the start", [&] { std::ofstream(path) << "a\xef\xbb\xbf"; }, true,
       "a\xef\xbb\xbf", ""},
      {"binary with a NUL",
       [&] {
         std::ofstream(path) << Bytes({"\x01\0\xff", 3});
       },
       true, Bytes({"\x01\0\xff", 3}), ""},
      {"a dangling link", [&] { fs::create_symlink(dir.path() / "gone", path); }, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code error;
    // The cases share one path, so what the last one made must go first. remove_all takes away a
    // link itself and not its target, which matters for the links into /dev.
    fs::remove_all(path, error);
    c.make();
    // Hides the string of the same name inside the loop; the lambdas still refer to the outer one.
    // Each case gets its own ten seconds, counted from after make().
    const TimeLimit limit;
    const PlayerFile file = ReadPlayerFile(path);
    EXPECT_EQ(file.read, c.read);
    EXPECT_EQ(file.text, c.text);
    EXPECT_EQ(file.problem, c.problem.empty() ? "" : path + c.problem);
  }
}

TEST(ReadPlayerFile, NamesAnUnreadableFile) {
  const TempWorkDir dir(false);
  // User 65534 must be able to enter this directory, so that the refusal comes from the file's own
  // mode and not from the way to it.
  fs::permissions(dir.path(), fs::perms::all);
  const std::string path = (dir.path() / "state").string();
  std::ofstream(path) << "volume = 1\n";
  fs::permissions(path, fs::perms::none);
  const std::string expected = path + ": not read (permission denied); ignored";
  if (geteuid() != 0) {
    EXPECT_EQ(ReadPlayerFile(path).problem, expected);
    return;
  }
  // Root reads every file: the check runs as an ordinary user.
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    // _exit skips destructors and the test framework's own ending, so the child does not run the
    // clean-up of dir that belongs to the parent. The verdict travels as the exit code: 0 for the
    // expected line, 1 for another, 2 when the user could not be changed.
    _exit(dropped ? (ReadPlayerFile(path).problem == expected ? 0 : 1) : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become another user";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as user 65534: " << status;
}

TEST(Quoted, CutsLongTextAndEscapesEveryByteOutsidePrintableAscii) {
  EXPECT_EQ(Quoted("volume"), "'volume'");
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted(std::string(kQuoteLimit, 'a')), "'" + std::string(kQuoteLimit, 'a') + "'");
  // The cut mark stands inside the quotes and appears only past the limit: the line above, at
  // exactly kQuoteLimit, has none.
  EXPECT_EQ(Quoted(std::string(100'000'000, 'a')), "'" + std::string(kQuoteLimit, 'a') + "...'");
  EXPECT_EQ(Quoted(Bytes({"a\0b", 3})), "'a\\x00b'");
  // Control bytes get no short forms: a tab is \x09 and a carriage return \x0d, in two lowercase
  // hex digits.
  EXPECT_EQ(Quoted("\x1b[2J\t\x7f\r"), "'\\x1b[2J\\x09\\x7f\\x0d'");
  EXPECT_EQ(Quoted("\xef\xbb\xbfvolume"), "'\\xef\\xbb\\xbfvolume'");
  EXPECT_EQ(Quoted("abcdef", 3), "'abc...'");
}

// The same files as the host reads them: a message, and the defaults.
class HostFiles : public ::testing::Test {
 protected:
  // Points both XDG folders into the temporary directory, so the tests neither read nor change the
  // player's real files. VEXTRON_RENDERER is cleared to keep a value from the surrounding
  // environment out of the loaded options.
  HostFiles() {
    fs::create_directories(dir_.path() / "config/vextron");
    fs::create_directories(dir_.path() / "state/vextron");
    setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir_.path() / "state").c_str(), 1);
    unsetenv("VEXTRON_RENDERER");
  }
  ~HostFiles() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_STATE_HOME");
  }
  std::string Config() const { return (dir_.path() / "config/vextron/vextron.conf").string(); }
  std::string State() const { return (dir_.path() / "state/vextron/state").string(); }

  TempWorkDir dir_{false};
};

TEST_F(HostFiles, PipesInPlaceOfBothFilesGiveTheDefaultsAndTwoLines) {
  ASSERT_EQ(mkfifo(Config().c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(State().c_str(), 0644), 0);
  const TimeLimit limit;
  const LoadedOptions loaded = LoadHostOptions({});
  EXPECT_EQ(loaded.options, HostOptions{});
  // The order is part of what is checked: the state file's message comes before the
  // configuration's.
  EXPECT_EQ(loaded.messages,
            (std::vector<std::string>{
                State() + ": not read (it is a named pipe, not a file); ignored",
                Config() + ": not read (it is a named pipe, not a file); ignored"}));
}

TEST_F(HostFiles, ConfigurationLinesAreQuotedSafelyAndAMarkIsSkipped) {
  std::ofstream(Config(), std::ios::binary)
      << "\xef\xbb\xbfvolume = 30\n"
      << Bytes({"\x1b[31m\0red = 1\n", 14}) << std::string(1000, 'x') << "\n";
  const LoadedOptions loaded = LoadHostOptions({});
  EXPECT_EQ(loaded.options.volume, 30);
  EXPECT_EQ(loaded.messages,
            (std::vector<std::string>{Config() + ":2: unknown key '\\x1b[31m\\x00red'; ignored",
                                      Config() + ":3: expected 'key = value', found '" +
                                          std::string(kQuoteLimit, 'x') + "...'; ignored"}));
}

TEST_F(HostFiles, AStateThatCannotBeWrittenIsNamedWithTheReason) {
  fs::create_directory(State());
  EXPECT_EQ(SaveRemembered(HostOptions{}), State() + ": is a directory");
  fs::remove(State());
  // An empty string means the state was saved. The folder had to be removed first, and the last
  // check reads the new file back through ReadPlayerFile.
  EXPECT_EQ(SaveRemembered(HostOptions{}), "");
  EXPECT_TRUE(ReadPlayerFile(State()).read);
}

}  // namespace
}  // namespace vextron
