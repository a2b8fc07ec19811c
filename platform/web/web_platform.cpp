/*
 * Joins the program to the browser page it runs in. The page pushes keys and text through the C
 * functions at the end, which find the live WebPlatform by a shared pointer; the events queue up
 * until PollEvents hands them on. Pictures go the other way: Present updates an unscaled canvas,
 * Show scales it to the page's output size and passes on the pixels with the rectangles that were
 * written. Sound is pulled: after StartAudio the page asks for samples through RenderAudio. The
 * waits let the browser run and call betweenWaits_ afterwards.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "platform/web/touch_stick.h"
#include "platform/web/web_keys.h"

// The page's side, in library_vextron.js.
extern "C" {
int vextron_page_visible();
int vextron_page_wait_for_input(int millis);
void vextron_page_rest_pads();
int vextron_page_output(int* widthHeight);
// `rects` holds four ints for each rectangle (x, y, width, height) and `rectCount` counts
// rectangles, not ints. `picture` is 0 when Redraw asked.
void vextron_page_present(const void* rgba, int width, int height, int canvasWidth,
                          int canvasHeight, int shiftPixels, const int* rects, int rectCount,
                          int picture);
void vextron_page_audio_start();
void vextron_page_audio_stop();
void vextron_page_audio_resume();
// Fills four doubles: x, y, button 1, button 2. Zero means there is no such pad.
int vextron_page_gamepad(int index, double* axesAndButtons);
int vextron_page_pad_buttons();
// Returns the control mode and fills four doubles: finger down, its x, the x where it touched
// down, Fire held.
int vextron_page_touch_stick(double* downXStartFire);
void vextron_page_paused(int paused);
void vextron_page_replay_speed(int speed);
}

namespace vextron {
namespace {

WebPlatform* instance = nullptr;

// Bits of the page's key flags.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8, kCapsLock = 16, kNumLock = 32,
              kRepeat = 64;

// kMeta and kRepeat have no place in KeyModifiers; OnKey reads them from the flags itself.
KeyModifiers ModifiersFrom(int flags) {
  KeyModifiers mods;
  mods.shift = (flags & kShift) != 0;
  mods.ctrl = (flags & kCtrl) != 0;
  mods.alt = (flags & kAlt) != 0;
  mods.capsLock = (flags & kCapsLock) != 0;
  mods.numLock = (flags & kNumLock) != 0;
  return mods;
}

// 0x00RRGGBB to the canvas's R, G, B, A bytes in memory order.
uint32_t ToRgba(uint32_t pixel) {
  // 0x00112233 becomes 0xFF332211, which lies in little-endian memory as 11 22 33 FF. The full
  // alpha also marks a pixel as converted, which Show relies on.
  return 0xFF000000u | ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

}  // namespace

WebPlatform::WebPlatform() { instance = this; }

WebPlatform::~WebPlatform() {
  // Must run while audioSource_ is still set, or the page would not be told to stop.
  StopAudio();
  instance = nullptr;
}

WebPlatform* WebPlatform::Instance() { return instance; }

// One press can queue two events, the KeyDown and then its Text, in that order. The result says
// whether either meant anything here.
bool WebPlatform::OnKey(const char* code, const char* key, int flags) {
  const KeyModifiers mods = ModifiersFrom(flags);
  // Only the locks outlast the key press: OnText gets no flags and takes these, and a Shift kept
  // here could long have been let go.
  KeyModifiers locks;
  locks.capsLock = mods.capsLock;
  locks.numLock = mods.numLock;
  locks_ = locks;
  InputEvent down;
  down.type = InputEvent::Type::KeyDown;
  down.key = MapDomKey(code, key);
  down.mods = mods;
  down.repeat = (flags & kRepeat) != 0;
  input_.push_back(down);
  const std::string_view text = DomKeyText(key, mods, (flags & kMeta) != 0);
  if (!text.empty()) {
    InputEvent typed;
    typed.type = InputEvent::Type::Text;
    typed.mods = mods;
    typed.text = std::string(text);
    input_.push_back(typed);
  }
  return down.key != Key::Other || !text.empty();
}

void WebPlatform::OnText(const char* text) {
  InputEvent typed;
  typed.type = InputEvent::Type::Text;
  if (locks_) typed.mods = *locks_;
  typed.text = text;
  if (!typed.text.empty()) input_.push_back(typed);
}

// Gives one float a frame, in a buffer that the next call overwrites. The timeline starts with the
// first call after StartAudio, so that call's latency is the one used until the sound is started
// again.
const float* WebPlatform::RenderAudio(int frames, double latencyMicros) {
  if (audioSource_ == nullptr || frames <= 0) return nullptr;
  if (!audioTimeline_) audioTimeline_.emplace(kAudioSampleRate, latencyMicros);
  audioBuffer_.assign(static_cast<size_t>(frames), 0.0f);
  audioSource_->Render(audioBuffer_.data(), frames,
                       audioTimeline_->Next(MonotonicMicros(), frames));
  return audioBuffer_.data();
}

void WebPlatform::ForgetInput() {
  input_.clear();
  padButtons_ = vextron_page_pad_buttons();  // buttons held across the hand-over stay held
}

int64_t WebPlatform::MonotonicMicros() {
  return static_cast<int64_t>(emscripten_get_now() * 1000.0);
}

void WebPlatform::WaitUntil(int64_t micros) {
  const int64_t left = micros - MonotonicMicros();
  // The wait is rounded up to whole milliseconds so that it does not end early: 1500 microseconds
  // left sleep 2 ms. A time already past returns without giving way to the browser.
  if (left <= 0) return;
  // The browser runs its events, the audio callback and the drawing meanwhile.
  emscripten_sleep(static_cast<unsigned>((left + 999) / 1000));
  RunBetweenWaits();
}

void WebPlatform::RunBetweenWaits() {
  // While RunAside's body runs, its own waits must not call this, since the hook belongs to the
  // program set aside.
  if (betweenWaits_ && !aside_) betweenWaits_();
}

// Runs `body` with the screen, sound and input to itself, then puts back what was there. A call
// from within `body` does nothing, as there is one level of saved state.
void WebPlatform::RunAside(const std::function<void()>& body) {
  if (aside_) return;
  aside_ = true;
  // What the program running now showed and played.
  const std::vector<uint32_t> canvas = canvas_;
  const CanvasSize canvasSize = canvasSize_;
  const std::optional<CanvasPlace> canvasHolds = canvasHolds_;
  // Saved before StopAudio, which clears audioSource_.
  AudioSource* const source = audioSource_;
  StopAudio();
  ForgetInput();
  body();
  StopAudio();
  ForgetInput();
  aside_ = false;
  canvas_ = canvas;
  canvasSize_ = canvasSize;
  canvasHolds_ = canvasHolds;
  // The picture as it was, drawn whole again.
  if (!canvas_.empty() && canvasHolds_) Show(true, true);
  // Starts a new timeline, so the time spent aside is not counted as sound to catch up on.
  if (source != nullptr) StartAudio(source);
}

// True when input is queued, the page reports a wake or a pad differs from its state at the start;
// false once the time is up. Queued input wins even over a time already past.
bool WebPlatform::WaitForInputUntil(int64_t micros) {
  const PadState pads = ReadPads();
  // A long wait with no pad looks at none: the browser's polling of the pads
  // may rest until the next look.
  if (!pads.connected && micros - MonotonicMicros() >= kPadRestMicros) vextron_page_rest_pads();
  for (;;) {
    if (!input_.empty()) return true;
    const int64_t left = micros - MonotonicMicros();
    if (left <= 0) return false;
    // Pads wake nobody, so with one connected the wait is cut into pieces of at most
    // kPadLookMicros, with a comparison after each. Without one it sleeps through all that is
    // left.
    const int64_t piece = pads.connected ? std::min(left, kPadLookMicros) : left;
    const bool woken = vextron_page_wait_for_input(static_cast<int>((piece + 999) / 1000)) != 0;
    RunBetweenWaits();
    if (woken) return true;
    if (pads.connected && ReadPads() != pads) return true;
  }
}

// Returns after kPausedLookMicros at the latest, so callers must not take the return as proof of
// input.
void WebPlatform::WaitForInput() { WaitForInputUntil(MonotonicMicros() + kPausedLookMicros); }

WebPlatform::PadState WebPlatform::ReadPads() {
  PadState state;
  for (int pad = 0; pad < 2; ++pad) {
    // Four values a pad: pad 0 fills 0 to 3, pad 1 fills 4 to 7.
    if (vextron_page_gamepad(pad, &state.values[4 * pad]) != 0) state.connected = true;
  }
  state.buttons = vextron_page_pad_buttons();
  return state;
}

LocalTime WebPlatform::LocalClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

void WebPlatform::PollEvents(std::vector<InputEvent>& out) {
  out.insert(out.end(), input_.begin(), input_.end());
  input_.clear();
  // The Gamepad API has no button events: its states are compared instead.
  const int buttons = vextron_page_pad_buttons();
  for (int bit = 0; bit <= static_cast<int>(PadButton::Right); ++bit) {
    // The XOR leaves the bits that changed: from 0001 to 0101 only bit 2 is set, and it is
    // reported as pressed.
    if (((buttons ^ padButtons_) & (1 << bit)) == 0) continue;
    InputEvent event;
    event.type = InputEvent::Type::PadButton;
    event.button = static_cast<PadButton>(bit);
    event.pressed = (buttons & (1 << bit)) != 0;
    out.push_back(event);
  }
  padButtons_ = buttons;
}

KeyModifiers WebPlatform::InitialLockState() { return locks_.value_or(KeyModifiers{}); }

void WebPlatform::Present(const Frame& frame) {
  // Widened on the right as far as the shift needs, as the window's.
  const CanvasSize canvas = CanvasFor(frame);
  // Must be worked out before canvasSize_ and canvasHolds_ are overwritten below. Only a canvas of
  // the same size still holds the last picture in the right places, so that updating its changes
  // is enough.
  const bool sameCanvas =
      canvasHolds_ && canvas.width == canvasSize_.width && canvas.height == canvasSize_.height;
  const std::optional<CanvasPlace> held = std::exchange(canvasHolds_, PlaceOf(frame));
  canvasSize_ = canvas;
  canvas_.resize(static_cast<size_t>(canvas.width) * canvas.height);
  if (sameCanvas) {
    UpdateCanvas(frame, canvas, canvas_.data(), changes_, held == canvasHolds_);
    if (changes_.Rows().empty()) return;
  } else {
    ComposeCanvas(frame, canvas, canvas_.data(), canvas.width);
  }
  Show(!sameCanvas, true);
}

// canvasHolds_ must be set, as it is read without a test: Present sets it first, and Redraw and
// RunAside check it.
void WebPlatform::Show(bool whole, bool picture) {
  // Changes not shown are not known to the scaler: the next picture is drawn whole.
  int output[2] = {};
  stale_ = stale_ || whole;
  if (vextron_page_output(output) == 0) return;
  const DisplayLayout layout =
      FitCanvas(output[0], output[1], canvasSize_, canvasHolds_->frameWidth);
  const DisplayRect& dest = layout.dest;
  if (dest.w <= 0 || dest.h <= 0) return;
  whole = std::exchange(stale_, false);
  // The size and the prescale decide what shown_ holds. When either changes, its old pixels fit no
  // longer and everything is scaled again.
  const bool moved =
      !shownLayout_ || shownLayout_->dest.w != dest.w || shownLayout_->dest.h != dest.h ||
      shownLayout_->prescaleX != layout.prescaleX || shownLayout_->prescaleY != layout.prescaleY;
  // A redraw draws only what a new place needs.
  if (!picture && !whole && !moved) return;
  shownLayout_ = layout;
  shown_.resize(static_cast<size_t>(dest.w) * dest.h);
  scaler_.Prepare(canvasSize_, layout);
  if (whole || moved) scaler_.Invalidate();
  const std::vector<DisplayRect>& written =
      whole || moved ? scaler_.Scale(canvas_.data(), shown_.data(), dest.w)
                     : scaler_.Scale(canvas_.data(), changes_, shown_.data(), dest.w);
  if (written.empty()) return;
  rects_.clear();
  for (const DisplayRect& rect : written) {
    // Rectangles may take in pixels sent before, already in the page's bytes.
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      uint32_t* row = shown_.data() + static_cast<size_t>(y) * dest.w;
      for (int x = rect.x; x < rect.x + rect.w; ++x) {
        // A zero top byte means freshly scaled 0x00RRGGBB. Converting a pixel twice would swap red
        // and blue back: 0xFF332211 would become 0xFF112233. Overlapping rectangles are covered by
        // the same test.
        if ((row[x] >> 24) == 0) row[x] = ToRgba(row[x]);
      }
    }
    rects_.insert(rects_.end(), {rect.x, rect.y, rect.w, rect.h});
  }
  vextron_page_present(shown_.data(), dest.w, dest.h, canvasSize_.width, canvasSize_.height,
                       canvasHolds_->shiftPixels, rects_.data(),
                       static_cast<int>(rects_.size() / 4), picture ? 1 : 0);
}

void WebPlatform::Redraw() {
  if (canvasHolds_) Show(false, false);
}

// Gives the unscaled canvas as address, width and height. The address fits an int because pointers
// are 32 bits wide in wasm32; it holds until the next call resizes or refills composed_.
const int* WebPlatform::Composed() {
  composed_.resize(canvas_.size());
  std::transform(canvas_.begin(), canvas_.end(), composed_.begin(), ToRgba);
  composedInfo_[0] = static_cast<int>(reinterpret_cast<uintptr_t>(composed_.data()));
  composedInfo_[1] = canvasSize_.width;
  composedInfo_[2] = canvasSize_.height;
  return composedInfo_;
}

// Scales the whole canvas with a scaler of its own into a buffer of its own, so neither scaler_
// nor shown_ is disturbed and nothing depends on earlier partial updates. Null until a picture has
// been shown.
const uint32_t* WebPlatform::ScaledWhole() {
  if (!shownLayout_) return nullptr;
  CanvasScaler fresh;
  fresh.Prepare(canvasSize_, *shownLayout_);
  whole_.assign(shown_.size(), 0);
  fresh.Scale(canvas_.data(), whole_.data(), shownLayout_->dest.w);
  for (uint32_t& pixel : whole_) pixel = ToRgba(pixel);
  return whole_.data();
}

bool WebPlatform::DisplayVisible() { return vextron_page_visible() != 0; }

void WebPlatform::ShowPaused(bool paused) { vextron_page_paused(paused ? 1 : 0); }

void WebPlatform::ShowReplaySpeed(int speed) { vextron_page_replay_speed(speed); }

bool WebPlatform::StartAudio(AudioSource* source) {
  // Set before the page starts, so that a request for samples finds the source.
  audioSource_ = source;
  audioTimeline_.reset();
  vextron_page_audio_start();
  return true;
}

void WebPlatform::SoundQueued() {
  if (audioSource_ != nullptr) vextron_page_audio_resume();
}

bool WebPlatform::AudioSilent() const { return audioSource_ == nullptr || audioSource_->Silent(); }

void WebPlatform::StopAudio() {
  // Makes a second stop harmless: the destructor and RunAside call this whether or not sound is
  // playing.
  if (audioSource_ == nullptr) return;
  audioSource_ = nullptr;
  vextron_page_audio_stop();
}

JoystickSample WebPlatform::SampleJoystick(int index) {
  double values[4] = {};
  JoystickSample sample;
  if (vextron_page_gamepad(index, values) == 0) {
    // No pad: a touch screen's finger is joystick A in the joystick modes.
    if (index != 0) return sample;
    // Reuses the array with another meaning: these are the finger's values, not axes and buttons.
    // A mode that is neither Momentum nor Direct gives a sample with no joystick present.
    const int mode = vextron_page_touch_stick(values);
    TouchFinger finger;
    finger.down = values[0] != 0.0;
    finger.x = values[1];
    finger.startX = values[2];
    finger.fire = values[3] != 0.0;
    return TouchStickSample(mode, finger);
  }
  sample.present = true;
  // A NaN or infinite axis counts as centred, so it cannot spread into the joystick's arithmetic.
  sample.x = std::isfinite(values[0]) ? values[0] : 0.0;
  sample.y = std::isfinite(values[1]) ? values[1] : 0.0;
  sample.button1 = values[2] != 0.0;
  sample.button2 = values[3] != 0.0;
  return sample;
}

void WebPlatform::ReplaceProcess(const std::string& /*path*/) {
  // The page has no processes: the host runs the next program itself.
}

}  // namespace vextron

// --- the page's calls into the platform
using vextron::WebPlatform;

extern "C" {

// The page may call at any time, even with no platform alive; each of these functions then does
// nothing and returns a neutral value, here 0 for a key not used.
EMSCRIPTEN_KEEPALIVE int vextron_key(const char* code, const char* key, int flags) {
  WebPlatform* platform = WebPlatform::Instance();
  return platform != nullptr && platform->OnKey(code, key, flags) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vextron_text(const char* text) {
  if (WebPlatform* platform = WebPlatform::Instance()) platform->OnText(text);
}

EMSCRIPTEN_KEEPALIVE const float* vextron_render_audio(int frames, double latencyMicros) {
  WebPlatform* platform = WebPlatform::Instance();
  return platform != nullptr ? platform->RenderAudio(frames, latencyMicros) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int vextron_audio_silent() {
  const WebPlatform* platform = WebPlatform::Instance();
  // No platform counts as silent, the same answer AudioSilent gives when there is no source.
  return platform == nullptr || platform->AudioSilent() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void vextron_redraw() {
  if (WebPlatform* platform = WebPlatform::Instance()) platform->Redraw();
}

EMSCRIPTEN_KEEPALIVE const int* vextron_composed() {
  WebPlatform* platform = WebPlatform::Instance();
  return platform != nullptr ? platform->Composed() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const uint32_t* vextron_scaled_whole() {
  WebPlatform* platform = WebPlatform::Instance();
  return platform != nullptr ? platform->ScaledWhole() : nullptr;
}

}  // extern "C"
