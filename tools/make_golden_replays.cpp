// Makes the golden replays of tests/golden: the real game played on the
// headless platform (paced as the window paces it) by a scripted player,
// recorded by the window's own recorder, then played again as the check does.
//
//   make_golden_replays DATA FOLDER           plays every script and says
//                                             whether its game is the one kept
//   make_golden_replays DATA FOLDER --write   writes NAME.vxr and NAME.txt
//   make_golden_replays DATA --trace NAME     the game's state each second
//
// DATA is a build folder (its VEXTRON.DAT and first score files), FOLDER
// tests/golden. Each script states what its game must show (a lost ship, a
// bonus ship, ...); a script that no longer gives it fails instead of
// writing a replay that shows something else.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "game/game.h"
#include "host/game_recorder.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "tests/support/golden_replays.h"

namespace fs = std::filesystem;
using namespace vextron;

namespace {

// 2027-01-04 09:00 UTC: the claim's date, the same at every run.
constexpr int64_t kRecordedAt = 1'799'053'200;
constexpr int64_t kSecond = 1'000'000;

// The scripted player's hands: keys at chosen moments, a stick as a
// function of the emulated time, and a look at the game each second.
class ScriptedPlatform : public HeadlessPlatform {
 public:
  using Stick = std::function<JoystickSample(int64_t micros)>;
  explicit ScriptedPlatform(Stick stick)
      : HeadlessPlatform(HeadlessPacing::Window), stick_(std::move(stick)) {}
  void Trace(const GameState* state) { traced_ = state; }

  JoystickSample SampleJoystick(int index) override {
    if (index != 0 || !stick_) return {};
    return stick_(now());
  }
  void Present(const Frame& frame) override {
    HeadlessPlatform::Present(frame);
    if (traced_ && now() >= nextTrace_) {
      std::printf("%6.1f s  level %d  score %6d  ships %d  energy %3d  heat %3d\n",
                  static_cast<double>(now()) / kSecond, traced_->level, traced_->score,
                  traced_->shipsLeft, traced_->energy, traced_->rayHeat);
      nextTrace_ = now() + kSecond;
    }
  }

 private:
  Stick stick_;
  const GameState* traced_ = nullptr;
  int64_t nextTrace_ = 0;
};

// Steering and firing: Left and Right in turns of `turn` presses, F9 at
// every `fireEvery`-th press, a press every `step` from `from` to `until`.
void PlayKeys(HeadlessPlatform& platform, int64_t from, int64_t until, int64_t step, int turn,
              int fireEvery) {
  int k = 0;
  for (int64_t at = from; at < until; at += step, ++k) {
    platform.KeyAt(at, k % fireEvery == 0 ? Key::F9 : (k / turn) % 2 == 0 ? Key::Left : Key::Right);
  }
}

// A hand sweeping the stick across and back every `period`, pressing the
// trigger for `press` of every `pressEvery`; `tremble` adds one step of
// jitter at one sample in five, as a held stick does.
ScriptedPlatform::Stick SweptStick(int64_t period, int64_t press, int64_t pressEvery,
                                   bool tremble) {
  return [=, reads = uint64_t{0}](int64_t micros) mutable {
    JoystickSample sample;
    sample.present = true;
    const int64_t phase = micros % period;
    const double half = static_cast<double>(period) / 2;
    const double along = static_cast<double>(phase < period / 2 ? phase : period - phase) / half;
    sample.x = along * 2 - 1;
    sample.y = 0.2;
    if (tremble && ++reads % 5 == 0) sample.x += 0.02;
    sample.button1 = micros % pressEvery < press;
    return sample;
  };
}

struct Played {
  GameState state;
  ProgramOutcome outcome;
  std::string pictureDigest;
  std::string scoreFile;  // as the game left it, if it wrote it
  Bytes replay;
};

struct Scenario {
  const char* name;
  Settings settings;
  std::function<void(HeadlessPlatform&)> script;
  ScriptedPlatform::Stick stick;
  // What the game must have shown; empty when it did.
  std::function<std::string(const Played&)> shows;
};

// The settings file as the front end hands it over: integers in print form,
// the name padded to 20, CR LF lines and the end byte.
std::string SettingsBytes(const Settings& s) {
  std::string bytes;
  for (int n : {s.screenMode, s.colorSwitch, s.horizontalShift, s.monitorColor, s.controlMode,
                s.soundOn, s.recordScores, s.startLevel, s.scoreSlot}) {
    bytes += (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " \r\n";
  }
  std::string name = s.playerName;
  if (!name.empty() && name.size() < 20) name.append(20 - name.size(), ' ');
  return bytes + name + "\r\n\x1a";
}

void Copy(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

Played Play(const Scenario& scenario, const fs::path& data, bool trace) {
  const ScratchFolder here("vextron-golden-play");
  for (const char* name : {"VEXTRON.DAT", "SCORES1.VEX", "SCORES2.VEX", "SCORES3.VEX"}) {
    Copy(data / name, here.path() / name);
  }
  const Settings& s = scenario.settings;
  std::ofstream(here.path() / "VEXTRONA.DAT", std::ios::binary) << SettingsBytes(s);
  golden::WriteFrontEndStandIn(here.path());
  const fs::path previous = fs::current_path();
  fs::current_path(here.path());

  Played played;
  {
    GameRecorder recorder(here.path() / "replays", "golden", kRecordedAt);
    ScriptedPlatform platform(scenario.stick);
    platform.SetProgramDirectory(here.path().string());
    platform.SetLocalClock({9, 0, 7});
    scenario.script(platform);
    Runtime runtime(platform, std::nullopt, {.tap = &recorder});
    HostComforts comforts(runtime);
    Game game(runtime);
    if (trace) platform.Trace(&game.state());
    recorder.Follow(game.state());
    played.outcome = RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
    recorder.End(runtime.clock().Now());
    played.state = game.state();
    Frame last;
    runtime.screen().RenderFrame(last);
    played.pictureDigest = PictureDigest(last);
    const std::string scores = ScoreFileName(s.controlMode);
    const std::string now = golden::ReadBytes(scores);
    if (now != golden::ReadBytes(data / scores)) played.scoreFile = now;
    const std::string bytes = golden::ReadBytes(recorder.path());
    played.replay.assign(bytes.begin(), bytes.end());
  }
  fs::current_path(previous);
  return played;
}

Settings SettingsOf(int controlMode, int startLevel, const char* name, int slot) {
  Settings settings;
  settings.controlMode = controlMode;
  settings.startLevel = startLevel;
  settings.playerName = name;
  settings.recordScores = slot > 0 ? 1 : 0;
  settings.scoreSlot = slot;
  return settings;
}

std::string Unless(bool shown, const std::string& what) { return shown ? "" : what; }

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> scenarios;
  // Levels 1 and 2 ended at once by their starting score, level 3 played
  // with the ray fired until it burns out, ship after ship; the score
  // entered in the player's slot; no more play.
  scenarios.push_back({"whole_game", SettingsOf(1, 1, "GOLDEN", 4),
                       [](HeadlessPlatform& p) {
                         p.TypeAt(2 * kSecond, "32000\r");
                         p.TypeAt(12 * kSecond, "Y");
                         p.TypeAt(14 * kSecond, "32000\r");
                         p.TypeAt(24 * kSecond, "Y");
                         p.TypeAt(26 * kSecond, "0\r");
                         PlayKeys(p, 27 * kSecond, 90 * kSecond, 61'000, 7, 2);
                         p.TypeAt(95 * kSecond, "N");
                         p.QuitAt(120 * kSecond);
                       },
                       nullptr,
                       [](const Played& g) {
                         return Unless(g.state.level == 3, "level 3 reached") +
                                Unless(g.state.shipsLeft == 0, "every ship lost") +
                                Unless(!g.scoreFile.empty(), "a score entered") +
                                Unless(
                                    g.outcome.chainPath.empty() && g.outcome.errorMessage.empty(),
                                    "the game ended");
                       }});
  // The stick swept across and back every 3 s, the trigger pressed for
  // 0.2 s of every 0.7 s; the window closed.
  scenarios.push_back(
      {"momentum_joystick", SettingsOf(2, 1, "SWEEP", 0),
       [](HeadlessPlatform& p) {
         p.TypeAt(2 * kSecond, "0\r");
         p.QuitAt(25 * kSecond);
       },
       SweptStick(3 * kSecond, 200'000, 700'000, false),
       [](const Played& g) { return Unless(g.state.controlMode == 2, "Momentum"); }});
  // Swept faster by a trembling hand, the trigger held a moment each 1.1 s.
  scenarios.push_back({"direct_joystick", SettingsOf(3, 1, "STEADY", 0),
                       [](HeadlessPlatform& p) {
                         p.TypeAt(2 * kSecond, "0\r");
                         p.QuitAt(25 * kSecond);
                       },
                       SweptStick(2'200'000, 150'000, 1'100'000, true),
                       [](const Played& g) { return Unless(g.state.controlMode == 3, "Direct"); }});
  // A starting score of 5000 earns a ship in the first pass; then play.
  scenarios.push_back(
      {"bonus_ship", SettingsOf(1, 1, "BONUS", 0),
       [](HeadlessPlatform& p) {
         p.TypeAt(2 * kSecond, "5000\r");
         PlayKeys(p, 3 * kSecond, 14 * kSecond, 83'000, 5, 3);
         p.QuitAt(15 * kSecond);
       },
       nullptr,
       [](const Played& g) { return Unless(g.state.bonusShipsAwarded == 1, "a bonus ship"); }});
  // Kills take the score from 31900 to the level's end; no next level, the
  // front end again.
  scenarios.push_back({"level_end", SettingsOf(3, 1, "TOPPED", 2),
                       [](HeadlessPlatform& p) {
                         p.TypeAt(2 * kSecond, "31900\r");
                         p.TypeAt(60 * kSecond, "N");
                         p.QuitAt(90 * kSecond);
                       },
                       SweptStick(2'600'000, 100'000, 400'000, false),
                       [](const Played& g) {
                         return Unless(g.state.score == 32000 && g.state.level == 1,
                                       "the level's end") +
                                Unless(!g.outcome.chainPath.empty(), "the hand-back");
                       }});
  // Level 6 ended at once: the champion's crown and tune, then the same
  // player again? No: the front end.
  scenarios.push_back({"champion", SettingsOf(1, 6, "CHAMP", 1),
                       [](HeadlessPlatform& p) {
                         p.TypeAt(2 * kSecond, "32000\r");
                         p.TypeAt(16 * kSecond, "Y");
                         p.TypeAt(17 * kSecond, "N");
                         p.QuitAt(30 * kSecond);
                       },
                       nullptr,
                       [](const Played& g) {
                         return Unless(g.state.level == 6 && g.state.score == 32000,
                                       "the champion's ending") +
                                Unless(!g.scoreFile.empty(), "a score entered") +
                                Unless(!g.outcome.chainPath.empty(), "the hand-back");
                       }});
  return scenarios;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_golden_replays DATA FOLDER [--write] | DATA --trace NAME\n");
    return 2;
  }
  const fs::path data = fs::absolute(argv[1]);
  const bool trace = argc > 3 && std::strcmp(argv[2], "--trace") == 0;
  const bool write = argc > 3 && std::strcmp(argv[3], "--write") == 0;
  int failed = 0;
  for (const Scenario& scenario : Scenarios()) {
    if (trace && scenario.name != std::string(argv[3])) continue;
    const Played played = Play(scenario, data, trace);
    if (trace) {
      std::printf("ended: %s%s\n", played.outcome.chainPath.empty() ? "" : "handed back ",
                  played.outcome.errorMessage.c_str());
      continue;
    }
    const fs::path folder = argv[2];
    const std::string missing = scenario.shows(played);
    if (!missing.empty()) {
      std::printf("%s: the script no longer shows: %s\n", scenario.name, missing.c_str());
      ++failed;
      continue;
    }
    // Its outcome as the check plays it, from a file of its own.
    const ScratchFolder scratch("vextron-golden-make");
    const fs::path recorded = scratch.path() / (std::string(scenario.name) + ".vxr");
    std::ofstream(recorded, std::ios::binary)
        .write(reinterpret_cast<const char*>(played.replay.data()),
               static_cast<std::streamsize>(played.replay.size()));
    const std::string outcome = golden::OutcomeOf(recorded, data / "VEXTRON.DAT");
    if (outcome.find(played.pictureDigest) == std::string::npos ||
        outcome.find("DOES NOT") != std::string::npos) {
      std::printf("%s: played again, it is another game:\n%s", scenario.name, outcome.c_str());
      ++failed;
      continue;
    }
    const fs::path target = folder / recorded.filename();
    const bool same = fs::exists(target) &&
                      golden::ReadText(golden::OutcomeFileOf(target)) == outcome &&
                      golden::ReadBytes(target) == golden::ReadBytes(recorded);
    std::printf("%s: %zu bytes, %s\n%s", scenario.name, played.replay.size(),
                same    ? "as kept"
                : write ? "written"
                        : "NOT as kept (--write keeps it)",
                outcome.c_str());
    if (!same && write) {
      Copy(recorded, target);
      std::ofstream(golden::OutcomeFileOf(target), std::ios::binary) << outcome;
    }
    if (!same && !write) ++failed;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_golden_replays: %s\n", error.what());
    return 1;
  }
}
