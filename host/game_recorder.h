// Every run of VTR in the window kept as a replay in replays/ of the player's
// folder: written every few seconds of play while the game runs (under a
// name without the score) and at the end under its final name. A replay
// that cannot be written costs one line on stderr; the game goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "game/game_state.h"
#include "host/replay/recording_tap.h"
#include "host/replay/replay_recorder.h"

namespace vextron {

class GameRecorder : public InputTap {
 public:
  // `folder`: where the replays go; `recordedAt`: seconds since 1970.
  GameRecorder(std::filesystem::path folder, std::string build, int64_t recordedAt);

  // The game whose state gives the claim.
  void Follow(const GameState& state) { state_ = &state; }
  // The run ended or handed back at emulated `micros`.
  void End(int64_t micros);
  const std::filesystem::path& path() const { return path_; }

  void StartingLocks(const KeyModifiers& locks) override { tap_.StartingLocks(locks); }
  void Input(const IntakePoint& at, int64_t moment, const InputEvent& event) override;
  void TimeOfDay(int64_t micros, const LocalTime& time) override { tap_.TimeOfDay(micros, time); }
  void JoystickSampled(int64_t micros, int port, const JoystickSample& sample) override {
    tap_.JoystickSampled(micros, port, sample);
  }
  void FileRead(std::string_view name, std::string_view bytes) override;
  void FileWritten(std::string_view name) override;

 private:
  ReplayClaim Claim() const;
  void Write(const Bytes& bytes);

  std::filesystem::path folder_;
  int64_t recordedAt_;
  ReplayRecorder recorder_;
  RecordingTap tap_;
  const GameState* state_ = nullptr;
  std::map<std::string, std::string> lastRead_;
  bool enteredScoreFile_ = false;
  std::filesystem::path path_;  // where it is being written
  bool ending_ = false;
  bool failed_ = false;
};

}  // namespace vextron
