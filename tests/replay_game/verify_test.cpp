// `vextron verify`: a replay played again headless against its claim, with
// the installed sprite file; exit 0 only when every one gives what it claims.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "host/game_claim.h"
#include "host/host_comforts.h"
#include "host/launcher_replays.h"
#include "host/program_host.h"
#include "host/replay/recording_tap.h"
#include "host/replay/replay_file.h"
#include "tests/game/game_session.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;
using testing::SettingsBytes;
using testing::SettingsChoice;
using testing::TempWorkDir;

// A short game played and recorded in its own folder; the replay's bytes.
Bytes RecordedGame() {
  TempWorkDir dir;
  SettingsChoice settings;
  settings.playerName = "CHECKED";
  dir.WriteFile("VEXTRONA.DAT", SettingsBytes(settings));
  HeadlessPlatform platform(HeadlessPacing::Hidden);
  platform.TypeAt(2'000'000, "0\r");
  // Gives 27 key presses, the last at 7,986,000, just before the window closes. The remainder by 3
  // goes up by one each step, starting from 1, so every third press is Left and the other two are
  // F9.
  for (int64_t at = 2'500'000; at < 8'000'000; at += 211'000) {
    platform.KeyAt(at, at % 3 == 0 ? Key::Left : Key::F9);
  }
  platform.QuitAt(8'000'000);
  Bytes file;
  // Each call replaces the bytes, so `file` holds whatever the recorder handed over last.
  ReplayRecorder recorder([&](const Bytes& bytes) { file = bytes; });
  RecordingTap tap(recorder, "test", 0);
  // The runtime keeps a pointer to the tap, so the tap and its recorder are declared first and
  // outlive it.
  Runtime runtime(platform, std::nullopt, {.tap = &tap});
  HostComforts comforts(runtime);
  Game game(runtime);
  RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  // The claim is read from the state the game stopped in, so this must follow RunProgram and come
  // before the bytes are returned.
  recorder.OnEnd(runtime.clock().Now(), ClaimOf(game.state(), false));
  return file;
}

struct Verified {
  int status;
  std::string said;
};

// Each test gets a fresh fixture, with its own folders and a newly played recording.
struct VerifyTest : ::testing::Test {
  VerifyTest() {
    installed.WriteProgram("VTR1");
    // A copy, so a test can alter the sprite file without touching the build's own.
    fs::copy_file(fs::path(VEXTRON_BINARY_DIR) / "VEXTRON.DAT", installed.path() / "VEXTRON.DAT");
  }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const fs::path path = files.path() / name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  Verified Verify(const std::vector<std::string>& names) const {
    ::testing::internal::CaptureStdout();
    // The status is taken first because the capture has to be ended before the text can be read.
    const int status = VerifyReplays(installed.path().string(), installed.path().string(), names);
    return {status, ::testing::internal::GetCapturedStdout()};
  }

  TempWorkDir files{false};
  TempWorkDir installed{false};
  const Bytes recorded = RecordedGame();
};

TEST_F(VerifyTest, AReplayGivesWhatItClaims) {
  // The expected score comes from the decoded claim, so no score is fixed in the test.
  const Replay replay = DecodeReplay(recorded, "GAME.vxr");
  const Verified v = Verify({Write("GAME.vxr", recorded)});
  EXPECT_EQ(v.status, 0) << v.said;
  EXPECT_NE(v.said.find("claim:        CHECKED, Keyboard, slot 0: score " +
                        std::to_string(replay.claim.score) + " at level 1"),
            std::string::npos)
      << v.said;
  EXPECT_NE(
      v.said.find("played again: score " + std::to_string(replay.claim.score) + " at level 1"),
      std::string::npos)
      << v.said;
  EXPECT_NE(v.said.find("last picture: "), std::string::npos) << v.said;
  EXPECT_NE(v.said.find("matches its claim"), std::string::npos) << v.said;
}

TEST_F(VerifyTest, AnyReplayThatFailsFailsTheWhole) {
  Replay inflated = DecodeReplay(recorded, "GAME.vxr");
  // Encoded again after the change, so the file still decodes and only playing it shows the false
  // score.
  inflated.claim.score += 100;
  Bytes damaged = recorded;
  // Flipping one bit always changes the byte, whatever it held.
  damaged[damaged.size() / 2] ^= 0x20;
  const struct {
    const char* what;
    Bytes bytes;
    const char* said;
  } cases[] = {
      {"a score it did not make", EncodeReplay(inflated), "DOES NOT match its claim"},
      {"a damaged file", damaged, "refused: BAD.vxr: damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Verified v = Verify({Write("GOOD.vxr", recorded), Write("BAD.vxr", c.bytes)});
    EXPECT_EQ(v.status, 1);
    // The failing text says "match its claim", without the "es", so this can only be found in the
    // good replay's report.
    EXPECT_NE(v.said.find("matches its claim"), std::string::npos) << "the good one still does";
    EXPECT_NE(v.said.find(c.said), std::string::npos) << v.said;
  }
}

TEST_F(VerifyTest, AnotherSpriteFileIsRefusedSayingSo) {
  std::string sprites = installed.ReadFile("VEXTRON.DAT");
  // One bit differs and the length stays the same, so only the contents can give the change away.
  sprites[100] ^= 1;
  installed.WriteFile("VEXTRON.DAT", sprites);
  const Verified v = Verify({Write("GAME.vxr", recorded)});
  EXPECT_EQ(v.status, 1);
  EXPECT_NE(v.said.find("recorded with another VEXTRON.DAT than the one installed"),
            std::string::npos)
      << v.said;
  // The refusal comes before any replaying, so no outcome is printed.
  EXPECT_EQ(v.said.find("played again"), std::string::npos) << v.said;
}

}  // namespace
}  // namespace vextron
