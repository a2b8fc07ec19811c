// A platform that passes every call on to another one; benchmarks derive
// from it to watch what goes by (pictures, audio) without changing it.
#pragma once

#include <string>
#include <vector>

#include "services/platform.h"

namespace vextron {

// A virtual method added to Platform needs its own line here. If it has a default body there,
// leaving it out would compile, but calls would run that default and not reach the inner platform.
// A derived class overrides what it watches and calls this class's version to pass the call on.
class ForwardingPlatform : public Platform {
 public:
  // The inner platform is borrowed, not owned, and must outlive this object.
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  int64_t MonotonicMicros() override { return inner_.MonotonicMicros(); }
  void WaitUntil(int64_t micros) override { inner_.WaitUntil(micros); }
  int64_t PacingGranularityMicros() const override { return inner_.PacingGranularityMicros(); }
  int64_t AudioLeadMicros() const override { return inner_.AudioLeadMicros(); }
  int64_t QuietUntilMicros() override { return inner_.QuietUntilMicros(); }
  int64_t IdleLeadMicros() const override { return inner_.IdleLeadMicros(); }
  bool WaitForInputUntil(int64_t micros) override { return inner_.WaitForInputUntil(micros); }
  void WaitForInput() override { inner_.WaitForInput(); }
  void ShowPaused(bool paused) override { inner_.ShowPaused(paused); }
  void SoundQueued() override { inner_.SoundQueued(); }
  LocalTime LocalClock() override { return inner_.LocalClock(); }
  void PollEvents(std::vector<InputEvent>& out) override { inner_.PollEvents(out); }
  KeyModifiers InitialLockState() override { return inner_.InitialLockState(); }
  void Present(const Frame& frame) override { inner_.Present(frame); }
  bool DisplayVisible() override { return inner_.DisplayVisible(); }
  // The source pointer goes through unchanged, so the inner platform deals with the source
  // directly; a derived class that wants to see the samples has to pass on a source of its own.
  bool StartAudio(AudioSource* source) override { return inner_.StartAudio(source); }
  void StopAudio() override { inner_.StopAudio(); }
  int AudioSampleRate() const override { return inner_.AudioSampleRate(); }
  JoystickSample SampleJoystick(int index) override { return inner_.SampleJoystick(index); }
  std::string ProgramDirectory() override { return inner_.ProgramDirectory(); }
  void ReplaceProcess(const std::string& path) override { inner_.ReplaceProcess(path); }

 protected:
  Platform& inner() { return inner_; }

 private:
  Platform& inner_;
};

}  // namespace vextron
