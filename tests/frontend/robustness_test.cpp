// The front end against missing, short, garbled and read-only files and a
// missing game: a player's whole session either hands over or ends with the
// error report's message, and no file is lost or changed on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::FrontEndSession;
using testing::TempWorkDir;

std::map<std::string, std::string> Files(const TempWorkDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    files[name] = dir.ReadFile(name);
  }
  return files;
}

// The first `count` lines of a file, or all of them with line `replaced` changed.
std::string EditLines(const std::string& bytes, size_t count, size_t replaced = SIZE_MAX,
                      const std::string& line = "") {
  std::istringstream in(bytes);
  std::string result;
  size_t n = 0;
  for (std::string text; n < count && std::getline(in, text); ++n) {
    result += (n == replaced ? line + "\r" : text) + "\n";
  }
  return result;
}

struct Hostile {
  const char* what;
  std::function<void(TempWorkDir&)> damage;
  const char* message;
};

const Hostile kCases[] = {
    {"no sprite file", [](TempWorkDir& d) { fs::remove(d.path() / "VEXTRON.DAT"); },
     "File not found"},
    {"a sprite file cut short",
     [](TempWorkDir& d) { d.WriteFile("VEXTRON.DAT", EditLines(d.ReadFile("VEXTRON.DAT"), 900)); },
     "Input past end"},
    {"a sprite word out of range",
     [](TempWorkDir& d) {
       d.WriteFile("VEXTRON.DAT", EditLines(d.ReadFile("VEXTRON.DAT"), SIZE_MAX, 7, "-40000"));
     },
     "Overflow"},
    {"no score file for the chosen mode",
     [](TempWorkDir& d) { fs::remove(d.path() / "SCORES2.VEX"); }, "File not found"},
    {"a score file cut short",
     [](TempWorkDir& d) { d.WriteFile("SCORES2.VEX", EditLines(d.ReadFile("SCORES2.VEX"), 3)); },
     "Input past end"},
    {"a read-only settings file from an earlier run",
     [](TempWorkDir& d) {
       d.WriteFile("VEXTRONA.DAT", "earlier");
       fs::permissions(d.path() / "VEXTRONA.DAT", fs::perms::owner_read);
     },
     "Disk full"},
    {"no game beside the front end", [](TempWorkDir& d) { fs::remove(d.path() / "VTR"); },
     "File not found"},
};

TEST(FrontEndHostileFiles, EndWithTheirMessageAndChangeNoFile) {
  for (const Hostile& c : kCases) {
    SCOPED_TRACE(c.what);
    FrontEndSession f;
    c.damage(f.dir);
    const auto before = Files(f.dir);
    // A player's session: the notice, the title, then Momentum mode, the
    // name ACE recorded in slot 7, level 3; the window closes at the end.
    struct Typed {
      int64_t at;
      std::string_view keys;
    };
    for (const Typed& t : {Typed{1'000'000, "\r"}, Typed{4'000'000, " "}, Typed{10'000'000, "y"},
                           Typed{10'500'000, "N"}, Typed{11'000'000, "j"}, Typed{11'500'000, "m"},
                           Typed{12'000'000, "ace\r"}, Typed{13'000'000, "y"},
                           Typed{15'000'000, "7"}, Typed{16'000'000, "3"}}) {
      f.session.platform.TypeAt(t.at, t.keys);
    }
    f.session.platform.QuitAt(40'000'000);
    const ProgramOutcome outcome = f.session.Run([&](Runtime&) { f.frontEnd.Run(); });
    EXPECT_EQ(outcome.errorMessage, c.message);
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_TRUE(outcome.chainPath.empty());
    bool shown = false;
    for (int row = 1; row <= 25; ++row) {
      shown = shown ||
              f.Text(row, 1, f.screen().state().textWidth).find(c.message) != std::string::npos;
    }
    EXPECT_TRUE(shown) << "the message is not on the screen";
    auto after = Files(f.dir);
    // Without the game the hand-over file is written all the same.
    if (!before.count("VTR")) after.erase("VEXTRONA.DAT");
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace vextron
