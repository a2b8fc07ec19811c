/*
 * Answers the machine's intake from a decoded replay. The inputs, the clock reads and each port's
 * samples have their own cursor, which only moves forward, so an object plays its run once; the
 * const lookups leave the cursors alone. Both Take... calls share one cursor, so an input is
 * handed out once. The free functions prepare a playback: they write the files out and check the
 * sprite file's digest.
 */
#include "host/replay/replay_source.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "host/replay/sha256.h"

namespace vextron {

ReplaySource::ReplaySource(Replay replay) : replay_(std::move(replay)) {
  // Each port's list keeps the replay's order; ReadingAt and NextJoystickSample need its samples
  // ascending.
  for (const JoystickChange& change : replay_.joystick)
    joystick_[change.port & 1].push_back(change);
}

KeyModifiers ReplaySource::StartingLocks() const {
  KeyModifiers locks;
  locks.capsLock = replay_.capsLock;
  locks.numLock = replay_.numLock;
  return locks;
}

int64_t ReplaySource::NextInputMicros() const {
  if (!InputsLeft()) return std::numeric_limits<int64_t>::max();
  return replay_.inputs[nextInput_].micros;
}

void ReplaySource::TakeInputsDue(int64_t micros, std::vector<InputEvent>& out, uint32_t point) {
  while (InputsLeft()) {
    const StampedInput& input = replay_.inputs[nextInput_];
    // An earlier time is due whatever its point; the point decides only at the same time. With
    // inputs at 1000 with points 0 and 2, a call for 1000 and point 1 takes the first and leaves
    // the second.
    if (input.micros > micros || (input.micros == micros && input.point > point)) return;
    out.push_back(input.event);
    ++nextInput_;
  }
}

void ReplaySource::TakeStampedDue(int64_t micros, std::vector<StampedInput>& out, uint32_t point) {
  while (InputsLeft()) {
    const StampedInput& input = replay_.inputs[nextInput_];
    if (input.micros > micros || (input.micros == micros && input.point > point)) return;
    out.push_back(input);
    ++nextInput_;
  }
}

std::optional<LocalTime> ReplaySource::TimeOfDay(size_t n) const {
  if (n >= replay_.clockReads.size()) return std::nullopt;
  return replay_.clockReads[n].time;
}

LocalTime ReplaySource::NextTimeOfDay() {
  if (replay_.clockReads.empty()) return {};
  // The count runs on past the end while the index stops: with three reads recorded, the fifth
  // call takes index 2.
  const size_t n = std::min(clockReadsTaken_, replay_.clockReads.size() - 1);
  ++clockReadsTaken_;
  return replay_.clockReads[n].time;
}

JoystickReading ReplaySource::ReadingAt(int port, uint64_t sample) const {
  const std::vector<JoystickChange>& changes = joystick_[port & 1];
  // The last change at or before the sample.
  auto after = std::upper_bound(changes.begin(), changes.end(), sample,
                                [](uint64_t s, const JoystickChange& c) { return s < c.sample; });
  // Before its first change a port gives the default reading, the one JoystickWriter starts from.
  if (after == changes.begin()) return {};
  return std::prev(after)->reading;
}

JoystickSample ReplaySource::NextJoystickSample(int port) {
  port &= 1;
  const std::vector<JoystickChange>& changes = joystick_[port];
  size_t& cursor = joystickCursor_[port];
  const uint64_t sample = samplesTaken_[port]++;
  while (cursor < changes.size() && changes[cursor].sample <= sample) ++cursor;
  // The cursor stands one past the change in force, so 0 means none yet.
  return SampleOf(cursor == 0 ? JoystickReading{} : changes[cursor - 1].reading);
}

void LayOutFiles(const Replay& replay, const std::filesystem::path& folder) {
  for (const ReplayFileContents& file : replay.files) {
    // Decoding let only plain names through; a replay made in memory is held to the same.
    if (!PlainFileName(file.name)) continue;
    const std::filesystem::path path = folder / file.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    // Tested after the close, since buffered bytes may fail only when they are flushed.
    if (!out) {
      throw std::filesystem::filesystem_error("cannot write", path,
                                              std::make_error_code(std::errc::io_error));
    }
  }
}

void RequireSpriteFile(const Replay& replay, std::string_view replayName,
                       std::string_view spriteFileBytes, std::string_view spriteFileName) {
  // Must come first: the comparison below reads the digest.
  if (!replay.spriteFileHash) {
    throw ReplayError(std::string(replayName) + ": recorded without " +
                      std::string(spriteFileName));
  }
  if (*replay.spriteFileHash != Sha256Of(spriteFileBytes)) {
    throw ReplayError(std::string(replayName) + ": recorded with another " +
                      std::string(spriteFileName) + " than the one installed (" +
                      HexOf(*replay.spriteFileHash).substr(0, 12) + "... is not " +
                      HexOf(Sha256Of(spriteFileBytes)).substr(0, 12) + "...)");
  }
}

}  // namespace vextron
