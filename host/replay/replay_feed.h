// The runtime's feed, playing a replay: the machine takes its inputs from the
// replay at the intakes they were recorded at.
#pragma once

#include <cstdint>
#include <vector>

#include "host/replay/replay_source.h"
#include "services/input_feed.h"

namespace vextron {

// Past its last input, at `endMicros`, the feed closes the window: a replay
// of a game killed mid-way ends where its recording does, and one gone
// astray ends at all.
class ReplayFeed : public InputFeed {
 public:
  explicit ReplayFeed(ReplaySource& source, int64_t endMicros = INT64_MAX)
      : source_(source), endMicros_(endMicros) {}

  // The feed closed the window at the end (no recorded input did).
  bool ranOut() const { return ranOut_; }

  KeyModifiers StartingLocks() override { return source_.StartingLocks(); }
  int64_t NextInputMicros() override {
    return source_.InputsLeft() ? source_.NextInputMicros() : endMicros_;
  }
  void TakeDue(const IntakePoint& at, std::vector<FedInput>& out) override {
    stamped_.clear();
    source_.TakeStampedDue(at.micros, stamped_, at.point);
    for (StampedInput& input : stamped_) {
      out.push_back({input.micros - input.earlier, std::move(input.event)});
    }
    if (!source_.InputsLeft() && at.micros >= endMicros_ && !ranOut_) {
      ranOut_ = true;
      InputEvent quit;
      quit.type = InputEvent::Type::Quit;
      out.push_back({at.micros, quit});
    }
  }
  LocalTime TimeOfDay() override { return source_.NextTimeOfDay(); }
  JoystickSample SampleJoystick(int port) override { return source_.NextJoystickSample(port); }

 private:
  ReplaySource& source_;
  int64_t endMicros_;
  bool ranOut_ = false;
  std::vector<StampedInput> stamped_;
};

}  // namespace vextron
