#include "services/runtime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "services/costs.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"
#include "services/trace.h"

namespace vextron {
namespace {

// The host fell this far behind (a dragged window, a stopped process): start
// afresh from now instead of racing to catch up.
constexpr int64_t kMaxLagMicros = 100'000;
// Publish the picture at most this often: about the display's refresh.
constexpr int64_t kPresentIntervalMicros = 16'000;

// Watching a replay, the window's keys: Esc ends it, Space pauses as Pause
// does (and, paused, any key goes on), the window's end and a lost focus as ever.
bool WatcherKey(InputEvent& event, bool paused) {
  using Type = InputEvent::Type;
  if (event.type == Type::KeyDown && event.key == Key::Escape) event.type = Type::Quit;
  if (event.type == Type::KeyDown && event.key == Key::Space) event.key = Key::Pause;
  const bool key = event.type == Type::KeyDown && !event.mods.ctrl;
  return event.type == Type::Quit || event.type == Type::FocusLost ||
         (key && (paused || event.key == Key::Pause));
}

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

KeyModifiers StartingLocks(Platform& platform, const std::optional<LockKeys>& startingLocks,
                           const MachineInputs& inputs) {
  if (inputs.feed) return inputs.feed->StartingLocks();
  if (!startingLocks) return platform.InitialLockState();
  KeyModifiers locks;
  locks.capsLock = startingLocks->capsLock;
  locks.numLock = startingLocks->numLock;
  return locks;
}

}  // namespace

Runtime::Runtime(Platform& platform, const std::optional<LockKeys>& startingLocks,
                 const MachineInputs& inputs)
    : platform_(platform),
      inputs_(inputs),
      screen_(clock_),
      graphics_(screen_, clock_),
      speaker_(clock_, platform_),
      keyboard_(screen_, clock_, speaker_, StartingLocks(platform_, startingLocks, inputs)),
      joystick_(platform_, clock_, inputs),
      files_(clock_),
      random_(clock_) {
  clock_.SetPlatformOffset(platform_.MonotonicMicros());
  clock_.SetPacer([this] { Pace(); });
  bursts_ = PacesInBursts();
  files_.SetTap(inputs_.tap);
  if (inputs_.tap || inputs_.feed) clock_.CountIntakes();
  if (inputs_.tap)
    inputs_.tap->StartingLocks({.capsLock = keyboard_.CapsLock(), .numLock = keyboard_.NumLock()});
  // A replay's inputs are handed out at every intake, observed ones too.
  if (inputs_.feed && !bursts_) clock_.SetObserver([this](int64_t) { TakeFed(); });
  if (inputs_.feed) platform_.ShowReplaySpeed(speed_);
  if (bursts_) {
    clock_.SetRunPacer([this](int64_t from, int64_t micros, int64_t count) {
      return PassRun(from, micros, count);
    });
    clock_.SetObserver([this](int64_t until) { ObserveAt(until); });
  } else {
    // Input scripted since the pacer last looked may be due sooner.
    clock_.SetQuietSource([this] { return QuietPoint(); });
  }
}

Runtime::~Runtime() {
  clock_.SetPacer(nullptr);
  clock_.SetRunPacer(nullptr);
  clock_.SetObserver(nullptr);
  clock_.SetQuietSource(nullptr);
}

void Runtime::Wait(int counts) {
  if (counts > 0) clock_.Spend(static_cast<int64_t>(counts) * costs::kWaitCount);
}

std::string Runtime::ClockText() {
  const LocalTime t = inputs_.feed ? inputs_.feed->TimeOfDay() : platform_.LocalClock();
  if (inputs_.tap) inputs_.tap->TimeOfDay(clock_.Now(), t);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours % 100, t.minutes % 100,
                t.seconds % 100);
  clock_.Spend(costs::kClockText);
  return text;
}

uint8_t Runtime::PeekByte(int segment, int offset) {
  if (segment == 0xB800 && offset == 0) return displayProbe_;
  if (segment == 0 && offset == 0x410) return equipmentByte_;
  if (segment == 0 && offset == 0x417) {
    return static_cast<uint8_t>((keyboard_.CapsLock() ? 0x40 : 0) |
                                (keyboard_.NumLock() ? 0x20 : 0));
  }
  return 0;
}

void Runtime::PokeByte(int segment, int offset, uint8_t value) {
  // The window always shows the colour adapter's modes, so its memory answers.
  if (segment == 0xB800 && offset == 0) displayProbe_ = value;
  if (segment == 0 && offset == 0x410) equipmentByte_ = value;
  if (segment == 0 && offset == 0x417) keyboard_.SetLocks((value & 0x40) != 0, (value & 0x20) != 0);
}

void Runtime::EndProgram() { throw ProgramExit{ProgramExit::Kind::End, {}}; }

void Runtime::ChainProgram(std::string_view name) {
  std::string wanted = Upper(name);
  if (wanted.size() > 4 && wanted.compare(wanted.size() - 4, 4, ".EXE") == 0) {
    wanted.resize(wanted.size() - 4);
  }
  if (wanted.empty() || wanted.find_first_of("/\\") != std::string::npos || wanted == "." ||
      wanted == "..") {
    throw RuntimeError(ErrorCode::BadFileNumber, std::string(name));
  }
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry :
       fs::directory_iterator(os::PathFromUtf8(platform_.ProgramDirectory()), error)) {
    if (!entry.is_regular_file(error)) continue;
    // A file that cannot be run would fail only after the window has gone.
    if (Upper(os::ProgramName(os::Utf8FromPath(entry.path()))) != wanted) continue;
    throw ProgramExit{ProgramExit::Kind::Chain, os::Utf8FromPath(entry.path())};
  }
  throw RuntimeError(ErrorCode::FileNotFound, std::string(name));
}

LockKeys Runtime::Locks() const { return {keyboard_.CapsLock(), keyboard_.NumLock()}; }

void Runtime::Shutdown() {
  files_.CloseAll();
  speaker_.StopAndFlush();
  joystick_.DisableTriggers();
  platform_.StopAudio();
}

void Runtime::PresentIfChanged() {
  if (!screen_.Dirty() || !platform_.DisplayVisible()) return;
  screen_.RenderFrame(frame_);
  platform_.Present(frame_);
  ProcessTrace().Picture(ShownMoment(), frame_);
  lastPresentMicros_ = platform_.MonotonicMicros();
}

int64_t Runtime::ShownMoment() {
  const int64_t now = clock_.Now();
  if (!PacesInBursts()) return now;
  // What the screen holds has been there since the last step began.
  const int64_t shown = clock_.FromPlatform(platform_.MonotonicMicros());
  return std::clamp(shown, std::min(clock_.SpendFrom(), now), now);
}

void Runtime::Deliver(const InputEvent& event, int64_t moment) {
  ProcessTrace().Input(clock_.Now(), event);
  const bool quit = event.type == InputEvent::Type::Quit;
  if (!quit && intake_ != nullptr && intake_->Take(event)) return;
  if (inputs_.tap) inputs_.tap->Input({clock_.Now(), clock_.IntakeNumber()}, moment, event);
  HandOn(event, moment);
}

void Runtime::TakeFed() {
  if (clock_.Now() < inputs_.feed->NextInputMicros()) return;
  fed_.clear();
  inputs_.feed->TakeDue({clock_.Now(), clock_.IntakeNumber()}, fed_);
  for (const FedInput& input : fed_) {
    ProcessTrace().Input(clock_.Now(), input.event);
    HandOn(input.event, input.moment);
  }
}

bool Runtime::TakeSpeedKey(const InputEvent& event) {
  if (event.type != InputEvent::Type::KeyDown || paused() || event.mods.ctrl) return false;
  if (event.key != Key::Right && event.key != Key::Left) return false;
  FollowSpeed();
  const int was = speed_;
  speed_ = event.key == Key::Left ? 1 : std::min(speed_ * 2, 16);
  // The sound only at the replay's own pace.
  if ((was == 1) != (speed_ == 1)) speaker_.Pause(speed_ > 1);
  platform_.ShowReplaySpeed(speed_);
  return true;
}

void Runtime::FollowSpeed() {
  const int64_t ran = clock_.Now() - speedFrom_;
  speedFrom_ = clock_.Now();
  if (speed_ > 1 && ran > 0) {
    clock_.SetPlatformOffset(clock_.PlatformOffset() - (ran - ran / speed_));
  }
}

void Runtime::HandOn(const InputEvent& event, int64_t moment) {
  if (event.type == InputEvent::Type::Quit) {
    throw ProgramExit{ProgramExit::Kind::WindowClosed, {}};
  }
  if (event.type == InputEvent::Type::PadButton) {
    if (intake_ != nullptr) intake_->OnButton(event, moment);
  } else {
    keyboard_.OnInput(event, moment);
  }
}

int64_t Runtime::MomentOf(int64_t platformAt) {
  return std::min(clock_.FromPlatform(platformAt), clock_.Now());
}

void Runtime::StayPaused() {
  const int64_t pausedAt = platform_.MonotonicMicros();
  PresentIfChanged();  // the picture that stays is the latest one
  speaker_.Pause(true);
  platform_.ShowPaused(true);
  while (paused()) {
    platform_.WaitForInput();
    events_.clear();
    platform_.PollEvents(events_);
    for (InputEvent& event : events_) {
      if (!inputs_.feed || WatcherKey(event, true)) Deliver(event, clock_.Now());
    }
  }
  platform_.ShowPaused(false);
  // Emulated time takes up where it stopped, as far ahead of the host as it was.
  clock_.SetPlatformOffset(clock_.PlatformOffset() + platform_.MonotonicMicros() - pausedAt);
  speaker_.Pause(speed_ > 1);  // a replay watched faster stays silent
}

void Runtime::PollHeld() {
  events_.clear();
  platform_.PollEvents(events_);
  // Playing a replay, only the watcher's keys count: the program's come from the replay.
  if (inputs_.feed) {
    std::erase_if(events_,
                  [this](InputEvent& e) { return TakeSpeedKey(e) || !WatcherKey(e, paused()); });
  }
  if (events_.empty()) return;
  const int64_t now = platform_.MonotonicMicros();
  for (InputEvent& event : events_) {
    int64_t at = event.atMicros >= 0 ? event.atMicros : now;
    if (!held_.empty()) at = std::max(at, held_.back().at);
    held_.push_back({at, std::move(event)});
  }
}

void Runtime::DeliverHeld(int64_t upTo) {
  size_t due = 0;
  while (due < held_.size() && held_[due].at <= upTo) ++due;
  if (due > 0) {
    // Taken off first: a delivery may end the program or pause it.
    std::vector<HeldEvent> taken(std::make_move_iterator(held_.begin()),
                                 std::make_move_iterator(held_.begin() + static_cast<long>(due)));
    held_.erase(held_.begin(), held_.begin() + static_cast<long>(due));
    for (const HeldEvent& held : taken) Deliver(held.event, MomentOf(held.at));
  }
  if (intake_ != nullptr) intake_->Repeat();
  if (paused()) StayPaused();
}

void Runtime::DeliverInput() {
  PollHeld();
  // Without bursts the program never runs ahead: what came is due. Running
  // ahead, an event is due once the step that began after it ends, as it
  // would be at every step.
  DeliverHeld(bursts_ ? clock_.ToPlatform(clock_.SpendFrom()) : INT64_MAX);
}

bool Runtime::Idle() {
  return (!screen_.Dirty() || !platform_.DisplayVisible()) && speaker_.QueueEndMicros() == 0;
}

bool Runtime::NapUntil(int64_t until) {
  if (screen_.Dirty() && platform_.DisplayVisible()) {
    // At the display's rate, and not before its time.
    const int64_t due = std::max(lastPresentMicros_ + kPresentIntervalMicros,
                                 clock_.ToPlatform(clock_.SpendFrom()));
    if (platform_.MonotonicMicros() >= due) {
      PresentIfChanged();
    } else {
      until = std::min(until, due);
    }
  }
  return platform_.WaitForInputUntil(until);
}

void Runtime::SleepUntil(int64_t target) {
  while (platform_.MonotonicMicros() < target) {
    if (!NapUntil(target)) continue;
    PollHeld();
    // Closing and pausing stop the machine where it is.
    size_t urgent = 0;
    for (size_t i = 0; i < held_.size(); ++i) {
      const InputEvent& e = held_[i].event;
      if (e.type == InputEvent::Type::Quit || (intake_ != nullptr && intake_->Holds(e))) {
        urgent = i + 1;
      }
    }
    if (urgent > 0) {
      DeliverHeld(held_[urgent - 1].at);
      return;
    }
  }
}

void Runtime::ObserveAt(int64_t until) {
  if (inputs_.feed) {
    TakeFed();
    FollowSpeed();
  }
  const int64_t upTo = clock_.ToPlatform(until);
  SleepUntil(upTo);
  PollHeld();
  DeliverHeld(upTo);
  SetQuiet();
}

int64_t Runtime::PassRun(int64_t from, int64_t micros, int64_t count) {
  for (;;) {
    const int64_t target = clock_.ToPlatform(from) + count * micros / speed_;
    if (platform_.MonotonicMicros() >= target) return count;
    if (!NapUntil(target)) continue;
    const size_t before = held_.size();
    PollHeld();
    if (held_.size() == before) continue;
    // The polls that end before the key's moment found nothing; the next one
    // is made in full and sees it, as every poll would have.
    SetQuiet();
    const int64_t moment = clock_.FromPlatform(held_[before].at);
    return moment > from ? std::min(count, (moment - 1 - from) / micros) : 0;
  }
}

void Runtime::Pace() {
  PaceStep();
  SetQuiet();
}

int64_t Runtime::QuietPoint() {
  // Until the platform expects anything, the clock need not call here; nor
  // within a burst of the window's pacing.
  const int64_t quiet = platform_.QuietUntilMicros();
  const bool unbounded = quiet == INT64_MIN || quiet == INT64_MAX;
  const int64_t platformQuiet = unbounded ? quiet : clock_.FromPlatform(quiet);
  return std::min(std::max(platformQuiet, burstEnd_), Scheduled());
}

int64_t Runtime::Scheduled() {
  // A held controller direction repeats on this clock; a key that came is
  // delivered when its moment comes.
  int64_t due = intake_ != nullptr ? intake_->NextDueMicros() : INT64_MAX;
  if (inputs_.feed) due = std::min(due, inputs_.feed->NextInputMicros());
  return held_.empty() ? due : std::min(due, clock_.FromPlatform(held_.front().at));
}

void Runtime::SetQuiet() {
  if (!bursts_) return;  // the clock asks QuietPoint itself
  clock_.SetQuietUntil(QuietPoint());
  // A run of polls waits in real time, so only what is scheduled ends it.
  clock_.SetRunLimit(Scheduled());
}

void Runtime::PaceStep() {
  if (inputs_.feed) {
    TakeFed();
    FollowSpeed();
  }
  DeliverInput();
  int64_t real = platform_.MonotonicMicros();
  int64_t target = clock_.ToPlatform(clock_.Now());
  if (real - target > kMaxLagMicros) {
    clock_.SetPlatformOffset(real - clock_.Now());
    target = real;
  }
  const int64_t granularity = platform_.PacingGranularityMicros();
  if (bursts_) {
    PaceInBursts(real, target);
    return;
  }
  const bool sleeping = target - real >= granularity && target > real;
  // At most one picture per display refresh; a picture that changed just
  // before a wait is still shown during the wait, once the refresh is due.
  const int64_t due = lastPresentMicros_ + kPresentIntervalMicros;
  if (screen_.Dirty() && real >= due) PresentIfChanged();
  if (sleeping) {
    if (screen_.Dirty() && due < target) {
      platform_.WaitUntil(due);
      PresentIfChanged();
    }
    platform_.WaitUntil(target);
  }
}

bool Runtime::PacesInBursts() {
  return platform_.IdleLeadMicros() > platform_.PacingGranularityMicros();
}

void Runtime::PaceInBursts(int64_t real, int64_t target) {
  const int64_t granularity = platform_.PacingGranularityMicros();
  if (Idle()) {
    // Polling that shows and sounds nothing runs ahead in long bursts; what
    // it looks at of input waits for real time.
    if (target - real >= platform_.IdleLeadMicros()) SleepUntil(target);
    return;
  }
  // What the screen holds now was there from the start of the last step.
  const bool dirty = screen_.Dirty() && platform_.DisplayVisible();
  const int64_t drawnAt = clock_.ToPlatform(clock_.SpendFrom());
  // A change made while running ahead on a still screen is shown when its
  // time comes.
  if (dirty && drawnAt - real > granularity) {
    SleepUntil(drawnAt);
    PresentIfChanged();
    real = platform_.MonotonicMicros();
    target = clock_.ToPlatform(clock_.Now());
  }
  if (clock_.Now() < burstEnd_) return;
  if (target <= real) {
    // Behind real time: pictures at the display's rate, and a burst again
    // once the program is ahead.
    if (dirty && real >= lastPresentMicros_ + kPresentIntervalMicros) PresentIfChanged();
    return;
  }
  // The program ran a burst ahead. Its picture is shown now, a burst early,
  // as the picture before a sleep always was. Then it sleeps until real time
  // catches up.
  if (dirty && (real >= lastPresentMicros_ + kPresentIntervalMicros - granularity / 2 ||
                target - real > granularity)) {
    PresentIfChanged();
  }
  SleepUntil(target);
  burstEnd_ = clock_.FromPlatform(platform_.MonotonicMicros()) + granularity;
}

}  // namespace vextron
