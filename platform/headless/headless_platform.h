// A platform without a window, for tests and benchmarks: virtual time that
// advances only when the program spends it, input scripted at virtual times,
// the last picture presented and every audio sample rendered.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "services/platform.h"

namespace vextron {

// How the headless platform paces, so one scenario can run as each host
// paces it: Visible shows and sounds every step (the reference); Hidden
// shows nothing and has no sound, so the runtime paces only when input is
// due, as the fuzz targets run; Window paces as the SDL window does (bursts
// of a display refresh, the idle lead, input ending a wait at its arrival).
enum class HeadlessPacing { Visible, Hidden, Window };

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessPacing pacing = HeadlessPacing::Visible);

  // --- scripting
  // Queues events delivered once virtual time reaches `atMicros`.
  void KeyAt(int64_t atMicros, Key key, KeyModifiers mods = {}, bool repeat = false);
  // Each character as a Text event (Enter for '\r', Backspace for '\b',
  // Escape for '\x1b' as KeyDown events instead).
  void TypeAt(int64_t atMicros, std::string_view text);
  void QuitAt(int64_t atMicros);
  // A game controller's button going down (or up again).
  void PadAt(int64_t atMicros, PadButton button, bool pressed = true);
  // Any event.
  void EventAt(int64_t atMicros, const InputEvent& event);
  void SetJoystick(int index, const JoystickSample& sample) { joysticks_[index] = sample; }
  void SetLocalClock(LocalTime time) { localTime_ = time; }
  void SetProgramDirectory(std::string directory) { programDirectory_ = std::move(directory); }
  void SetInitialLocks(KeyModifiers locks) { initialLocks_ = locks; }
  void SetSystemName(std::string name) { systemName_ = std::move(name); }
  // Audio: false makes StartAudio report no device.
  void SetAudioAvailable(bool available) { audioAvailable_ = available; }

  // --- inspection
  int64_t now() const { return now_; }
  const Frame& lastFrame() const { return lastFrame_; }
  int presentCount() const { return presentCount_; }
  const std::vector<float>& samples() const { return samples_; }
  void ClearSamples() { samples_.clear(); }
  bool pendingInput() const { return !script_.empty(); }
  // The pause as the window would show it, and how often it began.
  bool paused() const { return paused_; }
  int pauses() const { return pauses_; }
  const std::string& replacedWith() const { return replacedWith_; }

  // --- Platform
  int64_t MonotonicMicros() override { return now_; }
  void WaitUntil(int64_t micros) override;
  // Ends at the first scripted event due before `micros`.
  bool WaitForInputUntil(int64_t micros) override;
  int64_t PacingGranularityMicros() const override;
  int64_t AudioLeadMicros() const override;
  int64_t IdleLeadMicros() const override;
  int64_t QuietUntilMicros() override;
  bool DisplayVisible() override { return pacing_ != HeadlessPacing::Hidden; }
  LocalTime LocalClock() override { return localTime_; }
  void PollEvents(std::vector<InputEvent>& out) override;
  // Time passes up to the next scripted event; with nothing scripted nobody
  // will ever press a key, so the window is closed instead.
  void WaitForInput() override;
  void ShowPaused(bool paused) override;
  KeyModifiers InitialLockState() override { return initialLocks_; }
  void Present(const Frame& frame) override;
  bool StartAudio(AudioSource* source) override;
  void StopAudio() override { audio_ = nullptr; }
  int AudioSampleRate() const override { return kSampleRate; }
  JoystickSample SampleJoystick(int index) override;
  std::string ProgramDirectory() override { return programDirectory_; }
  std::string SystemName() const override { return systemName_; }
  void ReplaceProcess(const std::string& path) override { replacedWith_ = path; }

  static constexpr int kSampleRate = 48000;
  HeadlessPacing pacing() const { return pacing_; }

 private:
  struct Scheduled {
    int64_t at;
    InputEvent event;
  };
  void RenderAudioUntil(int64_t micros);

  HeadlessPacing pacing_;
  int64_t now_ = 0;
  std::deque<Scheduled> script_;  // kept in time order
  Frame lastFrame_;
  int presentCount_ = 0;
  AudioSource* audio_ = nullptr;
  bool audioAvailable_ = true;
  int64_t samplesRendered_ = 0;  // since time 0
  std::vector<float> samples_;
  std::vector<float> scratch_;
  JoystickSample joysticks_[2];
  LocalTime localTime_{12, 34, 56};
  KeyModifiers initialLocks_;
  std::string programDirectory_ = ".";
  std::string systemName_ = "Linux";
  std::string replacedWith_;
  bool paused_ = false;
  int pauses_ = 0;
};

}  // namespace vextron
