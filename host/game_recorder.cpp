/*
 * Keeps a run of the game as a replay file that grows while the game is played. Events pass
 * through the tap to the recorder, which hands its bytes back to Write. Write reuses one
 * provisional name until End, whose write takes a name with the score.
 */
#include "host/game_recorder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/game_claim.h"
#include "host/replay/replay_folder.h"
#include "host/replay/replay_writer.h"

namespace vextron {

namespace fs = std::filesystem;

// The callback holds `this`, so the object must stay where it was made.
GameRecorder::GameRecorder(fs::path folder, std::string build, int64_t recordedAt)
    : folder_(std::move(folder)),
      recordedAt_(recordedAt),
      recorder_([this](const Bytes& bytes) { Write(bytes); }),
      tap_(recorder_, std::move(build), recordedAt) {}

// Empty until Follow is called; the state followed must outlive the recording.
ReplayClaim GameRecorder::Claim() const {
  return state_ ? ClaimOf(*state_, enteredScoreFile_) : ReplayClaim{};
}

void GameRecorder::Input(const IntakePoint& at, int64_t moment, const InputEvent& event) {
  // The claim as it stands goes into every write, so a killed game's names the player.
  recorder_.SetClaim(Claim());
  tap_.Input(at, moment, event);
}

void GameRecorder::FileRead(std::string_view name, std::string_view bytes) {
  lastRead_[std::string(name)] = std::string(bytes);
  tap_.FileRead(name, bytes);
}

void GameRecorder::FileWritten(std::string_view name) {
  tap_.FileWritten(name);
  // A score file written as it was read took no record of this game.
  const auto read = lastRead_.find(std::string(name));
  if (name.starts_with("SCORES") && read != lastRead_.end()) {
    std::ifstream in(std::string(name), std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(in), {});
    // Once set it stays set, even if a later write restores the old bytes.
    if (now != read->second) enteredScoreFile_ = true;
  }
}

void GameRecorder::End(int64_t micros) {
  // Set before OnEnd, so that the write it causes takes the final name.
  ending_ = true;
  recorder_.OnEnd(micros, Claim());
}

void GameRecorder::Write(const Bytes& bytes) {
  // After one failure nothing more is tried, which keeps it to one line on stderr.
  if (failed_) return;
  const ReplayClaim claim = Claim();
  const CivilTime when = LocalCivilTime(recordedAt_);
  std::error_code error;
  fs::create_directories(folder_, error);
  fs::path target = path_;
  if (target.empty() || ending_) {
    target = UnusedPath(folder_,
                        ReplayFileName(when, claim.playerName,
                                       ending_ ? std::optional<int>(claim.score) : std::nullopt));
  }
  std::string problem;
  if (!WriteFileReplacing(target, bytes, &problem)) {
    failed_ = true;
    std::fprintf(stderr, "VTR: the replay is not kept (%s)\n", problem.c_str());
    return;
  }
  // The provisional file goes only after the final one is written, so a failed last write still
  // leaves the earlier replay.
  if (!path_.empty() && target != path_) fs::remove(path_, error);
  path_ = target;
}

}  // namespace vextron
