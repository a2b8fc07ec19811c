#include "services/speaker.h"

#include <algorithm>
#include <cmath>

#include "services/costs.h"
#include "services/errors.h"

namespace vextron {
namespace {

constexpr int kMinFrequency = 37;
constexpr int kMaxFrequency = 32767;
constexpr double kMaxTicks = 65536.0;
constexpr int kMaxSlices = 65535;
// Entries that ended this long ago go: the audio side plays behind the
// program by far less.
constexpr double kKeepMicros = 500'000.0;
// A program waiting for a tone to end takes input this often.
constexpr int64_t kBreakPollMicros = 10'000;
// The background queue leaves room in the ring for the entries just played.
constexpr int kBackgroundLimit = ToneTimeline::kCapacity - 1024;

// The audio side's headroom: emulated time is counted on up to the lead
// ahead of real time, and a late wake-up or callback leaves it up to 4 ms
// behind. More would delay every tone for nothing: the pacer's sleeps end
// when real time has caught up, not after it.
double DelayMargin(const Platform& platform) {
  return static_cast<double>(platform.AudioLeadMicros()) + 4000.0;
}

// Where the pacer runs further ahead than the audio side counts on, the
// renderer holds the lead it counts to that.
Platform* LeadClock(Platform& platform) {
  return platform.AudioLeadMicros() < platform.PacingGranularityMicros() ? &platform : nullptr;
}

}  // namespace

Speaker::Speaker(MachineClock& clock, Platform& platform)
    : clock_(clock),
      platform_(platform),
      renderer_(timeline_, clock, platform.AudioSampleRate(), DelayMargin(platform),
                LeadClock(platform), static_cast<double>(platform.AudioLeadMicros())) {
  audible_ = platform_.StartAudio(&renderer_);
}

Speaker::~Speaker() {
  if (audible_) platform_.StopAudio();
}

void Speaker::PlayTone(int frequency, double durationTicks) {
  if (frequency < kMinFrequency || frequency > kMaxFrequency) IllegalFunctionCall();
  if (!(durationTicks >= 0.0) || durationTicks >= kMaxTicks) IllegalFunctionCall();
  const int slices =
      static_cast<int>(std::min<double>(std::round(durationTicks * 32.0), kMaxSlices));
  callStart_ = clock_.Now();
  clock_.Spend(costs::kPlayTone);
  if (slices == 0) {
    StopAndFlush();
    return;
  }
  Queue(kTimerHz / frequency, slices, true);
}

void Speaker::Pause(bool paused) {
  if (!audible_) return;
  if (paused) {
    platform_.StopAudio();
  } else {
    audible_ = platform_.StartAudio(&renderer_);
  }
}

void Speaker::StopAndFlush() {
  const double now = static_cast<double>(clock_.Now());
  timeline_.CutAt(now);
  lastEnd_ = std::min(lastEnd_, now);
}

void Speaker::Break(int64_t moment) {
  const double at = static_cast<double>(std::min(moment, clock_.Now()));
  timeline_.CutAt(at);
  lastEnd_ = std::min(lastEnd_, at);
  breakAt_ = moment;
}

int64_t Speaker::QueueEndMicros() const {
  if (lastEnd_ <= static_cast<double>(clock_.Now())) return 0;
  return static_cast<int64_t>(std::ceil(lastEnd_));
}

void Speaker::Queue(int divisor, int slices, bool foreground) {
  // Waiting ends a fraction of a microsecond short of the last entry's end,
  // so the new entry joins it exactly and no sample falls in between.
  if (foreground) {
    // In steps, so that a Ctrl-Break pressed meanwhile is taken, and the
    // sound stops, when it is pressed.
    bool waited = false;
    for (std::optional<double> end = timeline_.LastEnd(); end && !Broken();
         end = timeline_.LastEnd()) {
      const auto until = static_cast<int64_t>(std::floor(*end));
      if (until <= clock_.Now()) break;
      clock_.SpendUntil(std::min(until, clock_.Now() + kBreakPollMicros));
      clock_.Observe(clock_.SpendFrom());
      waited = true;
    }
    // A press in the wait's last step is taken before anything is queued.
    if (waited) {
      clock_.Observe(clock_.Now());
      clock_.TakeInput();
    }
  } else {
    while (timeline_.CountEndingAfter(static_cast<double>(clock_.Now())) >= kBackgroundLimit) {
      const double first = timeline_.FirstEndAfter(static_cast<double>(clock_.Now()));
      clock_.SpendUntil(static_cast<int64_t>(std::ceil(first)));
    }
  }
  if (Broken()) return;
  // The wait moved the clock: take the time and the last end afresh.
  const double now = static_cast<double>(clock_.Now());
  const std::optional<double> last = timeline_.LastEnd();
  const double start = last && *last > now ? *last : now;
  timeline_.DropEndedBefore(now - kKeepMicros);
  lastEnd_ = start + slices * kSliceMicros;
  timeline_.Append({start, lastEnd_, divisor});
  if (audible_) platform_.SoundQueued();
}

}  // namespace vextron
