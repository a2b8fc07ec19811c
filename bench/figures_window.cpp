/*
 * Runs a program in a real SDL window while a script types into it and watches what it shows. Each
 * picture goes through Watcher to Record, which stamps it and appends it to shown_ under mutex_,
 * then signals changed_. The script's waiting methods sleep on that condition and search shown_,
 * and finished_ cuts their waits short once the program has ended. Keys travel the other way, as
 * events pushed into SDL's queue.
 */
#include "bench/figures_window.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "bench/forwarding_platform.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_platform.h"

namespace vextron::figures {
namespace {

constexpr int kShipTop = 167, kShipBottom = 175;  // the ship's line
// Both ranges are inclusive; lit pixels outside these columns don't count towards the ship's
// extent.
constexpr int kShipMinX = 3, kShipMaxX = 291;

struct SdlKey {
  SDL_Scancode scancode;
  SDL_Keycode keycode;
};

// A key used by a script needs a case here, since any other key throws.
SdlKey SdlKeyFor(Key key) {
  switch (key) {
    case Key::Left: return {SDL_SCANCODE_LEFT, SDLK_LEFT};
    case Key::Right: return {SDL_SCANCODE_RIGHT, SDLK_RIGHT};
    case Key::Down: return {SDL_SCANCODE_DOWN, SDLK_DOWN};
    case Key::Up: return {SDL_SCANCODE_UP, SDLK_UP};
    case Key::F9: return {SDL_SCANCODE_F9, SDLK_F9};
    case Key::Enter: return {SDL_SCANCODE_RETURN, SDLK_RETURN};
    case Key::Escape: return {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE};
    case Key::Space: return {SDL_SCANCODE_SPACE, SDLK_SPACE};
    default: throw std::invalid_argument("no SDL key for this key in the figures' script");
  }
}

// Gives 0 when the clock can't be read; 2 s and 500,000,000 ns give 2,500,000.
int64_t CpuMicros(clockid_t clock) {
  timespec t{};
  if (clock_gettime(clock, &t) != 0) return 0;
  return static_cast<int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

clockid_t ThreadClock(pthread_t thread) {
  clockid_t clock{};
  if (pthread_getcpuclockid(thread, &clock) != 0) throw std::runtime_error("no thread CPU clock");
  return clock;
}

// SDL copies the event into its queue and lets any thread push, so a local event sent from the
// script's thread is enough.
void PushKeyEvent(Uint32 type, SdlKey key, uint32_t windowId) {
  SDL_Event event{};
  event.key.type = type;
  event.key.timestamp = SDL_GetTicks();
  event.key.windowID = windowId;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key.scancode;
  event.key.keysym.sym = key.keycode;
  SDL_PushEvent(&event);
}

}  // namespace

// Passes everything to the SDL platform and watches the pictures go by.
class WindowRun::Watcher final : public ForwardingPlatform {
 public:
  Watcher(Platform& inner, WindowRun& run) : ForwardingPlatform(inner), run_(run) {}

  void Present(const Frame& frame) override {
    // Forwarded first, so the recorded wall time is the moment the inner platform's Present
    // returned.
    ForwardingPlatform::Present(frame);
    run_.Record(frame, run_.runtime_ != nullptr ? run_.runtime_->ShownMoment() : 0);
  }

 private:
  WindowRun& run_;
};

WindowRun::WindowRun(Program program, Script script)
    : program_(std::move(program)), script_(std::move(script)) {}

// A steady clock, so setting the system time can't bend a measured interval.
int64_t WindowRun::Now() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void WindowRun::Run() {
  SdlLibrary sdl;
  SdlPlatform platform(SdlPlatform::WindowOptions("VTR"));
  Watcher watcher(platform, *this);
  const char* driver = SDL_GetCurrentVideoDriver();
  label_ = std::string(driver != nullptr ? driver : "?") + " " + platform.rendererName();
  const char* framebuffer = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (framebuffer != nullptr && std::strcmp(framebuffer, "0") == 0) label_ += " plain-surface";
  // Set before either thread starts, so both can read it without the lock.
  windowId_ = platform.windowId();
  mainClock_ = ThreadClock(pthread_self());

  std::atomic<bool> programDone{false};
  std::thread program([&] {
    try {
      Runtime runtime(watcher);
      HostComforts comforts(runtime);
      // Until this is set, Watcher records an emulated time of 0.
      runtime_ = &runtime;
      RunProgram(runtime, "VTR", program_);
      runtime_ = nullptr;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "figures: %s\n", error.what());
    }
    {
      // Changed under the lock so that a waiter between its test of finished_ and its sleep can't
      // miss the signal.
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
    programDone = true;
    // Comes after the flag is set, so a main loop woken by it finds programDone true and stops.
    platform.Wake();
  });
  // Taken before the script's thread exists, so Cpu() never meets an unset clock.
  programClock_ = ThreadClock(program.native_handle());
  std::thread script([&] {
    scriptClock_ = ThreadClock(pthread_self());
    script_(*this);
    Close();
  });
  while (!programDone) platform.WaitAndPump(250);
  program.join();
  script.join();
}

// The extent is the outermost lit columns over all nine rows: pixels lit from 140 to 169 give
// shipLeft 140 and shipRight 169. A dark line, or a frame that isn't 320 x 200, leaves both at -1.
void WindowRun::Record(const Frame& frame, int64_t emulated) {
  Shown shown;
  shown.wallMicros = Now();
  shown.emulatedMicros = emulated;
  if (frame.width == 320 && frame.height == 200) {
    for (int y = kShipTop; y <= kShipBottom; ++y) {
      const uint32_t* row = &frame.pixels[static_cast<size_t>(y) * 320];
      for (int x = kShipMinX; x <= kShipMaxX; ++x) {
        if (row[x] == 0) continue;
        if (shown.shipLeft < 0 || x < shown.shipLeft) shown.shipLeft = x;
        shown.shipRight = std::max(shown.shipRight, x);
      }
    }
  }
  {
    // The pixels are scanned before locking, so the script is held up only for the append.
    std::lock_guard lock(mutex_);
    shown_.push_back(shown);
  }
  changed_.notify_all();
}

// Pictures also signal changed_, but the predicate sends the wait back to sleep until the time is
// up or the program has finished.
void WindowRun::Sleep(int64_t micros) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::microseconds(micros), [this] { return finished_; });
}

int64_t WindowRun::Press(Key key) {
  const SdlKey sdlKey = SdlKeyFor(key);
  // Read before the push, so a latency measured from it includes the time in SDL's queue.
  const int64_t at = Now();
  PushKeyEvent(SDL_KEYDOWN, sdlKey, windowId_);
  PushKeyEvent(SDL_KEYUP, sdlKey, windowId_);
  return at;
}

void WindowRun::Type(const std::string& text) {
  for (char c : text) {
    SdlKey key{SDL_SCANCODE_UNKNOWN, static_cast<SDL_Keycode>(c)};
    // SDL numbers the scancodes 1 to 9 in a row with 0 after 9, so '3' is SDL_SCANCODE_1 + 2 and
    // '0' needs its own line.
    if (c >= '1' && c <= '9') key.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + c - '1');
    if (c == '0') key.scancode = SDL_SCANCODE_0;
    PushKeyEvent(SDL_KEYDOWN, key, windowId_);
    SDL_Event event{};
    event.text.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    event.text.windowID = windowId_;
    event.text.text[0] = c;
    SDL_PushEvent(&event);
    PushKeyEvent(SDL_KEYUP, key, windowId_);
  }
}

void WindowRun::Close() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

bool WindowRun::finished() {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool WindowRun::WaitForQuiet(int64_t quietMicros, int64_t timeoutMicros) {
  const int64_t end = Now() + timeoutMicros;
  std::unique_lock lock(mutex_);
  while (!finished_ && Now() < end) {
    const int64_t last = shown_.empty() ? 0 : shown_.back().wallMicros;
    const int64_t now = Now();
    if (!shown_.empty() && now - last >= quietMicros) return true;
    // Sleeps just for what is left of the quiet time: with 1,500,000 wanted and the last picture
    // 400,000 ago, 1,100,000. A new picture wakes it and the sum is done again.
    const int64_t wait = shown_.empty() ? 10'000 : last + quietMicros - now;
    changed_.wait_for(lock, std::chrono::microseconds(std::max<int64_t>(wait, 1000)));
  }
  return false;
}

// Calls wanted with mutex_ held, so it must not call methods here that lock, such as LastShown.
std::optional<Shown> WindowRun::WaitForPicture(int64_t since,
                                               const std::function<bool(const Shown&)>& wanted,
                                               int64_t timeoutMicros) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(timeoutMicros);
  std::unique_lock lock(mutex_);
  // Kept across wake-ups, so no picture is examined twice.
  size_t looked = 0;
  for (;;) {
    for (; looked < shown_.size(); ++looked) {
      if (shown_[looked].wallMicros >= since && wanted(shown_[looked])) return shown_[looked];
    }
    if (finished_ || changed_.wait_until(lock, end) == std::cv_status::timeout) break;
  }
  return std::nullopt;
}

std::optional<Shown> WindowRun::LastShown() {
  std::lock_guard lock(mutex_);
  if (shown_.empty()) return std::nullopt;
  return shown_.back();
}

std::vector<Shown> WindowRun::ShownBetween(int64_t from, int64_t to) {
  std::lock_guard lock(mutex_);
  std::vector<Shown> result;
  for (const Shown& s : shown_) {
    if (s.wallMicros >= from && s.wallMicros <= to) result.push_back(s);
  }
  return result;
}

CpuTimes WindowRun::Cpu() {
  CpuTimes times;
  // The script's own CPU is taken out of the process total, so its searching doesn't count as the
  // program's cost.
  times.process = CpuMicros(CLOCK_PROCESS_CPUTIME_ID) - CpuMicros(scriptClock_);
  times.program = CpuMicros(programClock_);
  times.main = CpuMicros(mainClock_);
  return times;
}

// Interpolates between neighbours: for 10, 20, 40, 80 and q 0.5 the position is 1.5, giving 30.
// Expects q from 0 to 1.
double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const size_t low = static_cast<size_t>(at);
  // At q 1.0 low is already the last index, so high is held there.
  const size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

double PeakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The kernel gives this line in kB, so 20480 becomes 20; stod skips the leading blanks and
    // stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

}  // namespace vextron::figures
