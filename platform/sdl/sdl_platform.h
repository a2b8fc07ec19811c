// The platform on SDL2: steady-clock time, input from the window, the
// picture in the window, the audio device and the joysticks.
//
// Two threads use it. The main thread made it and pumps it (WaitAndPump):
// it turns SDL's events into input, keeps the joystick snapshots and draws
// the latest picture when one arrives. The program's thread calls the Platform
// interface: Present only hands the picture over, PollEvents drains the
// input queue, so no service call waits for the display.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/picture_mailbox.h"
#include "platform/sdl/termination.h"
#include "platform/sdl/volume_control.h"
#include "platform/sdl/window_settings.h"
#include "services/platform.h"

union SDL_Event;

namespace vextron {

class SdlAudio;
class SdlDisplay;
class SdlJoysticks;
class X11Wait;

class SdlPlatform final : public Platform {
 public:
  // The program runs this far ahead in one burst, shows its picture and
  // sleeps until real time catches up: one wake a display refresh.
  static constexpr int64_t kPacingGranularityMicros = 16'000;
  // Of that lead the speaker counts on this much, so its delay stays small.
  static constexpr int64_t kAudioLeadMicros = 4'000;
  // A program waiting on a still, silent screen wakes ten times a second;
  // input wakes it at once.
  static constexpr int64_t kIdleLeadMicros = 100'000;

  struct Options {
    std::string title = "VEXTRON";  // the window title and the prefix of saved pictures
    bool hiddenWindow = false;
    // The player's comforts: the window, the sound, the pause on focus
    // loss, the renderer and the scanlines.
    WindowSettings host;
    // Called on the main thread when the volume keys changed the level.
    std::function<void(int volume, bool muted)> onVolumeChanged;
  };
  static Options WindowOptions(std::string title, bool hiddenWindow = false) {
    Options options;
    options.title = std::move(title);
    options.hiddenWindow = hiddenWindow;
    return options;
  }

  // On the main thread, with SDL started (SdlLibrary). Throws
  // std::runtime_error when there is no window or renderer to be had.
  explicit SdlPlatform(const Options& options);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // --- the main thread
  // Waits up to timeoutMillis for an event (0: does not wait), handles every
  // pending one, then draws if a new picture arrived or the window needs it.
  void WaitAndPump(int timeoutMillis);
  void HandleEvent(const SDL_Event& event);
  // Saves the picture last shown (PrintScreen); returns the file name or "".
  std::string SavePicture();
  bool vsync() const;
  std::string rendererName() const;
  uint32_t windowId() const;
  std::string windowTitle() const;
  // The sound level, as the keys and the options leave it.
  const VolumeControl& volume() const { return volume_; }
  void SetVolume(int level, bool muted);
  // The comforts as they stand now: the window's size and full screen as
  // the player left them, the sound as last set.
  WindowSettings CurrentOptions() const;

  // --- any thread
  void SetPauseOnFocusLoss(bool pause) { pauseOnFocusLoss_ = pause; }

  // Makes a waiting WaitAndPump return.
  void Wake();
  // The window was closed (or a termination signal taken).
  bool QuitRequested();

  // --- Platform, for the program's thread
  int64_t MonotonicMicros() override;
  void WaitUntil(int64_t micros) override;
  int64_t PacingGranularityMicros() const override { return kPacingGranularityMicros; }
  int64_t AudioLeadMicros() const override { return kAudioLeadMicros; }
  int64_t IdleLeadMicros() const override { return kIdleLeadMicros; }
  bool WaitForInputUntil(int64_t micros) override;
  LocalTime LocalClock() override;
  void PollEvents(std::vector<InputEvent>& out) override;
  KeyModifiers InitialLockState() override;
  void WaitForInput() override;
  void Present(const Frame& frame) override;
  bool DisplayVisible() override { return visible_.load(std::memory_order_relaxed); }
  void ShowPaused(bool paused) override;
  void ShowReplaySpeed(int speed) override;
  bool StartAudio(AudioSource* source) override;
  void StopAudio() override;
  void SoundQueued() override;
  // The audio device rests through a silence (for tests and figures).
  bool AudioResting();
  int AudioSampleRate() const override;
  JoystickSample SampleJoystick(int index) override;
  std::string ProgramDirectory() override;
  void ReplaceProcess(const std::string& path) override;

 private:
  // Until micros (max: no end) or a Quit, or an event for PollEvents, or a
  // joystick moved, as asked; true when it ended early.
  bool WaitForInputOr(int64_t micros, bool events, bool joystick);
  void QueueInput(const InputEvent& event);
  void NoteJoystickMoved();
  void QueueQuit();
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_Event& event);
  void HandlePadButton(const SDL_Event& event);
  // A new level goes to the device; `byKey`: and to the title and the host.
  void ApplyVolume(bool byKey);
  // The title with what the player should know: paused, muted, a new level.
  void UpdateTitle();
  void FollowPauseState();
  void FollowReplaySpeed();
  // Milliseconds until the volume notice in the title goes, capped at `cap`.
  int NoticeTimeout(int cap) const;
  void DrawIfNeeded();
  // The latest picture into shown_, with displayMutex_ held (presenting
  // directly).
  void TakeLatest();
  // For video drivers whose SDL wait polls (offscreen, dummy): waits for an
  // event or a Wake on our own signal instead.
  void WaitForSignal(int timeoutMillis);
  static int OnEventQueued(void* self, SDL_Event* event);
  static int OnEventPushed(void* self, SDL_Event* event);

  std::string title_;
  std::string shownTitle_;
  WindowSettings host_;  // main thread
  std::unique_ptr<SdlDisplay> display_;
  // Where the window is on X11, the main thread sleeps on this rather than
  // in SDL's wait; made before anything can call Wake.
  std::unique_ptr<X11Wait> x11Wait_;
  std::chrono::steady_clock::time_point lastPump_;
  std::thread::id mainThread_ = std::this_thread::get_id();
  std::unique_ptr<SdlJoysticks> joysticks_;
  std::unique_ptr<SdlAudio> audio_;
  uint32_t wakeEventType_ = 0;

  bool blockingWait_ = true;  // SDL_WaitEventTimeout sleeps until an event
  std::mutex signalMutex_;
  std::condition_variable signal_;
  uint64_t announced_ = 0;  // events SDL told the watcher of
  uint64_t taken_ = 0;      // of those, taken from the queue (main thread)
  // Since when announced events have been missing with none taken.
  std::optional<std::chrono::steady_clock::time_point> overdueSince_;

  std::mutex inputMutex_;
  // Input arrived: ends a WaitForInput, and a WaitUntil when the window closes.
  std::condition_variable inputSignal_;
  std::vector<InputEvent> input_;
  bool quitRequested_ = false;
  uint64_t joystickMoves_ = 0;  // joystick events seen, for WaitForInputUntil

  PictureMailbox mailbox_;  // from Present to the main thread
  // Where the display can show from any thread, the program's thread shows
  // each picture itself and the main thread wakes only to draw the window
  // again: one wake-up a picture less. The lock keeps the two apart, and
  // covers the mailbox's Take, so the canvas always holds its latest picture.
  const bool presentsDirectly_;
  std::mutex displayMutex_;

  Frame shown_;  // main thread: the picture in the window
  bool frameArrived_ = false;
  bool needsRedraw_ = false;  // the window lost its contents

  std::atomic<bool> visible_{true};
  std::atomic<uint16_t> modState_{0};

  // The player's comforts (main thread, but for the two flags).
  VolumeControl volume_;
  std::function<void(int, bool)> onVolumeChanged_;
  std::atomic<bool> pauseOnFocusLoss_{true};
  std::atomic<bool> pauseWanted_{false};  // as the program's thread last said
  bool pauseShown_ = false;
  std::atomic<int> speedWanted_{0};  // a replay's speed (0: no replay)
  int speedShown_ = 0;
  bool swallowText_ = false;  // the text of a key the window kept is no character
  std::optional<std::chrono::steady_clock::time_point> noticeUntil_;

  // Last, so it is gone before anything its thread touches.
  TerminationWatch termination_{[this] { QueueQuit(); }};
};

// Replaces the process with the program at `path` (argv[0] = path, then
// `arguments`; the current directory stays). Returns only if that failed,
// with errno set.
void ExecProgram(const std::string& path, const std::vector<std::string>& arguments = {});

}  // namespace vextron
