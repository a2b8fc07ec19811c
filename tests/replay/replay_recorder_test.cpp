#include "host/replay/replay_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/replay/replay_writer.h"
#include "tests/replay/replay_fixtures.h"

namespace vextron {
namespace {

using testing::KeyPress;
using testing::Pad;
using testing::Stick;
using testing::Typed;

struct Recording {
  std::vector<Bytes> writes;
  ReplayRecorder recorder{[this](const Bytes& bytes) { writes.push_back(bytes); }};
  Recording() {
    KeyModifiers locks;
    locks.capsLock = true;
    recorder.OnStart(locks, std::nullopt, "1.0.0", 1'800'000'000);
  }
  Replay Last() { return DecodeReplay(writes.back(), "REPLAY.vxr"); }
};

JoystickSample Sampled(double x, double y, bool button1 = false) {
  JoystickSample sample;
  sample.present = true;
  sample.x = x;
  sample.y = y;
  sample.button1 = button1;
  return sample;
}

TEST(ReplayRecorder, KeepsWhatReachesTheMachineInItsOrder) {
  Recording rec;
  InputEvent focus;
  focus.type = InputEvent::Type::FocusLost;
  rec.recorder.OnLocalTime(100, {5, 10, 22});
  rec.recorder.OnInput(300'000, KeyPress(Key::Left));
  rec.recorder.OnInput(310'000, focus);  // the pause's own: never the machine's
  rec.recorder.OnInput(1'200'000, Typed("y"));
  rec.recorder.OnInput(1'200'000, Pad(PadButton::A, true), 1);
  // A caller's clock that stepped back is taken as no time passing.
  rec.recorder.OnInput(1'100'000, Pad(PadButton::A, false));
  rec.recorder.OnEnd(1'500'000, {0, "ACE", 1, 2, 12340, 3, 0, false, true, false});
  const Replay replay = rec.Last();
  ASSERT_EQ(replay.inputs.size(), 4u);
  EXPECT_EQ(replay.inputs[0].micros, 300'000);
  EXPECT_EQ(replay.inputs[1].event.text, "y");
  EXPECT_EQ(replay.inputs[2].point, 1u);
  EXPECT_EQ(replay.inputs[3].micros, 1'200'000);
  EXPECT_FALSE(replay.inputs[3].event.pressed);
  EXPECT_TRUE(replay.capsLock);
  ASSERT_EQ(replay.clockReads.size(), 1u);
  EXPECT_EQ(replay.clockReads[0].time.minutes, 10);
  // The date and length are the recorder's; the rest is the caller's claim.
  EXPECT_EQ(replay.claim,
            (ReplayClaim{1'800'000'000, "ACE", 1, 2, 12340, 3, 1'500'000, true, true, false}));
  // What the recorder wrote is what the writer makes of the same replay.
  EXPECT_EQ(EncodeReplay(replay), rec.writes.back());
}

TEST(ReplayRecorder, KeepsAJoystickReadingOnlyWhereItChanges) {
  Recording rec;
  const JoystickSample samples[] = {
      Sampled(0.0, 0.0),  Sampled(0.05, -0.07),  // inside the dead zone: the same reading
      Sampled(-1.0, 0.0), Sampled(-1.0, 0.0, true), Sampled(-1.0, 0.0), Sampled(0.5, 0.0)};
  int64_t micros = 0;
  for (const JoystickSample& sample : samples) {
    rec.recorder.OnJoystick(micros, 0, sample);
    rec.recorder.OnJoystick(micros, 1, JoystickSample{});  // no stick in port B
    micros += 25'000;
  }
  rec.recorder.OnEnd(micros, {});
  const std::vector<JoystickChange> expected = {{0, 0, Stick(50, 50)},
                                                {0, 2, Stick(0, 50)},
                                                {0, 3, Stick(0, 50, true)},
                                                {0, 4, Stick(0, 50)},
                                                {0, 5, ReadingOf(samples[5])}};
  EXPECT_EQ(rec.Last().joystick, expected);
  EXPECT_EQ(rec.Last().claim.lengthMicros, micros);
}

TEST(ReplayRecorder, KeepsAFileAsFirstReadUnlessTheRunWroteIt) {
  Recording rec;
  rec.recorder.OnFileRead("VEXTRON.DAT", "sprites");
  rec.recorder.OnFileRead("VEXTRONA.DAT", "settings");
  rec.recorder.OnFileRead("SCORES1.VEX", "old scores");
  rec.recorder.OnFileWritten("scores1.vex");
  rec.recorder.OnFileRead("SCORES1.VEX", "new scores");  // the run's own
  rec.recorder.OnFileWritten("SCORES2.VEX");
  rec.recorder.OnFileRead("Scores2.vex", "written first");
  rec.recorder.OnFileRead("VEXTRONA.DAT", "settings");  // the same again
  rec.recorder.OnEnd(1, {});
  Replay replay = rec.Last();
  EXPECT_EQ(replay.spriteFileHash, Sha256Of("sprites"));
  const std::vector<ReplayFileContents> expected = {{"VEXTRONA.DAT", "settings"},
                                                    {"SCORES1.VEX", "old scores"}};
  EXPECT_EQ(replay.files, expected);
  EXPECT_FALSE(replay.claim.filesInexact);

  rec.recorder.OnFileRead("VEXTRONA.DAT", "changed under the run");
  rec.recorder.Flush();
  EXPECT_TRUE(rec.Last().claim.filesInexact);

  // A file the format cannot hold is not kept, and the replay says so.
  Recording big;
  big.recorder.OnFileRead("BIG.DAT", std::string(kMaxReplayFileBytes + 1, 'x'));
  big.recorder.OnEnd(1, {});
  EXPECT_TRUE(big.Last().files.empty());
  EXPECT_TRUE(big.Last().claim.filesInexact);
}

TEST(ReplayRecorder, WritesEveryFewSecondsOfPlayInWhichSomethingCameAndAtTheEnd) {
  Recording rec;
  const size_t atStart = rec.writes.size();
  rec.recorder.OnInput(1'000'000, KeyPress(Key::F9));
  EXPECT_EQ(rec.writes.size(), atStart);
  rec.recorder.OnInput(2'000'000, KeyPress(Key::F9));  // two seconds on
  ASSERT_EQ(rec.writes.size(), atStart + 1);
  EXPECT_EQ(rec.Last().inputs.size(), 2u);
  EXPECT_FALSE(rec.Last().claim.ended);
  // A still stick adds nothing, so nothing is written however long it lasts.
  for (int64_t t = 2'000'000; t < 20'000'000; t += 25'000) rec.recorder.OnJoystick(t, 0, {});
  EXPECT_EQ(rec.writes.size(), atStart + 1);
  rec.recorder.OnInput(20'000'000, KeyPress(Key::Left));
  EXPECT_EQ(rec.writes.size(), atStart + 2);
  rec.recorder.OnEnd(21'000'000, {});
  EXPECT_EQ(rec.writes.size(), atStart + 3);
  EXPECT_TRUE(rec.Last().claim.ended);
  EXPECT_EQ(rec.Last().inputs.size(), 3u);
}

// A game killed mid-way: the file in place is the replay up to its last write,
// and nothing else is left in the folder.
TEST(ReplayRecorder, AKilledGameLeavesAWholeReplayOfWhatCameBeforeTheLastWrite) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("replay-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / "GAME.vxr";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ReplayRecorder recorder([&](const Bytes& bytes) { WriteFileReplacing(target, bytes); });
    recorder.OnStart({}, std::nullopt, "1.0.0", 0);
    for (int64_t t = 0; t <= 5'000'000; t += 500'000) recorder.OnInput(t, KeyPress(Key::Right));
    ::_exit(0);  // as a kill: no end, no destructors
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const Replay replay = ReadReplayFile(target);
  EXPECT_FALSE(replay.claim.ended);
  // Written at 2 s and 4 s of play: the presses up to the one at 4 s.
  EXPECT_EQ(replay.inputs.size(), 9u);
  EXPECT_EQ(replay.claim.lengthMicros, 4'000'000);
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
  std::filesystem::remove_all(folder);
}

TEST(ReplayRecorder, ShortensTextsAndNamesToTheFormatsCaps) {
  Recording rec;
  rec.recorder.OnInput(1, Typed(std::string(255, 'a') + "\xc3\xa9"));
  ReplayClaim claim;
  claim.playerName = std::string(100, 'N');
  rec.recorder.OnEnd(2, claim);
  const Replay replay = rec.Last();
  EXPECT_EQ(replay.inputs[0].event.text, std::string(255, 'a'));  // not half a character
  EXPECT_EQ(replay.claim.playerName, std::string(64, 'N'));
}

}  // namespace
}  // namespace vextron
