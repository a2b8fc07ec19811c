// One run of a program: the screen, the drawing services, the speaker, the
// keyboard, the joystick, the file table, the random generator and the
// machine clock, all on one platform. Programs get it by reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/controller_keys.h"
#include "services/errors.h"
#include "services/files.h"
#include "services/graphics.h"
#include "services/hand_over.h"
#include "services/joystick.h"
#include "services/keyboard.h"
#include "services/machine_clock.h"
#include "services/machine_pause.h"
#include "services/platform.h"
#include "services/random.h"
#include "services/screen.h"
#include "services/speaker.h"

namespace vextron {

class Runtime {
 public:
  // `incoming`: what the program before this one handed over; without it the
  // emulated locks start as the desktop's.
  explicit Runtime(Platform& platform, const std::optional<HandOver>& incoming = std::nullopt);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Platform& platform() { return platform_; }
  MachineClock& clock() { return clock_; }
  Screen& screen() { return screen_; }
  Graphics& graphics() { return graphics_; }
  Speaker& speaker() { return speaker_; }
  Keyboard& keyboard() { return keyboard_; }
  Joystick& joystick() { return joystick_; }
  FileTable& files() { return files_; }
  RandomGenerator& random() { return random_; }

  // A counted busy wait of n counts.
  void Wait(int counts);

  // "hh:mm:ss" of the local time.
  std::string ClockText();

  // The adapter's display memory, the BIOS equipment byte (0000:0410) and the
  // keyboard status byte (0000:0417); other addresses read 0 and ignore writes.
  uint8_t PeekByte(int segment, int offset);
  void PokeByte(int segment, int offset, uint8_t value);

  // Both throw ProgramExit; the program host finishes the job after unwinding.
  [[noreturn]] void EndProgram();
  // "VTR.EXE" or "VTR1.EXE": the other program of this installation.
  [[noreturn]] void ChainProgram(std::string_view name);

  // What this program hands the next one: the emulated locks as they are now.
  HandOver OutgoingHandOver() const;

  // Everything the ending or the hand-over must do before the process goes:
  // files closed, sound stopped and flushed, traps and triggers ended.
  void Shutdown();

  // Presents the picture now if it changed (the pacer does this by itself).
  void PresentIfChanged();
  // The emulated moment a picture presented now shows: where the program runs
  // ahead in bursts, the one mapped to now, within the time what the screen
  // holds has been there; else the clock's time.
  int64_t ShownMoment();

  bool paused() const { return pause_.paused(); }

 private:
  void Pace();
  // Hands the events on: the window's end, the pause, the keyboard.
  void Deliver(const std::vector<InputEvent>& events);
  // The machine stands still until the pause ends: the clock does not move,
  // the speaker is silent and the platform waits for input at no cost.
  void StayPaused();
  // Input, pictures and sleeping: everything Pace does but tell the clock
  // when to call again.
  void PaceStep();
  // Where input ends a wait (the window): emulated time runs a granularity
  // ahead in one burst, then the program sleeps until real time catches up;
  // on a still, silent screen up to the idle lead.
  void PaceInBursts(int64_t real, int64_t target);
  // Whether the platform lets the program run ahead (the window), so PaceInBursts paces.
  bool PacesInBursts();
  void DeliverInput();
  // Nothing on the screen waits to be shown and nothing sounds.
  bool Idle();
  // After a wait that input cut short: the input is taken now, at real time.
  void CatchUpWithInput();

  Platform& platform_;
  MachineClock clock_;
  Screen screen_;
  Graphics graphics_;
  Speaker speaker_;
  Keyboard keyboard_;
  Joystick joystick_;
  FileTable files_;
  RandomGenerator random_;
  std::vector<InputEvent> events_;
  MachinePause pause_;
  ControllerKeys controller_;
  Frame frame_;
  int64_t lastPresentMicros_ = -1'000'000;
  int64_t burstEnd_ = INT64_MIN;  // emulated time the current burst runs to
  uint8_t displayProbe_ = 0;
  uint8_t equipmentByte_ = 0x20;  // an 80 x 25 colour start-up display
};

}  // namespace vextron
