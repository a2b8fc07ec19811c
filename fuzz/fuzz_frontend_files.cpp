// The front end over hostile score files, with typed keys: the input is a
// score file up to its end byte (the shipped one when the input has none),
// used for all three control modes, and then the keys, one every 100 ms
// from the notice on (byte 1 is a pause of a second), with a second after the
// last. Keys that start with byte 2 skip the title's demonstration, which is
// the same for every input and costs more than the rest: the questions follow
// the title at once, as after a key in the demonstration's first pass. The
// front end either runs on until the window closes, ends through the error
// report with one of the defined messages, or hands over to the game; it
// changes no file but the hand-over file, and that one the game reads as it is
// (written also when the window closed in the hand-over, after the write).
#include <set>

#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "frontend/front_end.h"
#include "fuzz/fuzz_support.h"
#include "host/program_host.h"

namespace {

using namespace vextron;
using fuzzing::BuiltFile;
using fuzzing::KeyEvent;
using fuzzing::TextEvent;

constexpr int64_t kKeyStart = 1'000'000;
constexpr int64_t kKeyStep = 100'000;
constexpr size_t kMaxKeys = 200;
constexpr int64_t kPause = 1'000'000;
// Short, so most inputs cost little; an input that needs longer has pauses.
constexpr int64_t kRunAfterKeys = 1'000'000;
constexpr char kSkipDemonstration = 2;

// Every state the front end has is reached well within this: a question
// times out after about 13 s, the demonstration passes in 7 s.
constexpr int64_t kLongestRun = 60'000'000;

void ScriptKeys(fuzzing::FuzzPlatform& platform, std::string_view keys) {
  int64_t at = kKeyStart;
  for (size_t i = 0; i < keys.size() && i < kMaxKeys && at < kLongestRun; ++i, at += kKeyStep) {
    const char c = keys[i];
    switch (c) {
      case 1: at += kPause; break;
      case 8: platform.EventAt(at, KeyEvent(Key::Backspace)); break;
      case 13: platform.EventAt(at, KeyEvent(Key::Enter)); break;
      case 27: platform.EventAt(at, KeyEvent(Key::Escape)); break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) {
          platform.EventAt(at, KeyEvent(c == ' ' ? Key::Space : Key::Other));
          platform.EventAt(at, TextEvent(c));
        }
        break;
    }
  }
  platform.QuitAt(std::min(at + kRunAfterKeys, kLongestRun));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string sprites = BuiltFile(kSpriteFileName);
  static const std::string shippedScores = BuiltFile("SCORES1.VEX");
  fuzzing::FuzzSession session;
  std::string_view input = fuzzing::AsText(data, size);
  std::string scores = shippedScores;
  if (const size_t mark = input.find('\x1a'); mark != std::string_view::npos) {
    scores = input.substr(0, mark + 1);
    input.remove_prefix(mark + 1);
  }
  const bool skipDemonstration = !input.empty() && input.front() == kSkipDemonstration;
  if (skipDemonstration) input.remove_prefix(1);
  fuzzing::WriteInput(kSpriteFileName, sprites);
  for (int mode = 1; mode <= 3; ++mode) fuzzing::WriteInput(ScoreFileName(mode).c_str(), scores);
  // The game, for the hand-over.
  fuzzing::InstallStandIn(session.platform, "VTR");
  const std::vector<std::string> names = fuzzing::DirectoryNames();
  ScriptKeys(session.platform, input);

  Runtime& rt = *session.runtime;
  const ProgramOutcome outcome = RunProgram(rt, "VTR1", [skipDemonstration](Runtime& runtime) {
    FrontEnd frontEnd(runtime);
    if (skipDemonstration) {
      // Run() with the demonstration left out.
      frontEnd.StartUp();
      frontEnd.TitleEntry();
      for (auto next = FrontEnd::Stage::PromptScreen;;) next = frontEnd.Dispatch(next);
    }
    frontEnd.Run();
  });
  fuzzing::TellOutcome(rt, outcome);
  static const std::set<std::string> kDefined = {"", "Input past end", "Overflow",
                                                 "Illegal function call"};
  if (kDefined.count(outcome.errorMessage) == 0) std::abort();

  std::vector<std::string> now = fuzzing::DirectoryNames();
  const bool handedOver = !outcome.chainPath.empty();
  if (handedOver && outcome.chainPath != "bin/VTR") std::abort();
  if (handedOver || std::filesystem::exists(kSettingsFileName)) {
    MachineClock clock;
    FileTable files(clock);
    ReadSettingsFile(files);  // a throw stops the run: the game could not start
    std::erase(now, std::string(kSettingsFileName));
  }
  if (now != names) std::abort();
  for (int mode = 1; mode <= 3; ++mode) {
    std::ifstream file(ScoreFileName(mode), std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(file), {}) != scores) std::abort();
  }
  return 0;
}
