#include "services/runtime.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "services/costs.h"
#include "services/trace.h"

namespace vextron {
namespace {

// The host fell this far behind (a dragged window, a stopped process): start
// afresh from now instead of racing to catch up.
constexpr int64_t kMaxLagMicros = 100'000;
// Publish the picture at most this often: about the display's refresh.
constexpr int64_t kPresentIntervalMicros = 16'000;

std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

KeyModifiers StartingLocks(Platform& platform, const std::optional<HandOver>& incoming) {
  if (!incoming) return platform.InitialLockState();
  KeyModifiers locks;
  locks.capsLock = incoming->capsLock;
  locks.numLock = incoming->numLock;
  return locks;
}

}  // namespace

Runtime::Runtime(Platform& platform, const std::optional<HandOver>& incoming)
    : platform_(platform),
      screen_(clock_),
      graphics_(screen_, clock_),
      speaker_(clock_, platform_),
      keyboard_(screen_, clock_, speaker_, StartingLocks(platform_, incoming)),
      joystick_(platform_, clock_),
      files_(clock_),
      random_(clock_),
      controller_(keyboard_, joystick_, clock_) {
  clock_.SetPlatformOffset(platform_.MonotonicMicros());
  clock_.SetPacer([this] { Pace(); });
}

Runtime::~Runtime() { clock_.SetPacer(nullptr); }

void Runtime::Wait(int counts) {
  if (counts > 0) clock_.Spend(static_cast<int64_t>(counts) * costs::kWaitCount);
}

std::string Runtime::ClockText() {
  const LocalTime t = platform_.LocalClock();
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
  for (const auto& entry : fs::directory_iterator(platform_.ProgramDirectory(), error)) {
    if (!entry.is_regular_file(error)) continue;
    if (Upper(entry.path().filename().string()) != wanted) continue;
    // A file that cannot be run would fail only after the window has gone.
    if (access(entry.path().c_str(), X_OK) != 0) continue;
    throw ProgramExit{ProgramExit::Kind::Chain, entry.path().string()};
  }
  throw RuntimeError(ErrorCode::FileNotFound, std::string(name));
}

HandOver Runtime::OutgoingHandOver() const { return {keyboard_.CapsLock(), keyboard_.NumLock()}; }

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

void Runtime::Deliver(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    ProcessTrace().Input(clock_.Now(), event);
    if (event.type == InputEvent::Type::Quit) {
      throw ProgramExit{ProgramExit::Kind::WindowClosed, {}};
    }
    if (pause_.Take(event)) continue;
    if (event.type == InputEvent::Type::PadButton) {
      controller_.OnButton(event);
    } else {
      keyboard_.OnInput(event);
    }
  }
  controller_.Repeat();
}

void Runtime::StayPaused() {
  const int64_t pausedAt = platform_.MonotonicMicros();
  PresentIfChanged();  // the picture that stays is the latest one
  speaker_.Pause(true);
  platform_.ShowPaused(true);
  while (pause_.paused()) {
    platform_.WaitForInput();
    events_.clear();
    platform_.PollEvents(events_);
    Deliver(events_);
  }
  platform_.ShowPaused(false);
  // Emulated time takes up where it stopped, as far ahead of the host as it was.
  clock_.SetPlatformOffset(clock_.PlatformOffset() + platform_.MonotonicMicros() - pausedAt);
  speaker_.Pause(false);
}

void Runtime::DeliverInput() {
  events_.clear();
  platform_.PollEvents(events_);
  Deliver(events_);
  if (pause_.paused()) StayPaused();
}

bool Runtime::Idle() {
  return (!screen_.Dirty() || !platform_.DisplayVisible()) && speaker_.QueueEndMicros() == 0;
}

void Runtime::CatchUpWithInput() {
  // What the program did while it ran ahead was neither seen nor heard, so
  // moving the mapping back to real time changes nothing but the wait.
  const int64_t real = platform_.MonotonicMicros();
  if (clock_.ToPlatform(clock_.Now()) > real) clock_.SetPlatformOffset(real - clock_.Now());
  DeliverInput();
}

void Runtime::Pace() {
  PaceStep();
  // Until the platform expects anything, the clock need not call here; nor
  // within a burst of the window's pacing.
  const int64_t quiet = platform_.QuietUntilMicros();
  const bool unbounded = quiet == INT64_MIN || quiet == INT64_MAX;
  const int64_t platformQuiet = unbounded ? quiet : clock_.FromPlatform(quiet);
  // A held controller direction repeats on this clock.
  clock_.SetQuietUntil(
      std::min(std::max(platformQuiet, burstEnd_), controller_.NextRepeatMicros()));
}

void Runtime::PaceStep() {
  DeliverInput();
  int64_t real = platform_.MonotonicMicros();
  int64_t target = clock_.ToPlatform(clock_.Now());
  if (real - target > kMaxLagMicros) {
    clock_.SetPlatformOffset(real - clock_.Now());
    target = real;
  }
  const int64_t granularity = platform_.PacingGranularityMicros();
  if (PacesInBursts()) {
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
    // Polling that shows and sounds nothing runs in bursts; input ends the
    // wait at once.
    if (target - real < platform_.IdleLeadMicros()) return;
    if (platform_.WaitForInputUntil(target)) CatchUpWithInput();
    return;
  }
  // What the screen holds now was there from the start of the last step.
  const bool dirty = screen_.Dirty() && platform_.DisplayVisible();
  const int64_t drawnAt = clock_.ToPlatform(clock_.SpendFrom());
  // A change made while running ahead on a still screen is shown when its
  // time comes.
  if (dirty && drawnAt - real > granularity) {
    if (platform_.WaitForInputUntil(drawnAt)) CatchUpWithInput();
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
  // as the picture before a sleep always was: a key's effect then shows as
  // soon as the program has drawn it. Then it sleeps until real time catches
  // up, or a key comes, which is taken at once.
  if (dirty && (real >= lastPresentMicros_ + kPresentIntervalMicros - granularity / 2 ||
                target - real > granularity)) {
    PresentIfChanged();
  }
  if (platform_.WaitForInputUntil(target)) DeliverInput();
  burstEnd_ = clock_.FromPlatform(platform_.MonotonicMicros()) + granularity;
}

}  // namespace vextron
