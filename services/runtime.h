// One run of a program: the screen, the drawing services, the speaker, the
// keyboard, the joystick, the file table, the random generator and the
// machine clock, all on one platform. Programs get it by reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/errors.h"
#include "services/files.h"
#include "services/graphics.h"
#include "services/input_feed.h"
#include "services/input_intake.h"
#include "services/joystick.h"
#include "services/keyboard.h"
#include "services/machine_clock.h"
#include "services/platform.h"
#include "services/random.h"
#include "services/screen.h"
#include "services/speaker.h"

namespace vextron {

class Runtime {
 public:
  // `startingLocks`: the emulated lock keys to start with (as the program
  // before this one left them); without them they start as the desktop's.
  // `inputs`: a recorder to tell what the machine takes, or a replay to take
  // it from instead of the platform.
  explicit Runtime(Platform& platform, const std::optional<LockKeys>& startingLocks = std::nullopt,
                   const MachineInputs& inputs = {});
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

  // The emulated lock keys as they are now.
  LockKeys Locks() const;

  // Everything the ending or the hand-over must do before the process goes:
  // files closed, sound stopped and flushed, traps and triggers ended.
  void Shutdown();

  // Presents the picture now if it changed (the pacer does this by itself).
  void PresentIfChanged();
  // The emulated moment a picture presented now shows: where the program runs
  // ahead in bursts, the one mapped to now, within the time what the screen
  // holds has been there; else the clock's time.
  int64_t ShownMoment();

  // The host's comforts, or none (nullptr): no pause, and a controller's
  // buttons do nothing. The intake must outlive its use here.
  void SetIntake(InputIntake* intake) { intake_ = intake; }
  bool paused() const { return intake_ != nullptr && intake_->Holding(); }

 private:
  // An event as it came: the platform time it arrived.
  struct HeldEvent {
    int64_t at;
    InputEvent event;
  };

  void Pace();
  // Hands an event on (the window's end, the pause, the keyboard), as
  // pressed at emulated `moment`.
  void Deliver(const InputEvent& event, int64_t moment);
  // To the keyboard or the controller.
  void HandOn(const InputEvent& event, int64_t moment);
  // The feed's inputs due at this intake.
  void TakeFed();
  // Watching a replay: Right doubles the speed (up to 16), Left goes back
  // to 1; true when the event was one of them.
  bool TakeSpeedKey(const InputEvent& event);
  // Emulated time run since the last look passes `speed_` times faster.
  void FollowSpeed();
  // The machine stands still until the pause ends: the clock does not move,
  // the speaker is silent and the platform waits for input at no cost.
  void StayPaused();
  // Input, pictures and sleeping: everything Pace does but tell the clock
  // when to call again.
  void PaceStep();
  // Where input ends a wait (the window): emulated time runs a granularity
  // ahead in one burst, then the program sleeps until real time catches up;
  // on a still, silent screen up to the idle lead. What the program looks at
  // of input it looks at in real time (ObserveAt), so running ahead never
  // makes a key late.
  void PaceInBursts(int64_t real, int64_t target);
  // Whether the platform lets the program run ahead (the window), so PaceInBursts paces.
  bool PacesInBursts();
  void DeliverInput();
  // The platform's events, stamped with their arrival, join the held ones.
  void PollHeld();
  // Delivers the held events that arrived by platform time `upTo`, in order.
  void DeliverHeld(int64_t upTo);
  // Where a press takes effect: its arrival on the emulated clock, no later
  // than now.
  int64_t MomentOf(int64_t platformAt);
  // The window: sleeps until real time reaches `target`, showing a picture
  // that is due; input that comes is held for its moment, except what stops
  // the machine (closing, pausing), which is delivered at once.
  void SleepUntil(int64_t target);
  // Wakes at `until` at the latest, or for a picture due before; true when
  // input came.
  bool NapUntil(int64_t until);
  // The program is about to look at input as it stood at emulated `until`.
  void ObserveAt(int64_t until);
  // A run of `count` quiet polls of `micros` from `from` passes in real time;
  // a key that comes cuts it before the poll that would see the key.
  int64_t PassRun(int64_t from, int64_t micros, int64_t count);
  // When the clock must call the pacer again, and where quiet runs end.
  void SetQuiet();
  int64_t QuietPoint();
  // What is due on the emulated clock: a controller repeat, a held event.
  int64_t Scheduled();
  // Nothing on the screen waits to be shown and nothing sounds.
  bool Idle();

  Platform& platform_;
  MachineInputs inputs_;
  std::vector<FedInput> fed_;
  MachineClock clock_;
  Screen screen_;
  Graphics graphics_;
  Speaker speaker_;
  Keyboard keyboard_;
  Joystick joystick_;
  FileTable files_;
  RandomGenerator random_;
  std::vector<InputEvent> events_;
  std::vector<HeldEvent> held_;  // arrived, not yet due (the window)
  InputIntake* intake_ = nullptr;
  Frame frame_;
  int64_t lastPresentMicros_ = -1'000'000;
  int speed_ = 1;                 // a replay watched faster than its pace
  int64_t speedFrom_ = 0;         // emulated time the speed was last followed to
  int64_t burstEnd_ = INT64_MIN;  // emulated time the current burst runs to
  bool bursts_ = false;
  uint8_t displayProbe_ = 0;
  uint8_t equipmentByte_ = 0x20;  // an 80 x 25 colour start-up display
};

}  // namespace vextron
