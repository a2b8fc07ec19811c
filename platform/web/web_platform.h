// The platform in a browser page, through Emscripten: the page's clock,
// waits that yield to the browser (Asyncify), keys from the page's keyboard
// events, the picture in a canvas, the speaker through Web Audio and the
// joysticks through the Gamepad API. Everything runs on the page's one
// thread: the browser's events and the audio callback reach the platform
// only while the program sleeps in WaitUntil.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/audio_timeline.h"
#include "platform/sdl/canvas_scaler.h"
#include "platform/sdl/display_geometry.h"
#include "services/platform.h"

namespace vextron {

class WebPlatform final : public Platform {
 public:
  // Where the host puts the programs' stand-ins that ChainProgram finds.
  static constexpr const char* kProgramDirectory = "/programs";
  // A burst a display refresh, as the window's, and a still and silent
  // screen woken ten times a second; input ends a wait at once. The speaker
  // counts on the whole burst (the default lead): the audio callback runs
  // on the page's one thread, only while the program sleeps, and counting
  // on 4 ms as the window does, the title's tones now and then ran into each
  // other. Shorter bursts run ahead on a still moment of play and jump
  // there at the next key.
  static constexpr int64_t kPacingGranularityMicros = 16'000;
  static constexpr int64_t kIdleLeadMicros = 100'000;
  // The Gamepad API has no events: while a pad is connected, a wait for
  // input looks at the pads this often.
  static constexpr int64_t kPadLookMicros = 16'000;
  // A wait this long with no pad lets the browser stop polling the pads
  // (Chromium's pad thread wakes every 4 ms, more than a still screen costs).
  // A pad first pressed meanwhile is found at a press after the wait.
  static constexpr int64_t kPadRestMicros = 1'000'000;
  // A paused program looks at the pads, or wakes for nothing, this often.
  static constexpr int64_t kPausedLookMicros = 1'000'000;
  static constexpr int kAudioSampleRate = 48'000;

  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // The one platform of the page, for the page's callbacks (null before).
  static WebPlatform* Instance();

  // --- from the page's events (while the program sleeps)
  // Returns true when the key belongs to the programs (the page then keeps
  // the browser's own action from it).
  bool OnKey(const char* code, const char* key, int flags);
  void OnText(const char* text);
  // The audio callback: frames samples, or null when no source plays.
  const float* RenderAudio(int frames, double latencyMicros);
  // True when the last rendering ended in exact silence with nothing queued
  // after it: the page's sound may rest until SoundQueued.
  bool AudioSilent() const;
  // The page's box for the picture changed size, or the tab came back: the
  // picture shown again where its place changed.
  void Redraw();
  // The canvas as composed, 1:1, in the canvas's R, G, B, A bytes, for the
  // page's checks: {pixels, width, height} (no pixels before a picture).
  const int* Composed();
  // The picture as a fresh scaler draws it whole at its place, in the same
  // bytes, to compare with what the pieces drawn add up to (null: none shown).
  const uint32_t* ScaledWhole();

  // A new program starts: what was typed for the old one is gone, as with a
  // new process.
  void ForgetInput();

  // The host's own work, looked for after each of the program's waits (a
  // replay the player asked to watch over the front end's question).
  void SetBetweenWaits(std::function<void()> task) { betweenWaits_ = std::move(task); }
  // Runs another program on this platform in the middle of the one running
  // now, then gives that one back its picture and its sound.
  void RunAside(const std::function<void()>& body);

  // --- Platform
  int64_t MonotonicMicros() override;
  void WaitUntil(int64_t micros) override;
  int64_t PacingGranularityMicros() const override { return kPacingGranularityMicros; }
  int64_t IdleLeadMicros() const override { return kIdleLeadMicros; }
  bool WaitForInputUntil(int64_t micros) override;
  void WaitForInput() override;
  LocalTime LocalClock() override;
  void PollEvents(std::vector<InputEvent>& out) override;
  KeyModifiers InitialLockState() override;
  void Present(const Frame& frame) override;
  bool DisplayVisible() override;
  void ShowPaused(bool paused) override;
  void ShowReplaySpeed(int speed) override;
  bool StartAudio(AudioSource* source) override;
  void StopAudio() override;
  void SoundQueued() override;
  int AudioSampleRate() const override { return kAudioSampleRate; }
  JoystickSample SampleJoystick(int index) override;
  // The credit line's name for a browser: the web's own platform.
  std::string SystemName() const override { return "HTML5"; }
  std::string ProgramDirectory() override { return kProgramDirectory; }
  void ReplaceProcess(const std::string& path) override;

 private:
  // Every pad's axes and buttons as the page reads them, to see a change.
  struct PadState {
    bool connected = false;
    std::array<double, 8> values{};  // pads A and B: x, y, button 1, button 2
    int buttons = 0;
    bool operator==(const PadState&) const = default;
  };
  static PadState ReadPads();
  void RunBetweenWaits();

  std::vector<InputEvent> input_;
  int padButtons_ = 0;                 // the pads' buttons as last seen, bits in PadButton's order
  std::optional<KeyModifiers> locks_;  // the real ones, from the last key event
  // Scales the canvas to its place on the page where it changed (all of it
  // when `whole` or the place changed) and hands the page what was written:
  // a new picture, or (not `picture`) the last one again at a new place.
  void Show(bool whole, bool picture);

  // The canvas as composed (0x00RRGGBB) and what changed in it last.
  std::vector<uint32_t> canvas_;
  CanvasChanges changes_;
  std::optional<CanvasPlace> canvasHolds_;  // the place of the last frame shown
  CanvasSize canvasSize_;
  // The picture at its place in device pixels, scaled on the CPU so that
  // the page's compositor only copies it: R, G, B, A bytes where sent,
  // 0x00RRGGBB where the scaler has just written.
  CanvasScaler scaler_;
  std::vector<uint32_t> shown_;
  std::optional<DisplayLayout> shownLayout_;
  bool stale_ = true;       // shown_ misses changes: draw it whole
  std::vector<int> rects_;  // x, y, w, h of each rectangle written
  std::vector<uint32_t> composed_;
  int composedInfo_[3] = {};
  std::vector<uint32_t> whole_;
  AudioSource* audioSource_ = nullptr;
  std::optional<AudioTimeline> audioTimeline_;
  std::vector<float> audioBuffer_;
  std::function<void()> betweenWaits_;
  bool aside_ = false;  // RunAside is running its body
};

}  // namespace vextron
