// The runtime's tap, recording: what the machine takes goes to a ReplayRecorder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/replay/replay_recorder.h"
#include "services/input_tap.h"

namespace vextron {

class RecordingTap : public InputTap {
 public:
  // `build` and `recordedAt` (seconds since 1970) go into the replay at the start.
  RecordingTap(ReplayRecorder& recorder, std::string build, int64_t recordedAt)
      : recorder_(recorder), build_(std::move(build)), recordedAt_(recordedAt) {}

  void StartingLocks(const KeyModifiers& locks) override {
    recorder_.OnStart(locks, std::nullopt, build_, recordedAt_);
  }
  void Input(const IntakePoint& at, int64_t moment, const InputEvent& event) override {
    // Only a Ctrl key (Ctrl-Break silences the speaker from its moment) and a
    // button (its repeat counts from there) act at their moment; a moment
    // before the start is the intake's own, as the keyboard takes it.
    const bool timed = event.type == InputEvent::Type::PadButton ||
                       (event.type == InputEvent::Type::KeyDown && event.mods.ctrl);
    recorder_.OnInput(at.micros, event, at.point, timed && moment >= 0 ? at.micros - moment : 0);
  }
  void TimeOfDay(int64_t micros, const LocalTime& time) override {
    recorder_.OnLocalTime(micros, time);
  }
  void JoystickSampled(int64_t micros, int port, const JoystickSample& sample) override {
    recorder_.OnJoystick(micros, port, sample);
  }
  void FileRead(std::string_view name, std::string_view bytes) override {
    recorder_.OnFileRead(name, bytes);
  }
  void FileWritten(std::string_view name) override { recorder_.OnFileWritten(name); }

 private:
  ReplayRecorder& recorder_;
  std::string build_;
  int64_t recordedAt_;
};

}  // namespace vextron
