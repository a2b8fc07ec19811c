// A replay exported: the run the replay records, played on the export's
// platform, gives the very picture the run itself gave; a replay of another
// sprite file is refused saying so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "export/export_error.h"
#include "export/export_platform.h"
#include "export/export_replay.h"
#include "export/replay_input.h"
#include "host/game_claim.h"
#include "host/host_comforts.h"
#include "host/replay/recording_tap.h"
#include "host/replay/replay_file.h"
#include "tests/export/scripted_level.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedLevel;

// Records the scripted level while it plays on an ExportPlatform, writes the recording to a file
// and opens it again with OpenReplayRun. The replayed run and the script itself are then exported
// at the same moment, and the two PNG files must be equal byte for byte. The fixture points
// kSpriteFileVariable at the built VEXTRON.DAT for recording and playing alike; the second test
// changes it in between and expects a refusal.
constexpr int64_t kLength = 5'000'000;

struct Discard : ExportSink {
  void Picture(const Frame&, int64_t) override {}
  void Sound(const float*, int64_t, int64_t) override {}
  void TimePassed(int64_t) override {}
};

// ScriptedLevel's run on the export's platform, recorded.
Bytes RecordedLevel() {
  // The recorder's callback replaces these bytes at each call, so they are complete only after
  // OnEnd.
  Bytes file;
  ReplayRecorder recorder([&](const Bytes& bytes) { file = bytes; });
  RecordingTap tap(recorder, "test", 0);
  Discard discard;
  ExportPlatform platform(discard);
  // The same run with the tap: ScriptedLevel's script, its folder and program.
  testing::TempWorkDir dir;
  // The folder must be filled before the program runs in it, and the script has to stay equal to
  // ScriptedLevel's, or the pictures differ.
  dir.WriteFile("VEXTRONA.DAT", testing::SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "PILOT"));
  dir.WriteProgram("VTR1");
  platform.TypeAt(testing::kLevelAfterLoading, "0\r");
  int step = 0;
  for (int64_t at = testing::kLevelAfterLoading + 400'000; at < kLength; at += 100'000, ++step) {
    // A step is 100 ms, so the pattern repeats every 4 seconds: 1.2 s left, 0.8 s without a
    // direction, 1.2 s right, 0.8 s without. F9 comes every 300 ms throughout.
    const int phase = step % 40;
    if (phase < 12) platform.KeyAt(at, Key::Left);
    if (phase >= 20 && phase < 32) platform.KeyAt(at, Key::Right);
    if (step % 3 == 0) platform.KeyAt(at, Key::F9);
  }
  // Keys and quit are all scheduled beforehand, because RunProgram plays the whole run before it
  // returns.
  platform.QuitAt(kLength);
  Runtime runtime(platform, std::nullopt, {.tap = &tap});
  HostComforts comforts(runtime);
  Game game(runtime);
  RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  // The end is reported by hand once the run is over, since the claim is taken from the game's
  // final state.
  recorder.OnEnd(runtime.clock().Now(), ClaimOf(game.state(), false));
  return file;
}

struct ReplayExport : ::testing::Test {
  ReplayExport() {
    std::string pattern = (fs::temp_directory_path() / "vextron-replay-export-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    out = pattern;
    ::setenv(kSpriteFileVariable, (fs::path(VEXTRON_BINARY_DIR) / "VEXTRON.DAT").c_str(), 1);
  }
  ~ReplayExport() override {
    ::unsetenv(kSpriteFileVariable);
    std::error_code error;
    fs::remove_all(out, error);
  }
  // Gives the PNG's raw bytes at 4 seconds, or an empty string if the file can't be opened.
  std::string Picture(const ProgramRun& run, const std::string& name) const {
    ExportOptions options;
    options.outPath = (out / name).string();
    options.width = 640;
    options.height = 480;
    options.atMicros = 4'000'000;
    ExportReplay(run, options);
    std::ifstream in(options.outPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string WriteReplay(const Bytes& bytes) const {
    const std::string path = (out / "LEVEL.vxr").string();
    // The unnamed stream closes at the end of this statement, so the replay is fully written
    // before its path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  fs::path out;
};

TEST_F(ReplayExport, ThePictureOfTheRunItRecords) {
  const std::string replay = WriteReplay(RecordedLevel());
  const std::string direct = Picture(ScriptedLevel(kLength), "direct.png");
  // Two empty strings would compare equal below, so the direct picture must first prove to be a
  // real file.
  ASSERT_GT(direct.size(), 1000u);
  const ProgramRun run = OpenReplayRun(replay);
  EXPECT_GE(run.lengthMicros, kLength);
  EXPECT_TRUE(Picture(run, "replayed.png") == direct) << "the replay's picture differs";
}

TEST_F(ReplayExport, AnotherSpriteFileIsRefused) {
  // Recorded before the variable changes, so the replay belongs to the built sprite file.
  const std::string replay = WriteReplay(RecordedLevel());
  std::ifstream in(fs::path(VEXTRON_BINARY_DIR) / "VEXTRON.DAT", std::ios::binary);
  std::string sprites(std::istreambuf_iterator<char>(in), {});
  // One flipped bit keeps the file's length, so only a check of its contents can tell the two
  // apart.
  sprites[64] ^= 1;
  std::ofstream((out / "OTHER.DAT").string(), std::ios::binary) << sprites;
  ::setenv(kSpriteFileVariable, (out / "OTHER.DAT").c_str(), 1);
  try {
    OpenReplayRun(replay);
    ADD_FAILURE() << "opened";
  } catch (const ExportError& error) {
    EXPECT_NE(std::string(error.what()).find("another VEXTRON.DAT than the one installed"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace vextron
