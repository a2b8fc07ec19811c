/*
 * Plays a scripted session against a clock that moves in WaitUntil alone. The scripting calls all
 * end in EventAt, which keeps one queue in time order; the waits look at its front to decide how
 * far to move, and PollEvents takes out what has come due. Each move of the clock first renders
 * the audio for the span it passes, so the samples collected match the time spent. No real time
 * passes and no thread runs, so a wait costs just the rendering.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

namespace vextron {

namespace {

// The SDL window's figures.
constexpr int64_t kWindowGranularityMicros = 16'000;
constexpr int64_t kWindowAudioLeadMicros = 4'000;
constexpr int64_t kWindowIdleLeadMicros = 100'000;

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessPacing pacing) : pacing_(pacing) {
  if (pacing_ == HeadlessPacing::Hidden) audioAvailable_ = false;
}

int64_t HeadlessPlatform::PacingGranularityMicros() const {
  return pacing_ == HeadlessPacing::Window ? kWindowGranularityMicros : 0;
}

int64_t HeadlessPlatform::AudioLeadMicros() const {
  return pacing_ == HeadlessPacing::Window ? kWindowAudioLeadMicros : 0;
}

int64_t HeadlessPlatform::IdleLeadMicros() const {
  return pacing_ == HeadlessPacing::Window ? kWindowIdleLeadMicros : 0;
}

void HeadlessPlatform::KeyAt(int64_t atMicros, Key key, KeyModifiers mods, bool repeat) {
  InputEvent event;
  event.type = InputEvent::Type::KeyDown;
  event.key = key;
  event.mods = mods;
  event.repeat = repeat;
  EventAt(atMicros, event);
}

void HeadlessPlatform::TypeAt(int64_t atMicros, std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      KeyAt(atMicros, Key::Enter);
    } else if (c == '\b') {
      KeyAt(atMicros, Key::Backspace);
    } else if (c == '\x1b') {
      KeyAt(atMicros, Key::Escape);
    } else {
      // A physical key goes down first, then its character arrives.
      KeyAt(atMicros, c == ' ' ? Key::Space : Key::Other);
      InputEvent event;
      event.type = InputEvent::Type::Text;
      event.text = std::string(1, c);
      EventAt(atMicros, event);
    }
  }
}

void HeadlessPlatform::QuitAt(int64_t atMicros) {
  InputEvent event;
  event.type = InputEvent::Type::Quit;
  EventAt(atMicros, event);
}

void HeadlessPlatform::PadAt(int64_t atMicros, PadButton button, bool pressed) {
  InputEvent event;
  event.type = InputEvent::Type::PadButton;
  event.button = button;
  event.pressed = pressed;
  EventAt(atMicros, event);
}

// upper_bound places an event after those already queued for the same time, so equal times come
// out in the order of the calls. TypeAt needs this to keep each key ahead of its character.
void HeadlessPlatform::EventAt(int64_t atMicros, const InputEvent& event) {
  auto at = std::upper_bound(script_.begin(), script_.end(), atMicros,
                             [](int64_t t, const Scheduled& s) { return t < s.at; });
  script_.insert(at, Scheduled{atMicros, event});
}

// INT64_MIN means no quiet stretch at all, INT64_MAX that nothing is scripted to end it.
int64_t HeadlessPlatform::QuietUntilMicros() {
  // A picture shown or sound heard is captured at every step, as a window would.
  if (audio_ != nullptr || DisplayVisible()) return INT64_MIN;
  return script_.empty() ? INT64_MAX : script_.front().at;
}

void HeadlessPlatform::WaitUntil(int64_t micros) {
  if (micros <= now_) return;
  RenderAudioUntil(micros);
  now_ = micros;
}

bool HeadlessPlatform::WaitForInputUntil(int64_t micros) {
  // An event due exactly at `micros` returns false, yet the clock arrives there and the next
  // PollEvents delivers it. One already overdue returns true with the clock unmoved.
  if (!script_.empty() && script_.front().at < micros) {
    WaitUntil(script_.front().at);
    return true;
  }
  WaitUntil(micros);
  return false;
}

void HeadlessPlatform::PollEvents(std::vector<InputEvent>& out) {
  while (!script_.empty() && script_.front().at <= now_) {
    out.push_back(script_.front().event);
    // Stamped with the scripted time, which may lie before now_ after a long wait.
    out.back().atMicros = script_.front().at;
    script_.pop_front();
  }
}

void HeadlessPlatform::WaitForInput() {
  if (script_.empty()) {
    QuitAt(now_);
    return;
  }
  WaitUntil(script_.front().at);
}

void HeadlessPlatform::ShowPaused(bool paused) {
  if (paused && !paused_) ++pauses_;
  paused_ = paused;
}

void HeadlessPlatform::Present(const Frame& frame) {
  lastFrame_ = frame;
  ++presentCount_;
}

bool HeadlessPlatform::StartAudio(AudioSource* source) {
  if (!audioAvailable_) return false;
  audio_ = source;
  // Counting starts at the present, so time before the start is not rendered afterwards.
  samplesRendered_ = now_ * kSampleRate / 1'000'000;
  return true;
}

void HeadlessPlatform::RenderAudioUntil(int64_t micros) {
  if (audio_ == nullptr) return;
  // Counted from time 0 rather than per wait, so rounding never adds up: waits to 10 and then 30
  // microseconds give 0 and then 1 sample.
  const int64_t end = micros * kSampleRate / 1'000'000;
  const int64_t frames = end - samplesRendered_;
  if (frames <= 0) return;
  scratch_.assign(static_cast<size_t>(frames), 0.0f);
  const double firstMicros = static_cast<double>(samplesRendered_) * 1e6 / kSampleRate;
  audio_->Render(scratch_.data(), static_cast<int>(frames), firstMicros);
  samples_.insert(samples_.end(), scratch_.begin(), scratch_.end());
  samplesRendered_ = end;
}

JoystickSample HeadlessPlatform::SampleJoystick(int index) {
  if (index < 0 || index > 1) return {};
  return joysticks_[index];
}

}  // namespace vextron
