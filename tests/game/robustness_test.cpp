// The game against what a player's machine may do to it: data files missing,
// cut short, garbled or read-only, the front end gone, no audio device, no
// joystick, the window closed in the middle of a save. Each ends with the
// error report's message or plays on, and no file is lost or left damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/program_host.h"
#include "tests/game/game_session.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::ScoreFileBytes;
using testing::ScoreFileContents;
using testing::SettingsBytes;
using testing::SettingsChoice;
using testing::TempWorkDir;

// Runs the real game on a headless platform inside a temporary folder, after damaging, removing or
// locking one of the files it needs, or taking away a device or the window. A Scenario builds the
// folder and the game, its Run turns whatever happens into a ProgramOutcome, and the tests then
// compare that outcome, the screen text and the game state with what they expect. Where files
// matter, a snapshot of the folder is taken after the damage and before the run, so a later
// difference comes from the game. Times are microseconds of the simulated clock, and input is
// queued on the platform before the run starts.
constexpr int64_t kAfterLoading = 2'000'000;  // the loading screen takes under a second

// A game program run on the headless platform in a folder holding the built
// data files, the given settings file and a stub front end.
struct Scenario {
  // The order matters: the files are in place and the audio choice is made before the runtime is
  // built on the platform, and the game is built last on that runtime. The settings go in through
  // SettingsBytes, so a test can replace single lines of them afterwards.
  explicit Scenario(const SettingsChoice& settings, bool audio = true) {
    dir.WriteFile("VEXTRONA.DAT", SettingsBytes(settings));
    dir.WriteProgram("VTR1");
    platform.SetAudioAvailable(audio);
    runtime = std::make_unique<Runtime>(platform);
    game = std::make_unique<Game>(*runtime);
  }

  // Wraps the body in RunProgram, so an error that ends the program comes back as the outcome's
  // message and exit status. The name "VTR" is the prefix of the lines expected on standard error.
  // The body receives the scenario's own game, whose state can still be read after the run.
  ProgramOutcome Run(const std::function<void(Game&)>& body) {
    return RunProgram(*runtime, "VTR", [&](Runtime&) { body(*game); });
  }
  // The whole program, with a starting score typed after loading and the
  // window closed at `quitAt`.
  ProgramOutcome RunGame(int startingScore, int64_t quitAt) {
    // The carriage return ends the typed number. A negative score works too: -32768 is typed with
    // its minus sign.
    platform.TypeAt(kAfterLoading, std::to_string(startingScore) + "\r");
    platform.QuitAt(quitAt);
    return Run([](Game& g) { g.Run(); });
  }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Files() const {
    // The map is sorted by name, so two snapshots compare equal whatever order the directory lists
    // its entries in. A missing, added or changed file makes them differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      files[name] = dir.ReadFile(name);
    }
    return files;
  }

  // Searches one text row at a time, so a text that wraps onto the next row is not found. Rows and
  // columns count from 1, and the width comes from the screen's present state because it depends
  // on the mode the program ended in.
  bool ScreenShows(const std::string& text) const {
    const Screen& screen = runtime->screen();
    for (int row = 1; row <= kTextRows; ++row) {
      if (screen.TextAt(row, 1, screen.state().textWidth).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  // Declaration order is also a lifetime rule: members are destroyed from the last to the first,
  // so the game goes before the runtime it uses, and the runtime before its platform.
  TempWorkDir dir;
  HeadlessPlatform platform;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<Game> game;
};

// Settings of a player whose scores are recorded, which makes the game read the score file as
// well. Control mode 1 is the keyboard; modes 2 and 3 are the joystick modes.
SettingsChoice Bob(int controlMode = 1) {
  SettingsChoice settings;
  settings.controlMode = controlMode;
  settings.recordScores = 1;
  settings.scoreSlot = 2;
  settings.playerName = "BOB";
  return settings;
}

// Splits at the line feed only, so a carriage return stays at the end of its line. Joined relies
// on this: it adds back just the line feed. Empty input gives no lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count && i < lines.size(); ++i) bytes += lines[i] + "\n";
  return bytes;
}

// The sprite file with item `index` (0-based, in file order) replaced.
std::string SpriteItem(const std::string& shipped, size_t index, const std::string& item) {
  std::vector<std::string> lines = Lines(shipped);
  lines.at(index) = item + "\r";
  return Joined(lines, lines.size());
}

// Arrays are numbered from 1, so array 1 starts at index 0 and a later one starts after the summed
// sizes of those before it. For the ship sprite this gives 1248, which the error message counts
// from 1 as item 1249.
size_t FirstItemOf(int array) {
  size_t index = 0;
  for (int a = 1; a < array; ++a) index += static_cast<size_t>(kSpriteArrayItems[a - 1]);
  return index;
}

// One way to spoil a file, with the result expected on the screen and on standard error.
struct HostileFile {
  const char* what;
  const char* name;
  // The new contents from the built ones; nothing: the file is removed.
  std::function<std::optional<std::string>(const std::string&)> contents;
  const char* message;  // "" when the game plays on
  // Written without its line feed, which the test adds. Empty means that nothing at all may be
  // printed.
  const char* error;    // the line on standard error
};

// The settings file with line `index` (0-based) replaced.
std::function<std::optional<std::string>(const std::string&)> SettingsLine(size_t index,
                                                                           std::string line) {
  return [index, line](const std::string& built) -> std::optional<std::string> {
    std::vector<std::string> lines = Lines(built);
    lines[index] = line + "\r";
    return Joined(lines, lines.size());
  };
}

// Messages carry worked numbers that must follow the reader's arithmetic. For the wide ship, a row
// of 2000 bits is 250 bytes, ten rows are 2500 bytes or 1250 words, and the two size words make
// 1252 items. The picture shift is tried at 39 and 46, just outside both ends of 40..45, as well
// as far away.
const HostileFile kHostileFiles[] = {
    {"no sprite file", "VEXTRON.DAT", [](const std::string&) { return std::nullopt; },
     "File not found", "VTR: File not found (VEXTRON.DAT)"},
    {"an empty sprite file", "VEXTRON.DAT", [](const std::string&) { return ""; }, "Input past end",
     "VTR: Input past end (VEXTRON.DAT: ends after 0 lines)"},
    {"a sprite file cut short", "VEXTRON.DAT",
     [](const std::string& built) { return Joined(Lines(built), 1000); }, "Input past end",
     "VTR: Input past end (VEXTRON.DAT: ends after 1000 lines)"},
    {"a sprite word out of range", "VEXTRON.DAT",
     [](const std::string& built) { return SpriteItem(built, 500, "65535"); }, "Overflow",
     "VTR: Overflow (VEXTRON.DAT line 501: 65535 is outside -32768..32767)"},
    {"a ship sprite wider than the screen", "VEXTRON.DAT",
     [](const std::string& built) { return SpriteItem(built, FirstItemOf(kShipSprite), "2000"); },
     "Illegal function call",
     "VTR: Illegal function call (VEXTRON.DAT items 1249-1250 (shipSprite): width 2000, height 10 "
     "needs 1252 items, the array has 41)"},
    {"sprite items that are no numbers read as 0", "VEXTRON.DAT",
     [](const std::string&) {
       // Enough lines that the reading does not run out, so the only thing odd about the file is
       // that no item is a number.
       std::string bytes;
       for (int i = 0; i < 1688; ++i) bytes += "x\r\n";
       return bytes;
     },
     "", ""},
    {"an empty settings file", "VEXTRONA.DAT", [](const std::string&) { return ""; },
     "Input past end", "VTR: Input past end (VEXTRONA.DAT: ends after 0 lines)"},
    {"a settings file cut short", "VEXTRONA.DAT",
     [](const std::string& built) { return Joined(Lines(built), 4); }, "Input past end",
     "VTR: Input past end (VEXTRONA.DAT: ends after 4 lines)"},
    {"a control mode out of range", "VEXTRONA.DAT", SettingsLine(4, " 4 "), "Illegal function call",
     "VTR: Illegal function call (VEXTRONA.DAT: control mode 4 is outside 1..3)"},
    {"a level out of range", "VEXTRONA.DAT", SettingsLine(7, " 7 "), "Illegal function call",
     "VTR: Illegal function call (VEXTRONA.DAT: level 7 is outside 1..6)"},
    {"a picture shift past the screen's", "VEXTRONA.DAT", SettingsLine(2, " 300 "),
     "Illegal function call",
     "VTR: Illegal function call (VEXTRONA.DAT: horizontal shift 300 is outside 40..45)"},
    {"a picture shift that would hide the picture", "VEXTRONA.DAT", SettingsLine(2, " 0 "),
     "Illegal function call",
     "VTR: Illegal function call (VEXTRONA.DAT: horizontal shift 0 is outside 40..45)"},
    {"a picture shift one below the setup menu's", "VEXTRONA.DAT", SettingsLine(2, " 39 "),
     "Illegal function call",
     "VTR: Illegal function call (VEXTRONA.DAT: horizontal shift 39 is outside 40..45)"},
    {"a picture shift one above the setup menu's", "VEXTRONA.DAT", SettingsLine(2, " 46 "),
     "Illegal function call",
     "VTR: Illegal function call (VEXTRONA.DAT: horizontal shift 46 is outside 40..45)"},
    {"a settings number past 16 bits", "VEXTRONA.DAT", SettingsLine(5, " 40000 "), "Overflow",
     "VTR: Overflow (VEXTRONA.DAT line 6: 40000 is outside -32768..32767)"},
    {"no score file", "SCORES1.VEX", [](const std::string&) { return std::nullopt; },
     "File not found", "VTR: File not found (SCORES1.VEX)"},
    {"a score file cut short", "SCORES1.VEX",
     [](const std::string& built) { return Joined(Lines(built), 5); }, "Input past end",
     "VTR: Input past end (SCORES1.VEX: ends after 5 lines)"},
    {"a score past 16 bits", "SCORES1.VEX",
     [](const std::string&) {
       // The record is an int here, so 99999 can be written to the file although the game's 16-bit
       // score cannot take it when reading it back.
       ScoreFileContents records;
       records.levelHighScore[3] = 99999;
       return ScoreFileBytes(records);
     },
     "Overflow", "VTR: Overflow (SCORES1.VEX line 12: score 99999 is outside -32768..32767)"},
    {"short hand-edited score lines read as blanks", "SCORES1.VEX",
     [](const std::string&) {
       // The quote is opened and never closed, and the text is shorter than a full score line.
       // Fifteen such lines are enough to get past the reading without "Input past end".
       std::string bytes;
       for (int line = 1; line <= 15; ++line) bytes += "\"AL\r\n";
       return bytes;
     },
     "", ""},
};

// Every case gets its own Scenario, so damage from one row cannot reach the next. An empty message
// selects the second kind of ending, in which the level must have started by the time the window
// closes.
TEST(HostileFiles, EndWithTheirMessageOrPlayOnAndChangeNoFile) {
  for (const HostileFile& c : kHostileFiles) {
    SCOPED_TRACE(c.what);
    Scenario run(Bob());
    const std::optional<std::string> contents = c.contents(run.dir.ReadFile(c.name));
    if (contents) {
      run.dir.WriteFile(c.name, *contents);
    } else {
      fs::remove(run.dir.path() / c.name);
    }
    // Taken after the damage, so the spoiled file must stay as spoiled as it was, and a removed
    // one must not reappear.
    const auto before = run.Files();
    ::testing::internal::CaptureStderr();
    // The window closes four seconds after the score is typed, which ends the cases that play on.
    const ProgramOutcome outcome = run.RunGame(0, 6'000'000);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.errorMessage, c.message);
    // The screen keeps the original's words; standard error says what is wrong.
    EXPECT_EQ(error, *c.error == '\0' ? "" : std::string(c.error) + "\n");
    // An empty path means that the program did not hand over to the front end.
    EXPECT_TRUE(outcome.chainPath.empty());
    if (*c.message != '\0') {
      EXPECT_EQ(outcome.exitStatus, 1);
      EXPECT_TRUE(run.ScreenShows(c.message));
    } else {
      EXPECT_TRUE(run.ScreenShows("Score")) << "the level did not start";
    }
    EXPECT_EQ(run.Files(), before);
  }
}

void MakeReadOnly(const fs::path& path) {
  // Replaces the whole permission set, so write permission is gone for the owner too.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(ReadOnlyFiles, AreReadButAScoreFileIsNotReplaced) {
  Scenario run(Bob());
  for (const char* name : {"VEXTRON.DAT", "VEXTRONA.DAT", "SCORES1.VEX"}) {
    MakeReadOnly(run.dir.path() / name);
  }
  const auto before = run.Files();
  run.platform.TypeAt(kAfterLoading, "1234\r");
  const ProgramOutcome outcome = run.Run([](Game& g) {
    g.ProgramEntry();
    // A failed ASSERT returns from this lambda only. The checks after the run are still made.
    ASSERT_EQ(g.LoadGame(), Stage::StartLevel);
    ASSERT_EQ(g.StartLevel(), Stage::GamePass);
    g.Dispatch(Stage::GameOver);  // saves the score of the game
  });
  EXPECT_EQ(outcome.errorMessage, "Disk full");
  EXPECT_TRUE(run.ScreenShows("Disk full"));
  EXPECT_EQ(run.Files(), before);
  // The snapshots compare bytes alone. A fresh file put in place of the old one could have other
  // permissions, which this check would show.
  EXPECT_EQ(fs::status(run.dir.path() / "SCORES1.VEX").permissions(),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(MissingFrontEnd, TheHandBackEndsWithFileNotFound) {
  Scenario run(Bob());
  // The file name of a program depends on the platform, so it is asked for rather than spelled
  // out.
  fs::remove(run.dir.path() / os::ProgramFileName("VTR1"));
  const auto before = run.Files();
  const ProgramOutcome outcome = run.Run([](Game& g) {
    g.ProgramEntry();
    g.LoadGame();
    g.Dispatch(Stage::HandBack);
  });
  EXPECT_EQ(outcome.errorMessage, "File not found");
  EXPECT_TRUE(outcome.chainPath.empty());
  EXPECT_EQ(run.Files(), before);
}

// The window closed at every moment of a save: the file is the old one or
// the new one, whole, and nothing is left beside it.
TEST(WindowClosedMidSave, LeavesTheOldFileOrTheNewOne) {
  // Sets the state directly instead of loading and playing a game, so the clock time of the run
  // belongs to the save alone.
  auto prepare = [](Scenario& run) {
    GameState& s = run.game->state();
    s.controlMode = 1;
    s.level = 2;
    s.score = 4321;
    s.recordScores = 1;
    s.scoreSlot = 2;
    s.playerName = "BOB";
  };
  std::string oldFile, newFile;
  int64_t saveTime = 0;
  {
    // An undisturbed save comes first: it supplies the complete new file and the time at which the
    // save ends, which bounds the loop below.
    Scenario probe(Bob());
    prepare(probe);
    oldFile = probe.dir.ReadFile("SCORES1.VEX");
    probe.Run([](Game& g) { g.SaveScores(); });
    saveTime = probe.runtime->clock().Now();
    newFile = probe.dir.ReadFile("SCORES1.VEX");
  }
  // If both files were equal, the loop could not tell a finished save from one that never
  // happened.
  ASSERT_NE(oldFile, newFile);
  ASSERT_GT(saveTime, 0);
  int oldKept = 0, newKept = 0;
  // Steps shorter than the cheapest file service, so every one is hit.
  for (int64_t quit = 0; quit <= saveTime; quit += 500) {
    SCOPED_TRACE(quit);
    Scenario run(Bob());
    prepare(run);
    // The score file is left out because it may rightly change. What remains shows whether a
    // temporary file stayed behind.
    const auto others = [&] {
      auto files = run.Files();
      files.erase("SCORES1.VEX");
      return files;
    }();
    run.platform.QuitAt(quit);
    const ProgramOutcome outcome = run.Run([](Game& g) { g.SaveScores(); });
    // Closing the window ends the program without an error message.
    EXPECT_EQ(outcome.errorMessage, "");
    const std::string bytes = run.dir.ReadFile("SCORES1.VEX");
    ASSERT_TRUE(bytes == oldFile || bytes == newFile) << "a damaged score file";
    (bytes == oldFile ? oldKept : newKept)++;
    auto files = run.Files();
    files.erase("SCORES1.VEX");
    EXPECT_EQ(files, others) << "something was left beside the score file";
  }
  // Both counts must be above zero, or the chosen times would have missed one side of the moment
  // when the new file takes over.
  EXPECT_GT(oldKept, 0);
  EXPECT_GT(newKept, 0);
}

// A level start and a few passes with the ray fired, from the same clock.
struct Played {
  int64_t end = 0;
  std::vector<uint8_t> pixels;
  // Counts samples that are not zero, so a stream of pure silence gives 0.
  size_t samples = 0;
  bool audible = false;
};

Played PlaySomePasses(bool audio) {
  Scenario run(Bob(), audio);
  run.platform.TypeAt(kAfterLoading, "0\r");
  // Thirteen presses, from 2.5 to 4.9 seconds in steps of 0.2, so that shots with their tones fall
  // inside the passes played.
  for (int64_t at = kAfterLoading + 500'000; at < kAfterLoading + 3'000'000; at += 200'000) {
    run.platform.KeyAt(at, Key::F9);
  }
  const ProgramOutcome outcome = run.Run([](Game& g) {
    g.ProgramEntry();
    Stage stage = g.LoadGame();
    // Each stage returned is the next one dispatched. A fixed number of steps, not a time limit,
    // ends the run, so the clock can be compared afterwards.
    for (int step = 0; step < 200; ++step) stage = g.Dispatch(stage);
  });
  EXPECT_EQ(outcome.errorMessage, "");
  Played played;
  played.end = run.runtime->clock().Now();
  const auto& pixels = run.runtime->screen().Pixels();
  // Copied, because the screen belongs to the local scenario and is gone when this function
  // returns.
  played.pixels.assign(pixels.begin(), pixels.end());
  played.audible = run.runtime->speaker().audible();
  for (float sample : run.platform.samples()) played.samples += sample != 0.0f;
  // A fresh ship has 999 units and a shot takes 2. Without a shot the comparison of the two runs
  // would say nothing about the ray's tone.
  EXPECT_LT(run.game->state().energy, 999) << "no shot was fired";
  return played;
}

TEST(NoAudioDevice, TheGameKeepsItsPaceSilently) {
  const Played withSound = PlaySomePasses(true);
  const Played silent = PlaySomePasses(false);
  EXPECT_TRUE(withSound.audible);
  EXPECT_GT(withSound.samples, 0u);
  EXPECT_FALSE(silent.audible);
  EXPECT_EQ(silent.samples, 0u);
  // Equal end times show that a tone takes up the same program time with or without a device to
  // play it.
  EXPECT_EQ(silent.end, withSound.end);
  EXPECT_EQ(silent.pixels, withSound.pixels);
}

TEST(NoJoystick, BothJoystickModesReadZeroAndNeverFire) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Scenario run(Bob(mode));
    run.platform.TypeAt(kAfterLoading, "0\r");
    const ProgramOutcome outcome = run.Run([](Game& g) {
      g.ProgramEntry();
      Stage stage = g.LoadGame();
      // In mode 2 the ship needs several passes to arrive. From x 140, for example, it moves 15 a
      // pass, through 125 and 110 down to 5, and is then stopped at 3.
      for (int step = 0; step < 100; ++step) stage = g.Dispatch(stage);
    });
    EXPECT_EQ(outcome.errorMessage, "");
    // Reading 0 is the stick held full left: the ship rests at the left end.
    EXPECT_EQ(run.game->state().shipX, kShipXMin);
    // Untouched energy shows that no shot was fired, since a shot would have lowered it.
    EXPECT_EQ(run.game->state().energy, 999);
  }
}

// The score is 16-bit: a shot from the lowest starting score cannot pay its point.
TEST(LowestStartingScore, AShotIsTheProgramsOwnOverflow) {
  // A shot costs one point, and -32768 - 1 = -32769 does not fit in 16 bits. The fire key comes
  // half a second after the score is typed, and the closing time is only an upper limit.
  Scenario run(Bob());
  run.platform.KeyAt(kAfterLoading + 500'000, Key::F9);
  const auto before = run.Files();
  const ProgramOutcome outcome = run.RunGame(-32768, 10'000'000);
  EXPECT_EQ(outcome.errorMessage, "Overflow");
  // The score keeps its old value: the overflow is raised before a result is stored.
  EXPECT_EQ(run.game->state().score, -32768);
  EXPECT_EQ(run.Files(), before);
}

}  // namespace
}  // namespace vextron
