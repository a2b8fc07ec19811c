/*
 * Carries input, pictures and wanted state between the main thread, which handles SDL's events,
 * and the program's thread. The main thread waits, turns SDL events into entries of a locked input
 * queue, then applies the wanted pause and speed and redraws. The program's thread sleeps on that
 * queue's signal and empties it in one go. Its pictures go through a mailbox to the main thread
 * or, where the display can show from any thread, straight to the window under displayMutex_.
 * Small wanted values travel the other way as atomics, each followed by a wake.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <thread>

#include "platform/sdl/key_mapping.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_joysticks.h"
#include "platform/sdl/steady_time.h"
#include "platform/sdl/termination.h"
#include "platform/sdl/x11_wait.h"
#include "services/os/os.h"

namespace vextron {
namespace {

// With joysticks open their state comes only from pumping, so a wait on our
// own signal is cut into pieces this long.
constexpr int kJoystickPumpMillis = 4;

// SDL's pump also notices joysticks plugged in and focus changes it held
// back, so it runs this often even while only our own wake-ups come.
constexpr std::chrono::milliseconds kLongestWithoutPump{100};

// An announced event that has not reached the queue after this long never
// will (SDL drops a few kinds, such as superseded window sizes).
constexpr std::chrono::seconds kLongestWaitForAnnounced{2};
// How late a termination signal may be seen during a long wait, where no
// watcher could be had.
constexpr std::chrono::milliseconds kSignalLookMillis{10};

// A new sound level shows in the title this long.
constexpr std::chrono::milliseconds kVolumeNoticeTime{2000};

// Buttons the program has no name for, such as the guide button or the stick presses, give
// nullopt, and HandlePadButton drops them.
std::optional<PadButton> PadButtonFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
  }
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options)
    : title_(options.title),
      shownTitle_(options.title),
      host_(options.host),
      display_(
          std::make_unique<SdlDisplay>(options.title.c_str(), options.hiddenWindow, options.host)),
      x11Wait_(X11Wait::ForWindow(display_->window())),
      joysticks_(std::make_unique<SdlJoysticks>()),
      audio_(std::make_unique<SdlAudio>()),
      wakeEventType_(SDL_RegisterEvents(1)),
      // SDL's own wait on the windowless drivers wakes every millisecond to poll.
      blockingWait_(!IsWindowlessDriver(SDL_GetCurrentVideoDriver())),
      presentsDirectly_(display_->ShowsFromAnyThread()),
      volume_(options.host.volume, options.host.muted),
      onVolumeChanged_(options.onVolumeChanged),
      pauseOnFocusLoss_(options.host.pauseOnFocusLoss) {
  // One of three waits serves for the whole life of the object: the X11 wait, the signal wait, or
  // SDL's own blocking wait. The first two sleep outside SDL, so they need a watch to hear of
  // events pushed from other threads.
  if (x11Wait_) {
    SDL_AddEventWatch(&SdlPlatform::OnEventPushed, this);
  } else if (!blockingWait_) {
    SDL_AddEventWatch(&SdlPlatform::OnEventQueued, this);
    // What the window queued before the watch counts as announced.
    announced_ =
        std::max(0, SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT));
  }
  SDL_StartTextInput();
  // The pump brings SDL's modifier state up to date before it is read, so InitialLockState has
  // lock keys to report before the first key press.
  SDL_PumpEvents();
  modState_ = static_cast<uint16_t>(SDL_GetModState());
  ApplyVolume(false);
}

// The watch holds a bare pointer to this object, so it has to go before the members it uses. SDL
// finds it by function and pointer together, hence the same pair as in the constructor.
SdlPlatform::~SdlPlatform() {
  if (x11Wait_) {
    SDL_DelEventWatch(&SdlPlatform::OnEventPushed, this);
  } else if (!blockingWait_) {
    SDL_DelEventWatch(&SdlPlatform::OnEventQueued, this);
  }
  audio_->Stop();
  SDL_StopTextInput();
}

// --- main thread

void SdlPlatform::WaitAndPump(int timeoutMillis) {
  // Shortened where a volume notice is showing, so that the notice leaves the title on time even
  // when no event comes.
  timeoutMillis = NoticeTimeout(timeoutMillis);
  SDL_Event event;
  if (x11Wait_) {
    if (SDL_NumJoysticks() > 0) timeoutMillis = std::min(timeoutMillis, kJoystickPumpMillis);
    const bool connection = x11Wait_->Wait(timeoutMillis);
    // One pump, and none for a wake of our own alone (a picture handed
    // over) unless the last is a while ago: each pump reads the connection
    // and looks for new joysticks.
    const auto now = std::chrono::steady_clock::now();
    if (connection || SDL_NumJoysticks() > 0 || now - lastPump_ >= kLongestWithoutPump) {
      SDL_PumpEvents();
      lastPump_ = now;
    }
    // SDL_PeepEvents takes what is queued without pumping; SDL_PollEvent here would pump again and
    // undo the saving above.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      HandleEvent(event);
    }
  } else if (blockingWait_) {
    if (SDL_WaitEventTimeout(&event, timeoutMillis) != 0) {
      HandleEvent(event);
      while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    }
  } else {
    WaitForSignal(timeoutMillis);
  }
  // The wanted states are followed after every wait, whatever ended it, since a wake does not say
  // what changed. They come before the drawing because a new pause state asks for a redraw, which
  // DrawIfNeeded then does in the same round.
  FollowPauseState();
  FollowReplaySpeed();
  if (noticeUntil_ && std::chrono::steady_clock::now() >= *noticeUntil_) {
    noticeUntil_.reset();
    UpdateTitle();
  }
  DrawIfNeeded();
}

int SdlPlatform::NoticeTimeout(int cap) const {
  if (!noticeUntil_) return cap;
  // Rounded up, so that the wait does not end just short of the deadline and spin: 0.4 ms left
  // gives 1, not 0. A deadline already past gives a negative count, which the clamp turns into 0;
  // with 1500 ms left and a cap of 1000 the result is 1000.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*noticeUntil_ -
                                                                 std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<int64_t>(left.count(), 0, cap));
}

// Compares two counts: announced_, raised by OnEventQueued, and taken_, raised for each event
// polled here. With 5 announced and 4 taken, one event is still on its way into the queue, so the
// wait is at most 1 ms before the next poll. If nothing arrives for longer than
// kLongestWaitForAnnounced, taken_ is set to 5 and the long waits resume.
void SdlPlatform::WaitForSignal(int timeoutMillis) {
  if (SDL_NumJoysticks() > 0) timeoutMillis = std::min(timeoutMillis, kJoystickPumpMillis);
  {
    std::unique_lock lock(signalMutex_);
    const uint64_t announcedBefore = announced_;
    if (announcedBefore > taken_) {
      // SDL announces an event just before it enters the queue, and the
      // sending thread can be held up in between: look again shortly.
      const auto now = std::chrono::steady_clock::now();
      if (!overdueSince_) {
        overdueSince_ = now;
      } else if (now - *overdueSince_ > kLongestWaitForAnnounced) {
        taken_ = announcedBefore;  // dropped by SDL after it was announced
      }
      timeoutMillis = std::min(timeoutMillis, 1);
    } else {
      overdueSince_.reset();
    }
    if (timeoutMillis > 0) {
      // The count is compared with the one read under this same lock, so an event announced since
      // then ends the wait, and a spurious wake-up does not.
      signal_.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                       [&] { return announced_ > announcedBefore; });
    }
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    HandleEvent(event);
    ++taken_;
    overdueSince_.reset();  // the queue moves: give what is missing its full time
  }
  std::lock_guard lock(signalMutex_);
  // Events SDL queued without announcing them do not count.
  taken_ = std::min(taken_, announced_);
}

int SdlPlatform::OnEventQueued(void* self, SDL_Event* event) {
  // Every poll queues a sentinel of its own, which the poll never returns.
  if (event->type == SDL_POLLSENTINEL) return 0;
  auto* platform = static_cast<SdlPlatform*>(self);
  {
    // Counted under the lock, so the announcement cannot fall between the waiter's look at the
    // count and its going to sleep.
    std::lock_guard lock(platform->signalMutex_);
    ++platform->announced_;
  }
  platform->signal_.notify_one();
  return 0;
}

int SdlPlatform::OnEventPushed(void* self, SDL_Event* /*event*/) {
  // SDL's own wait would wake for an event pushed from another thread; ours
  // is told so. The main thread's pump needs no wake.
  auto* platform = static_cast<SdlPlatform*>(self);
  if (std::this_thread::get_id() != platform->mainThread_) platform->x11Wait_->Wake();
  return 0;
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  // A pad button becomes an input event of its own first; the same event is then still offered to
  // the joysticks, whose state is sampled separately.
  if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
    HandlePadButton(event);
  }
  if (joysticks_->HandleEvent(event)) {
    NoteJoystickMoved();
    return;
  }
  switch (event.type) {
    case SDL_QUIT: QueueQuit(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    case SDL_KEYDOWN: HandleKeyDown(event); break;
    case SDL_KEYUP:
      modState_ = event.key.keysym.mod;
      swallowText_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN: {
      InputEvent click;
      click.type = InputEvent::Type::Click;
      QueueInput(click);
      break;
    }
    case SDL_TEXTINPUT: {
      // The text of a key arrives as an event after its key press, so the volume keys set this
      // flag to keep theirs from the program. It covers one text event at most, and any later key
      // press or release clears it, so a key that produced no text cannot swallow the next one's.
      if (swallowText_) {
        swallowText_ = false;
        break;
      }
      InputEvent text;
      text.type = InputEvent::Type::Text;
      text.mods = MapModifiers(static_cast<Uint16>(SDL_GetModState()));
      text.text = event.text.text;
      QueueInput(text);
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: needsRedraw_ = true; break;
    default: break;
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: QueueQuit(); break;
    // While the window is out of sight DrawIfNeeded returns early and keeps its flags, so the
    // picture that is due is drawn once the window shows again.
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: visible_ = false; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED:
      visible_ = true;
      needsRedraw_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Show may be running on the program's thread and reads the pixel size that NoteResized
      // writes.
      std::lock_guard lock(displayMutex_);
      display_->NoteResized(event.window.data1, event.window.data2);
      needsRedraw_ = true;
      break;
    }
    // Modifiers and locks may have changed while another window had the keyboard, and no key event
    // told of it here.
    case SDL_WINDOWEVENT_FOCUS_GAINED: modState_ = static_cast<uint16_t>(SDL_GetModState()); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (pauseOnFocusLoss_) {
        InputEvent lost;
        lost.type = InputEvent::Type::FocusLost;
        QueueInput(lost);
      }
      break;
    default: break;
  }
}

void SdlPlatform::HandlePadButton(const SDL_Event& event) {
  const std::optional<PadButton> button = PadButtonFor(event.cbutton.button);
  if (!button) return;
  InputEvent pad;
  pad.type = InputEvent::Type::PadButton;
  pad.button = *button;
  pad.pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
  QueueInput(pad);
}

// Keys meant for the window are used up here and do not reach the program. Held down, the volume
// keys go on stepping, while full screen, screenshot and mute act on the first press alone, or
// they would flip back and forth with the key repeat.
void SdlPlatform::HandleKeyDown(const SDL_Event& event) {
  const SDL_Keysym& keysym = event.key.keysym;
  modState_ = keysym.mod;
  swallowText_ = false;
  const bool first = event.key.repeat == 0;
  switch (WindowKeyFor(keysym.sym, keysym.mod)) {
    case WindowKey::ToggleFullscreen:
      if (first) display_->ToggleFullscreen();
      return;
    case WindowKey::Screenshot:
      if (first) SavePicture();
      return;
    case WindowKey::Louder:
      volume_.Louder();
      ApplyVolume(true);
      swallowText_ = true;
      return;
    case WindowKey::Softer:
      volume_.Softer();
      ApplyVolume(true);
      swallowText_ = true;
      return;
    case WindowKey::ToggleMute:
      if (first) {
        volume_.ToggleMute();
        ApplyVolume(true);
      }
      swallowText_ = true;
      return;
    case WindowKey::None: break;
  }
  InputEvent key;
  key.type = InputEvent::Type::KeyDown;
  key.key = MapKey(keysym.scancode, keysym.sym);
  key.mods = MapModifiers(keysym.mod);
  key.repeat = event.key.repeat != 0;
  QueueInput(key);
}

void SdlPlatform::DrawIfNeeded() {
  // Here Present has already drawn each new picture, so only a redraw is left to do. The lock
  // spans taking the picture and showing it, which keeps the program's own Show out. With no
  // picture yet, needsRedraw_ stays set for a later round.
  if (presentsDirectly_) {
    if (!needsRedraw_ || !visible_) return;
    std::lock_guard lock(displayMutex_);
    TakeLatest();
    if (shown_.pixels.empty()) return;
    display_->Show(shown_, true);
    needsRedraw_ = false;
    return;
  }
  // Taken even while the window is hidden, so SavePicture has the newest picture and the mailbox
  // does not hold on to an old one.
  if (mailbox_.Take(shown_)) {
    // After a picture that was never drawn, which rows changed is not known.
    if (frameArrived_) shown_.changedRows.clear();
    frameArrived_ = true;
  }
  if (!(frameArrived_ || needsRedraw_) || !visible_ || shown_.pixels.empty()) return;
  display_->Show(shown_, needsRedraw_);
  frameArrived_ = false;
  needsRedraw_ = false;
}

void SdlPlatform::SetVolume(int level, bool muted) {
  volume_.SetLevel(level);
  volume_.SetMuted(muted);
  ApplyVolume(false);
}

// The gain is set in either case, but the title notice and the callback are for key presses alone:
// a caller of SetVolume knows the level already and is not told of it again.
void SdlPlatform::ApplyVolume(bool byKey) {
  audio_->SetGain(volume_.Gain());
  if (!byKey) return;
  noticeUntil_ = std::chrono::steady_clock::now() + kVolumeNoticeTime;
  UpdateTitle();
  if (onVolumeChanged_) onVolumeChanged_(volume_.level(), volume_.muted());
}

// Builds the whole title anew from the current state: speed 4 while paused gives the title, then "
// x4", then the pause note. The volume shows until its notice runs out, or for as long as the
// sound is muted. An unchanged title is not sent to the window again.
void SdlPlatform::UpdateTitle() {
  std::string title = title_;
  if (speedShown_ > 0) title += " x" + std::to_string(speedShown_);
  if (pauseShown_) title += " - paused (a key or a click goes on)";
  if (noticeUntil_ || volume_.muted()) title += " - " + volume_.Describe();
  if (title == shownTitle_) return;
  shownTitle_ = title;
  SDL_SetWindowTitle(display_->window(), title.c_str());
}

void SdlPlatform::FollowPauseState() {
  const bool wanted = pauseWanted_.load();
  if (wanted == pauseShown_) return;
  pauseShown_ = wanted;
  {
    std::lock_guard lock(displayMutex_);
    // The mark appears only with the next Show, so a redraw is asked for below; the lock is there
    // because the program's thread may be inside Show.
    display_->SetPauseMark(wanted);
  }
  needsRedraw_ = true;
  UpdateTitle();
}

std::string SdlPlatform::windowTitle() const { return shownTitle_; }

void SdlPlatform::TakeLatest() {
  // Drawn on the other thread already, from rows counted against another
  // picture: what changed since the canvas was drawn is not known here.
  if (mailbox_.Take(shown_)) shown_.changedRows.clear();
}

// Gives the file's name, or an empty string when there is no picture yet or saving failed. Where
// the program draws directly, its newest picture lies in the mailbox and has to be fetched first.
std::string SdlPlatform::SavePicture() {
  if (presentsDirectly_) {
    std::lock_guard lock(displayMutex_);
    TakeLatest();
  }
  if (shown_.pixels.empty()) return {};
  std::string name = SaveScreenshot(shown_, title_);
  if (name.empty()) {
    std::fprintf(stderr, "%s: could not save the picture\n", title_.c_str());
  } else {
    std::fprintf(stderr, "%s: picture saved as %s\n", title_.c_str(), name.c_str());
  }
  return name;
}

bool SdlPlatform::vsync() const { return display_->vsync(); }

std::string SdlPlatform::rendererName() const { return display_->rendererName(); }

uint32_t SdlPlatform::windowId() const { return display_->windowId(); }

WindowSettings SdlPlatform::CurrentOptions() const {
  // Starting from the settings passed in carries along those that do not change here. The size is
  // the one out of full screen, and the scale is zeroed because the explicit size replaces it.
  WindowSettings current = host_;
  current.windowWidth = display_->windowedWidth();
  current.windowHeight = display_->windowedHeight();
  current.windowScale = 0;
  current.fullscreen = display_->Fullscreen();
  current.volume = volume_.level();
  current.muted = volume_.muted();
  current.pauseOnFocusLoss = pauseOnFocusLoss_;
  return current;
}

// --- any thread

void SdlPlatform::Wake() {
  if (x11Wait_) return x11Wait_->Wake();
  // The event carries nothing, and HandleEvent has no case for its type. It only ends the wait,
  // after which WaitAndPump looks at the mailbox and the wanted states.
  SDL_Event event{};
  event.type = wakeEventType_;
  SDL_PushEvent(&event);
}

bool SdlPlatform::QuitRequested() {
  std::lock_guard lock(inputMutex_);
  return quitRequested_;
}

void SdlPlatform::QueueInput(const InputEvent& event) {
  {
    std::lock_guard lock(inputMutex_);
    input_.push_back(event);
  }
  inputSignal_.notify_all();
}

void SdlPlatform::NoteJoystickMoved() {
  {
    std::lock_guard lock(inputMutex_);
    // A count rather than queued events: however many moves come in, the waiter only needs to see
    // that the number changed.
    ++joystickMoves_;
  }
  inputSignal_.notify_all();
}

void SdlPlatform::QueueQuit() {
  {
    std::lock_guard lock(inputMutex_);
    // The request stays set for good, so a second close or a termination signal seen again adds no
    // second Quit. From then on every wait of the program's thread returns at once.
    if (quitRequested_) return;
    quitRequested_ = true;
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    input_.push_back(quit);
  }
  inputSignal_.notify_all();
}

// --- the program's thread

int64_t SdlPlatform::MonotonicMicros() { return SteadyMicros(); }

void SdlPlatform::WaitUntil(int64_t micros) {
  // A closed window or a termination signal ends the wait early: the pacer
  // then delivers the Quit.
  WaitForInputOr(micros, false, false);
}

void SdlPlatform::WaitForInput() {
  WaitForInputOr(std::numeric_limits<int64_t>::max(), true, false);
}

bool SdlPlatform::WaitForInputUntil(int64_t micros) { return WaitForInputOr(micros, true, true); }

// Returns true when something asked for arrived or a quit is pending, false when the time is up.
// The events that end the wait stay in the queue for PollEvents.
bool SdlPlatform::WaitForInputOr(int64_t micros, bool events, bool joystick) {
  using Clock = std::chrono::steady_clock;
  // The largest value stands for no deadline and is mapped by hand, since converting that many
  // microseconds to a clock that counts nanoseconds would overflow.
  const Clock::time_point until = micros == std::numeric_limits<int64_t>::max()
                                      ? Clock::time_point::max()
                                      : Clock::time_point{std::chrono::microseconds(micros)};
  for (;;) {
    // The watcher ends a wait itself; without one, waits look in slices.
    if (!termination_.watching() && TerminationRequested()) QueueQuit();
    std::unique_lock lock(inputMutex_);
    const uint64_t moves = joystickMoves_;
    // Without a watcher, a deadline 25 ms away is waited for in slices of about 10, 10 and 5 ms,
    // with a look for the signal before each. The last slice equals the deadline, which is how the
    // loop knows that time is up.
    const Clock::time_point slice =
        termination_.watching() ? until : std::min(until, Clock::now() + kSignalLookMillis);
    if (inputSignal_.wait_until(lock, slice, [&] {
          return quitRequested_ || (events && !input_.empty()) ||
                 (joystick && joystickMoves_ != moves);
        })) {
      return true;
    }
    if (slice == until) return false;
  }
}

LocalTime SdlPlatform::LocalClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

void SdlPlatform::PollEvents(std::vector<InputEvent>& out) {
  if (!termination_.watching() && TerminationRequested()) QueueQuit();
  // Copying and clearing under one lock means no event is lost or handed out twice. Events are
  // added behind what the caller already has in the list.
  std::lock_guard lock(inputMutex_);
  out.insert(out.end(), input_.begin(), input_.end());
  input_.clear();
}

KeyModifiers SdlPlatform::InitialLockState() {
  const KeyModifiers mods = MapModifiers(modState_.load());
  KeyModifiers locks;
  // Only the locks are passed on; a Shift or Ctrl held at the start is left out.
  locks.capsLock = mods.capsLock;
  locks.numLock = mods.numLock;
  return locks;
}

void SdlPlatform::ShowPaused(bool paused) {
  // Stored before the wake, so the round it starts already finds the new value.
  pauseWanted_ = paused;
  Wake();
}

void SdlPlatform::ShowReplaySpeed(int speed) {
  speedWanted_ = speed;
  Wake();
}

void SdlPlatform::FollowReplaySpeed() {
  if (speedWanted_.load() == speedShown_) return;
  speedShown_ = speedWanted_.load();
  UpdateTitle();
}

void SdlPlatform::Present(const Frame& frame) {
  if (!presentsDirectly_) {
    if (mailbox_.Put(frame)) Wake();
    return;
  }
  // Held over both the mailbox and the drawing, so a redraw, resize or pause mark from the main
  // thread waits until this picture is done.
  std::lock_guard lock(displayMutex_);
  mailbox_.Put(frame);  // for the main thread's redraws and screenshots
  if (visible_.load(std::memory_order_relaxed)) {
    display_->Show(frame, false);
  } else {
    display_->NoteFrameSkipped();
  }
}

bool SdlPlatform::StartAudio(AudioSource* source) { return audio_->Start(source); }

void SdlPlatform::StopAudio() { audio_->Stop(); }

void SdlPlatform::SoundQueued() { audio_->Resume(); }

bool SdlPlatform::AudioResting() { return audio_->resting(); }

int SdlPlatform::AudioSampleRate() const { return SdlAudio::kSampleRate; }

JoystickSample SdlPlatform::SampleJoystick(int index) { return joysticks_->Sample(index); }

std::string SdlPlatform::ProgramDirectory() { return os::ProgramFolder(); }

void SdlPlatform::ReplaceProcess(const std::string& path) { ExecProgram(path); }

void ExecProgram(const std::string& path, const std::vector<std::string>& arguments) {
  // A successful replacement does not return, so coming back means failure, with the reason left
  // in errno for the caller's message.
  errno = os::ReplaceProcess(path, arguments);
}

}  // namespace vextron
