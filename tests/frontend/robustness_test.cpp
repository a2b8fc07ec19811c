// The front end against missing, short, garbled and read-only files and a
// missing game: a player's whole session either hands over or ends with the
// error report's message, and no file is lost or changed on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::FrontEndSession;
using testing::TempWorkDir;
using testing::TypeAPlayersSession;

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

// A file of score records with one player's best at level 5 past 16 bits.
std::string ScoreFileWithBest(int best) {
  std::string bytes;
  for (int slot = 1; slot <= 9; ++slot) {
    std::string line = "\"" + std::string(20, ' ');
    for (int level = 1; level <= 6; ++level) {
      std::string field = " " + std::to_string(slot == 4 && level == 5 ? best : 0);
      line += field + std::string(6 - field.size(), ' ');
    }
    bytes += line + " \"\r\n";
  }
  for (int level = 1; level <= 6; ++level) bytes += "\"" + std::string(20, ' ') + " 0    \"\r\n";
  return bytes + "\x1a";
}

// The sprite file with the item `item` (from 1) replaced.
std::string SpriteItem(const TempWorkDir& d, size_t item, const std::string& text) {
  return EditLines(d.ReadFile("VEXTRON.DAT"), SIZE_MAX, item - 1, text);
}

struct Typed {
  int64_t at;
  std::string_view keys;
};

// The players' bests of Momentum mode in the score history.
const Typed kHistory[] = {
    {1'000'000, "\r"}, {4'000'000, " "}, {10'000'000, "y"}, {10'500'000, "y"}, {11'000'000, "5"}};

struct Hostile {
  const char* what;
  std::function<void(TempWorkDir&)> damage;
  const char* message;
  const char* error;     // the line on standard error
  bool history = false;  // the score history instead of the player's session
};

const Hostile kCases[] = {
    {"no sprite file", [](TempWorkDir& d) { fs::remove(d.path() / "VEXTRON.DAT"); },
     "File not found", "VTR1: File not found (VEXTRON.DAT)"},
    {"a sprite file cut short",
     [](TempWorkDir& d) { d.WriteFile("VEXTRON.DAT", EditLines(d.ReadFile("VEXTRON.DAT"), 900)); },
     "Input past end", "VTR1: Input past end (VEXTRON.DAT: ends after 900 lines)"},
    {"a sprite word out of range",
     [](TempWorkDir& d) { d.WriteFile("VEXTRON.DAT", SpriteItem(d, 8, "-40000")); }, "Overflow",
     "VTR1: Overflow (VEXTRON.DAT line 8: -40000 is outside -32768..32767)"},
    {"a title sprite wider than the screen",
     [](TempWorkDir& d) { d.WriteFile("VEXTRON.DAT", SpriteItem(d, 365, "2000")); },
     "Illegal function call",
     "VTR1: Illegal function call (VEXTRON.DAT items 365-366 (kind1Sprite): width 2000, height 13 "
     "needs 1627 items, the array has 65)"},
    {"no score file for the chosen mode",
     [](TempWorkDir& d) { fs::remove(d.path() / "SCORES2.VEX"); }, "File not found",
     "VTR1: File not found (SCORES2.VEX)"},
    {"a score file cut short",
     [](TempWorkDir& d) { d.WriteFile("SCORES2.VEX", EditLines(d.ReadFile("SCORES2.VEX"), 3)); },
     "Input past end", "VTR1: Input past end (SCORES2.VEX: ends after 3 lines)"},
    {"a player's best past 16 bits in the score history",
     [](TempWorkDir& d) { d.WriteFile("SCORES2.VEX", ScoreFileWithBest(99999)); }, "Overflow",
     "VTR1: Overflow (SCORES2.VEX line 4: score 99999 is outside -32768..32767)", true},
    {"a read-only settings file from an earlier run",
     [](TempWorkDir& d) {
       d.WriteFile("VEXTRONA.DAT", "earlier");
       fs::permissions(d.path() / "VEXTRONA.DAT", fs::perms::owner_read);
     },
     "Disk full", "VTR1: Disk full (VEXTRONA.DAT: Permission denied)"},
    {"no game beside the front end",
     [](TempWorkDir& d) { fs::remove(d.path() / os::ProgramFileName("VTR")); }, "File not found",
     "VTR1: File not found (VTR.EXE)"},
};

TEST(FrontEndHostileFiles, EndWithTheirMessageAndChangeNoFile) {
  for (const Hostile& c : kCases) {
    SCOPED_TRACE(c.what);
    FrontEndSession f;
    c.damage(f.dir);
    const auto before = Files(f.dir);
    if (c.history) {
      for (const Typed& t : kHistory) f.session.platform.TypeAt(t.at, t.keys);
    } else {
      TypeAPlayersSession(f.session.platform);
    }
    f.session.platform.QuitAt(40'000'000);
    ::testing::internal::CaptureStderr();
    const ProgramOutcome outcome =
        RunProgram(*f.session.runtime, "VTR1", [&](Runtime&) { f.frontEnd.Run(); });
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.errorMessage, c.message);
    EXPECT_EQ(error, std::string(c.error) + "\n");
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
    if (!before.count(os::ProgramFileName("VTR"))) after.erase("VEXTRONA.DAT");
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace vextron
