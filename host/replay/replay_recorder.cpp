/*
 * Builds a replay while the game runs and hands the file so far to a sink from time to time. Clock
 * reads, inputs and joystick changes are encoded into byte streams as they come, while the header
 * keeps the claim, the locks and the files read. OnStart must come first, as it resets all of this
 * for a new run. Flushes are timed by emulated time, carried by the events themselves, and OnEnd
 * writes the finished replay whatever the flush time.
 */
#include "host/replay/replay_recorder.h"

#include <algorithm>

namespace vextron {
namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ReplayRecorder::ReplayRecorder(Sink sink, RecorderOptions options)
    : sink_(std::move(sink)), options_(std::move(options)) {
  // A level's inputs fit without growing the buffers.
  streams_.inputs.reserve(16 << 10);
  streams_.joystick.reserve(64 << 10);
}

void ReplayRecorder::OnStart(const KeyModifiers& locks,
                             const std::optional<Sha256Digest>& spriteFileHash,
                             std::string_view build, int64_t recordedAt) {
  header_ = Replay{};
  header_.capsLock = locks.capsLock;
  header_.numLock = locks.numLock;
  header_.spriteFileHash = spriteFileHash;
  header_.build = std::string(build);
  header_.claim.recordedAt = recordedAt;
  // Not simply cleared: the files section needs its count even when it is 0.
  streams_.files = FilesRecords({});
  streams_.clockReads.clear();
  streams_.inputs.clear();
  streams_.joystick.clear();
  // Must be the locks put in the header above, because decoding starts the inputs from those.
  inputs_ = InputWriter(locks);
  clock_ = ClockWriter();
  joystick_ = JoystickWriter();
  samples_ = {};
  written_.clear();
  read_.clear();
  nextFlushMicros_ = options_.flushEveryMicros;
  dirty_ = true;
}

void ReplayRecorder::Saw(int64_t micros) {
  dirty_ = true;
  // The length never goes back and stops at kMaxMicros: after 500, an event at 300 leaves it at
  // 500.
  header_.claim.lengthMicros = std::clamp(micros, header_.claim.lengthMicros, kMaxMicros);
  if (micros >= nextFlushMicros_) Flush();
}

void ReplayRecorder::OnFileRead(std::string_view name, std::string_view bytes) {
  const std::string key = Upper(name);
  if (key == Upper(options_.spriteFileName)) {
    // The sprite file is kept only as a hash, so its contents do not go into the replay.
    header_.spriteFileHash = Sha256Of(bytes);
    dirty_ = true;
    return;
  }
  // What the run wrote itself is no input from outside. This test comes before the comparison
  // below, or a file read, rewritten by the game and read again would mark the replay as inexact.
  if (Contains(written_, key)) return;
  const auto seen = std::find(read_.begin(), read_.end(), key);
  if (seen != read_.end()) {
    // Nobody else writes in the player's folder while it is locked; if a file
    // changed anyway, the replay says it cannot be exact.
    if (header_.files[static_cast<size_t>(seen - read_.begin())].bytes != bytes) {
      header_.claim.filesInexact = true;
      dirty_ = true;
    }
    return;
  }
  read_.push_back(key);
  if (read_.size() > kMaxReplayFiles || bytes.size() > kMaxReplayFileBytes ||
      !PlainFileName(name)) {
    header_.claim.filesInexact = true;  // no game of ours reads such files
    dirty_ = true;
    return;
  }
  header_.files.push_back({std::string(name), std::string(bytes)});
  streams_.files = FilesRecords(header_.files);
  // A file read carries no moment, so it cannot start a flush. The next timed event past the flush
  // time, or OnEnd, writes it out.
  dirty_ = true;
}

void ReplayRecorder::OnFileWritten(std::string_view name) {
  const std::string key = Upper(name);
  if (!Contains(written_, key)) written_.push_back(key);
}

void ReplayRecorder::OnLocalTime(int64_t micros, const LocalTime& time) {
  // Appended before Saw, so that a flush started there already includes this read.
  clock_.Append(streams_.clockReads, {micros, time});
  Saw(micros);
}

void ReplayRecorder::OnInput(int64_t micros, const InputEvent& event, uint32_t point,
                             int64_t earlier) {
  // When the writer adds no record, the event changes neither the length nor the flush state.
  if (!inputs_.Append(streams_.inputs, {micros, point, event, earlier})) return;
  Saw(micros);
}

void ReplayRecorder::OnJoystick(int64_t micros, int port, const JoystickSample& sample) {
  port &= 1;
  const size_t before = streams_.joystick.size();
  // The count goes up for every sample, changed or not, since a change is stored by its sample
  // number. Whether the stream grew tells if this reading was a change.
  joystick_.Sample(streams_.joystick, port, samples_[port]++, ReadingOf(sample));
  if (streams_.joystick.size() != before) {
    Saw(micros);
    return;
  }
  header_.claim.lengthMicros = std::clamp(micros, header_.claim.lengthMicros, kMaxMicros);
  // An unchanged sample moves the length on without making the replay dirty, so a stick at rest
  // causes no writes of its own but still lets earlier changes out on time.
  if (dirty_ && micros >= nextFlushMicros_) Flush();
}

// Takes only what the game knows. The start time, the length, `ended` and `filesInexact` are the
// recorder's own and stay as they are.
void ReplayRecorder::SetClaim(const ReplayClaim& claim) {
  ReplayClaim& kept = header_.claim;
  kept.playerName = claim.playerName;
  kept.controlMode = claim.controlMode;
  kept.slot = claim.slot;
  kept.score = claim.score;
  kept.level = claim.level;
  kept.enteredScoreFile = claim.enteredScoreFile;
  dirty_ = true;
}

void ReplayRecorder::OnEnd(int64_t micros, const ReplayClaim& claim) {
  SetClaim(claim);
  header_.claim.lengthMicros = std::clamp(micros, header_.claim.lengthMicros, kMaxMicros);
  header_.claim.ended = true;
  Write();
}

void ReplayRecorder::Flush() {
  // Counted from the length reached, not from the last due time: with an interval of 5 seconds, a
  // flush at 12 makes the next one due at 17.
  nextFlushMicros_ = header_.claim.lengthMicros + options_.flushEveryMicros;
  if (dirty_) Write();
}

// The reference is to a buffer that the next call overwrites, so a caller who needs the bytes
// longer must copy them.
const Bytes& ReplayRecorder::Snapshot() {
  AssembleReplay(header_, streams_, file_);
  return file_;
}

void ReplayRecorder::Write() {
  dirty_ = false;
  // The sink gets the whole file each time, checksum included, not just what is new. Until OnEnd
  // its claim says the run has not ended, which is how a killed game's replay is told apart.
  if (sink_) sink_(Snapshot());
}

}  // namespace vextron
