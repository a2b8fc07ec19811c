// The game itself over a hostile settings file and score file, with typed
// keys: the input is the settings file up to its end byte, the score file up
// to its end byte (the shipped one when the input has none) and then keys,
// one every 30 ms (byte 5 is a pause of a second), with two seconds of play
// after the last.
// The game either plays on until the window closes or ends through the error
// report with one of the defined messages, or hands back to the front end;
// its numbers stay 16-bit, it never writes the sprite or the
// settings file, leaves nothing beside the files, and a score file it wrote
// is whole and reads back as the records of its last finished save.
#include <set>

#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "datafiles/sprite_file.h"
#include "fuzz/fuzz_support.h"
#include "game/game.h"
#include "host/program_host.h"

namespace {

using namespace vextron;
using fuzzing::BuiltFile;
using fuzzing::KeyEvent;
using fuzzing::TextEvent;

constexpr uintmax_t kScoreFileBytes = 730;
constexpr int64_t kKeyStart = 1'000'000;  // typed while the game loads
constexpr int64_t kKeyStep = 30'000;
constexpr size_t kMaxKeys = 200;
constexpr int64_t kPause = 1'000'000;
// Short, so most inputs cost little; an input that needs longer play has pauses.
constexpr int64_t kPlayAfterKeys = 2'000'000;

// The piece of text up to and including the first end byte; none without one.
std::optional<std::string_view> TakePiece(std::string_view& input) {
  const size_t mark = input.find('\x1a');
  if (mark == std::string_view::npos) return std::nullopt;
  const std::string_view piece = input.substr(0, mark + 1);
  input.remove_prefix(mark + 1);
  return piece;
}

// Two and a half times the longest run the keys could ask for before pauses.
constexpr int64_t kLongestRun = 30'000'000;

void ScriptKeys(fuzzing::FuzzPlatform& platform, std::string_view keys) {
  int64_t at = kKeyStart;
  for (size_t i = 0; i < keys.size() && i < kMaxKeys && at < kLongestRun; ++i, at += kKeyStep) {
    const char c = keys[i];
    switch (c) {
      case 1: platform.EventAt(at, KeyEvent(Key::F9)); break;
      case 2: platform.EventAt(at, KeyEvent(Key::Left)); break;
      case 3: platform.EventAt(at, KeyEvent(Key::Right)); break;
      case 4: platform.EventAt(at, KeyEvent(Key::Down)); break;
      case 5: at += kPause; break;
      case 13: platform.EventAt(at, KeyEvent(Key::Enter)); break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) {
          platform.EventAt(at, KeyEvent(Key::Other));
          platform.EventAt(at, TextEvent(c));
        }
        break;
    }
  }
  platform.QuitAt(std::min(at + kPlayAfterKeys, kLongestRun));
}

// The program's numbers are 16-bit, and the level indexes its tables.
void CheckState(const GameState& s) {
  for (int value : {s.score, s.highScore, s.energy, s.rayHeat, s.shipsLeft, s.shipX}) {
    if (value < -32768 || value > 32767) std::abort();
  }
  if (s.level < 1 || s.level > 6) std::abort();
}

// Element 0 is no slot or level of the file (a hostile slot 0 may touch it).
bool SameRecords(const ScoreRecords& read, const ScoreRecords& saved) {
  for (int slot = 1; slot <= 9; ++slot) {
    if (read.slotName[slot] != saved.slotName[slot]) return false;
    for (int level = 1; level <= 6; ++level) {
      if (read.slotBest[slot][level] != saved.slotBest[slot][level]) return false;
    }
  }
  for (int level = 1; level <= 6; ++level) {
    if (read.levelHighName[level] != saved.levelHighName[level]) return false;
    if (read.levelHighScore[level] != saved.levelHighScore[level]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string sprites = BuiltFile(kSpriteFileName);
  static const std::string shippedScores = BuiltFile("SCORES1.VEX");
  fuzzing::FuzzSession session;
  std::string_view input = fuzzing::AsText(data, size);
  const std::string settings(TakePiece(input).value_or(""));
  const std::string scores(TakePiece(input).value_or(shippedScores));
  fuzzing::WriteInput(kSpriteFileName, sprites);
  fuzzing::WriteInput(kSettingsFileName, settings);
  for (int mode = 1; mode <= 3; ++mode) fuzzing::WriteInput(ScoreFileName(mode).c_str(), scores);
  // The front end, for the hand-back.
  fuzzing::InstallStandIn(session.platform, "VTR1");
  const std::vector<std::string> names = fuzzing::DirectoryNames();
  ScriptKeys(session.platform, input);

  Runtime& rt = *session.runtime;
  Game game(rt);
  // The records as the last stage began. A save is the only change to them,
  // and one cut short (the window closed during it) leaves the file it would
  // have replaced: that file then holds these, not the records at the end.
  ScoreRecords atStageStart;
  const ProgramOutcome outcome = RunProgram(rt, "VTR", [&game, &atStageStart](Runtime&) {
    // Run() stage by stage, to look at the state between the stages.
    game.ProgramEntry();
    for (Stage next = game.LoadGame();;) {
      atStageStart = game.state().scores;
      next = game.Dispatch(next);
      CheckState(game.state());
    }
  });
  fuzzing::TellOutcome(rt, outcome);
  static const std::set<std::string> kDefined = {"", "Input past end", "Overflow",
                                                 "Illegal function call"};
  if (kDefined.count(outcome.errorMessage) == 0) std::abort();
  if (!outcome.chainPath.empty() && outcome.chainPath != "bin/VTR1") std::abort();

  if (fuzzing::DirectoryNames() != names) std::abort();
  std::ifstream in(kSettingsFileName, std::ios::binary);
  if (std::string(std::istreambuf_iterator<char>(in), {}) != settings) std::abort();
  if (std::filesystem::file_size(kSpriteFileName) != sprites.size()) std::abort();
  for (int mode = 1; mode <= 3; ++mode) {
    const std::string name = ScoreFileName(mode);
    std::ifstream file(name, std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(file), {});
    if (now == scores) continue;
    // Only the game's own mode is written, and it holds what the game saved.
    if (mode != game.state().controlMode || now.size() != kScoreFileBytes) std::abort();
    MachineClock clock;
    FileTable files(clock);
    const ScoreRecords read = LoadScoreFile(files, mode);  // a throw stops the run
    if (!SameRecords(read, game.state().scores) && !SameRecords(read, atStageStart)) std::abort();
  }
  return 0;
}
