// The host's comforts at the machine's input: the pause, and a game
// controller pressed as the keyboard. Given to a runtime for as long as
// this lives.
#pragma once

#include <cstdint>

#include "host/controller_keys.h"
#include "host/machine_pause.h"
#include "services/input_intake.h"
#include "services/runtime.h"

namespace vextron {

class HostComforts final : public InputIntake {
 public:
  explicit HostComforts(Runtime& runtime);
  ~HostComforts() override;
  HostComforts(const HostComforts&) = delete;
  HostComforts& operator=(const HostComforts&) = delete;

  bool Take(const InputEvent& event) override { return pause_.Take(event); }
  bool Holding() const override { return pause_.paused(); }
  bool Holds(const InputEvent& event) const override { return MachinePause::Pauses(event); }
  void OnButton(const InputEvent& event, int64_t moment) override {
    controller_.OnButton(event, moment);
  }
  void Repeat() override { controller_.Repeat(); }
  int64_t NextDueMicros() const override { return controller_.NextRepeatMicros(); }

 private:
  Runtime& runtime_;
  MachinePause pause_;
  ControllerKeys controller_;
};

}  // namespace vextron
