/*
 * Checks that a recorded replay gives the machine back the same inputs, clock times and stick
 * readings. Most tests fill a Replay by hand and question a ReplaySource about it; one goes the
 * whole way through the recorder, the encoded bytes and the decoder. The source keeps its own
 * place in the inputs, the clock reads and each port's samples, so the order of the calls within a
 * test matters. The last tests cover what surrounds playback: laying out the recorded files and
 * refusing a different sprite file.
 */
#include "host/replay/replay_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "host/replay/replay_recorder.h"
#include "services/joystick.h"
#include "tests/replay/replay_fixtures.h"

namespace vextron {
namespace {

using testing::KeyPress;
using testing::Pad;
using testing::Stick;
using testing::TinyReplay;

std::vector<Key> KeysOf(const std::vector<InputEvent>& events) {
  std::vector<Key> keys;
  for (const InputEvent& event : events) keys.push_back(event.key);
  return keys;
}

TEST(ReplaySource, HandsOutEachInputAtItsMomentAndIntake) {
  Replay replay;
  replay.inputs = {{100, 0, KeyPress(Key::F1)},
                   {100, 0, KeyPress(Key::F2)},
                   {100, 2, KeyPress(Key::F3)},
                   {250, 0, KeyPress(Key::F4)}};
  ReplaySource source(replay);
  std::vector<InputEvent> due;
  // Asking for the next moment takes nothing: the same inputs are still handed out below.
  EXPECT_EQ(source.NextInputMicros(), 100);
  source.TakeInputsDue(99, due);
  EXPECT_TRUE(due.empty());
  // Without a third argument the intake is 0, so F3, recorded at point 2 of the same microsecond,
  // has to wait.
  source.TakeInputsDue(100, due);
  EXPECT_EQ(KeysOf(due), (std::vector<Key>{Key::F1, Key::F2}));
  source.TakeInputsDue(100, due, 1);  // an intake of that microsecond with nothing of its own
  // The call adds to the vector and does not clear it, so an unchanged size means that nothing was
  // handed out.
  EXPECT_EQ(due.size(), 2u);
  source.TakeInputsDue(100, due, 2);
  EXPECT_EQ(KeysOf(due), (std::vector<Key>{Key::F1, Key::F2, Key::F3}));
  EXPECT_EQ(source.NextInputMicros(), 250);
  due.clear();
  source.TakeInputsDue(1'000, due);  // late: everything up to then, in order
  EXPECT_EQ(KeysOf(due), (std::vector<Key>{Key::F4}));
  EXPECT_FALSE(source.InputsLeft());
  // With no input left the next moment is the largest time there is, which a caller looking for
  // the earliest event can compare like any other.
  EXPECT_EQ(source.NextInputMicros(), INT64_MAX);
}

TEST(ReplaySource, AnswersTheClockReadsInTheirOrder) {
  Replay replay;
  replay.clockReads = {{10, {5, 10, 22}}, {20, {5, 10, 23}}};
  ReplaySource source(replay);
  // Looking up a read by its number does not use it up: NextTimeOfDay still begins with the first
  // one, 22. A number past the end gives no value, whereas NextTimeOfDay repeats the last.
  EXPECT_EQ(source.TimeOfDay(1)->seconds, 23);
  EXPECT_FALSE(source.TimeOfDay(2).has_value());
  EXPECT_EQ(source.NextTimeOfDay().seconds, 22);
  EXPECT_EQ(source.NextTimeOfDay().seconds, 23);
  EXPECT_EQ(source.NextTimeOfDay().seconds, 23);  // past the recorded reads: the last again
  // With no recorded read at all there is no last one to repeat, and the hour is 0.
  EXPECT_EQ(ReplaySource(Replay{}).NextTimeOfDay().hours, 0);
}

TEST(ReplaySource, StartsWithTheRecordedLocks) {
  const ReplaySource source(TinyReplay());
  EXPECT_TRUE(source.StartingLocks().capsLock);
  EXPECT_FALSE(source.StartingLocks().numLock);
  EXPECT_EQ(source.Files().size(), 1u);
  EXPECT_EQ(source.EndMicros(), 1'500'000);
}

TEST(JoystickReading, EveryReadingComesBackFromTheSamplePlaybackGives) {
  // Takes both axes through all 101 readings, in opposite directions. A sample that rounded to a
  // neighbouring reading would make the playback differ from the recorded game.
  for (int x = 0; x <= 100; ++x) {
    const JoystickSample sample = SampleOf(Stick(x, 100 - x, x % 2 == 0));
    EXPECT_EQ(AxisReading(sample.x), x);
    EXPECT_EQ(AxisReading(sample.y), 100 - x);
    EXPECT_EQ(ReadingOf(sample), Stick(x, 100 - x, x % 2 == 0));
  }
  EXPECT_FALSE(SampleOf(Stick(50, 50, false, false)).present);
}

// What a trembling stick gives the machine at every sample, recorded, written,
// read and played back: the same readings, sample by sample, on both ports,
// also where samples share a microsecond.
TEST(ReplaySource, PlaysBackEverySampleAsTheMachineTookIt) {
  std::vector<Bytes> writes;
  ReplayRecorder recorder([&](const Bytes& bytes) { writes.push_back(bytes); });
  recorder.OnStart({}, std::nullopt, "1.0.0", 0);
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 random(7);
  // Goes past full deflection on purpose, so that readings at the very edges occur too.
  std::uniform_real_distribution<double> axis(-1.2, 1.2);
  std::vector<std::pair<int, JoystickReading>> taken;
  JoystickSample held[2];
  for (int i = 0; i < 5'000; ++i) {
    const int port = random() % 3 == 0 ? 1 : 0;
    // About three samples in four repeat what the port held before. The recorder leaves such
    // repeats out, and the source has to fill them in again.
    if (random() % 4 == 0) {
      held[port].present = random() % 8 != 0;
      held[port].x = axis(random);
      held[port].y = random() % 2 ? held[port].y : axis(random);
      held[port].button1 = random() % 3 == 0;
      held[port].button2 = random() % 5 == 0;
    }
    // The integer division gives three samples in a row the same time: 0, 1 and 2 fall on 0, and 3
    // to 5 on 1'000. Time alone therefore cannot tell them apart. The last falls on 1'666'000,
    // before the end.
    recorder.OnJoystick(i / 3 * 1'000, port, held[port]);
    taken.push_back({port, ReadingOf(held[port])});
  }
  recorder.OnEnd(2'000'000, {});
  ReplaySource source(DecodeReplay(writes.back(), "STICK.vxr"));
  // Samples are numbered for each port separately, so each port needs its own count.
  std::array<uint64_t, 2> samples{};
  for (size_t i = 0; i < taken.size(); ++i) {
    const auto& [port, reading] = taken[i];
    // Two ways to the same reading: by sample number, and through the source's own place, which
    // moves on with each call to NextJoystickSample.
    ASSERT_EQ(source.ReadingAt(port, samples[port]++), reading) << "sample " << i;
    ASSERT_EQ(ReadingOf(source.NextJoystickSample(port)), reading) << "sample " << i;
  }
}

TEST(ReplaySource, LaysOutTheFilesItRead) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("replay-layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Replay replay = TinyReplay();
  // The explicit length keeps the leading zero byte from ending the string at once.
  replay.files.push_back({"SCORES1.VEX", std::string("\0\x1a\r\n", 4)});
  LayOutFiles(replay, folder);
  for (const ReplayFileContents& file : replay.files) {
    std::ifstream in(folder / file.name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file.bytes) << file.name;
  }
  std::filesystem::remove_all(folder);
}

TEST(ReplaySource, RefusesAReplayOfAnotherSpriteFile) {
  Replay replay = TinyReplay();
  replay.spriteFileHash = Sha256Of("the sprites");
  EXPECT_NO_THROW(RequireSpriteFile(replay, "GAME.vxr", "the sprites"));
  // Caught by hand instead of with EXPECT_THROW, since the message is checked as well; reaching
  // the line after the call means the replay was accepted.
  try {
    RequireSpriteFile(replay, "GAME.vxr", "other sprites");
    ADD_FAILURE() << "taken";
  } catch (const ReplayError& refused) {
    EXPECT_EQ(std::string(refused.what()).substr(0, 58),
              "GAME.vxr: recorded with another VEXTRON.DAT than the one i");
  }
  // The very sprites accepted above are now refused: a replay without a hash does not match a
  // folder that has a sprite file.
  replay.spriteFileHash.reset();
  EXPECT_THROW(RequireSpriteFile(replay, "GAME.vxr", "the sprites"), ReplayError);
}

}  // namespace
}  // namespace vextron
