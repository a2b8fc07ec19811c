// The narrow seam between the run-time library and the operating system.
// Two implementations: the SDL2 one (a real window, audio and joysticks) and
// the headless one (virtual time, scripted input, captured pictures and
// samples). Nothing above this interface knows which one it runs on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vextron {

// Keys the services care about. Letters and other printable keys arrive as
// Text events; a KeyDown still comes first for every physical key.
enum class Key {
  Other,
  Enter, Backspace, Tab, Escape, Space,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7,
  Keypad8, Keypad9, KeypadPeriod, KeypadEnter,
  LetterC,   // for Ctrl-C
  Pause,     // Ctrl-Pause is Ctrl-Break
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;  // the real lock states at the time of the event
  bool numLock = false;
};

// The buttons of a game controller, by their place on a standard pad.
enum class PadButton {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right,
};

struct InputEvent {
  // FocusLost: the window lost the keyboard (only when that is to pause).
  // Click: a mouse button went down in the window.
  enum class Type { KeyDown, Text, Quit, FocusLost, Click, PadButton };
  Type type = Type::KeyDown;
  Key key = Key::Other;      // KeyDown
  KeyModifiers mods;         // KeyDown and Text
  bool repeat = false;       // KeyDown produced by the automatic repeat
  std::string text;          // Text: UTF-8 as typed (with the real lock state)
  PadButton button = PadButton::A;  // PadButton
  bool pressed = true;              // PadButton: down, or up again
  // The platform time it arrived, where the platform knows it (else -1: the
  // runtime takes the time it looked).
  int64_t atMicros = -1;
};

// A finished picture for the display: the adapter's output, before scaling.
struct Frame {
  int width = 320;                // 320, or 640 for the 80-column text screen
  int height = 200;
  std::vector<uint32_t> pixels;   // 0x00RRGGBB, row by row, width * height
  uint32_t border = 0;            // colour around the picture (and of the uncovered strip)
  int shiftPixels = 0;            // picture offset to the right, in frame pixels (negative: left)
  // One entry a row, nonzero where the pixels may differ from the picture
  // presented before this one; empty: any row may. Lets the platform copy
  // and redraw only what moved.
  std::vector<uint8_t> changedRows;
};

struct JoystickSample {
  bool present = false;
  double x = 0.0;  // -1 (full left) .. +1 (full right)
  double y = 0.0;  // -1 (full up) .. +1 (full down)
  bool button1 = false;
  bool button2 = false;
};

struct LocalTime {
  int hours = 0, minutes = 0, seconds = 0;
};

// Renders audio. The platform calls Render from its audio thread (SDL) or
// synchronously as virtual time passes (headless). firstSampleMicros is the
// platform time (MonotonicMicros' scale) at which the first sample sounds; it
// advances by exactly frames / rate between calls unless the platform had to
// re-anchor its audio clock. Render writes every one of the frames.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Render(float* mono, int frames, double firstSampleMicros) = 0;
  // True when the last Render ended in exact silence with nothing queued
  // after it: the device may rest until Platform::SoundQueued.
  virtual bool Silent() const { return false; }
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- time
  virtual int64_t MonotonicMicros() = 0;
  // Returns when MonotonicMicros() >= micros (or at once if it already is).
  // While waiting the platform keeps the window alive.
  virtual void WaitUntil(int64_t micros) = 0;
  // How far emulated time may run ahead before the runtime sleeps.
  virtual int64_t PacingGranularityMicros() const { return 2000; }
  // How far ahead of real time the speaker counts on emulated time when it
  // times the tones; its headroom, and so the sound's delay, grows with it.
  // Where the pacer runs further ahead, the lead beyond this is not counted.
  virtual int64_t AudioLeadMicros() const { return PacingGranularityMicros(); }
  // The platform time before which the runtime need not pace again: nothing
  // can arrive, be shown or be heard sooner. A real window can get input at any
  // moment, so by default the runtime paces at every step.
  virtual int64_t QuietUntilMicros() { return INT64_MIN; }
  // How far emulated time may run ahead while nothing changes on the screen
  // and nothing sounds, so a waiting program wakes rarely (0: no further
  // than the granularity). Needs WaitForInputUntil to end at an event.
  virtual int64_t IdleLeadMicros() const { return 0; }
  // As WaitUntil, but returns early, with true, when input arrives (an event
  // for PollEvents, or a joystick moved).
  virtual bool WaitForInputUntil(int64_t micros) {
    WaitUntil(micros);
    return false;
  }
  virtual LocalTime LocalClock() = 0;

  // --- input
  // Appends every event that arrived since the last call.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  // The real Caps Lock and Num Lock states when the program starts.
  virtual KeyModifiers InitialLockState() { return {}; }
  // Blocks until an event is waiting for PollEvents (or the window closes),
  // costing nothing meanwhile: the paused machine waits here.
  virtual void WaitForInput() { WaitUntil(MonotonicMicros() + 10'000); }

  // --- display
  virtual void Present(const Frame& frame) = 0;
  // False while the window is minimised or hidden: nothing need be presented.
  virtual bool DisplayVisible() { return true; }
  // The machine is paused: the title says so and a mark shows beside the
  // picture (never in it).
  virtual void ShowPaused(bool /*paused*/) {}
  // A replay is being watched at `speed` times its pace: the title says so.
  virtual void ShowReplaySpeed(int /*speed*/) {}

  // --- audio: the source lives until StopAudio or the platform's end.
  // Returns false when there is no audio device (the programs then run silently).
  virtual bool StartAudio(AudioSource* source) = 0;
  virtual void StopAudio() = 0;
  // Something was queued to sound: a device resting through a silence
  // starts again.
  virtual void SoundQueued() {}
  virtual int AudioSampleRate() const { return 48000; }

  // --- joysticks: index 0 is joystick A, 1 is joystick B.
  virtual JoystickSample SampleJoystick(int index) = 0;

  // --- the system
  // What the platform runs on, in the five characters the front end's
  // credit line has for it.
  virtual std::string SystemName() const { return "Linux"; }

  // --- processes
  // Directory of the running executable; the other program is found there.
  virtual std::string ProgramDirectory() = 0;
  // Replaces the running process with the executable at path (the current
  // directory stays). Returns only if that failed.
  virtual void ReplaceProcess(const std::string& path) = 0;
};

}  // namespace vextron
