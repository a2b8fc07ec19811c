// The front end (VTR1): notice, title, questions, setup, score history and
// the hand-over to the game.
#pragma once

#include "frontend/frontend_state.h"
#include "services/runtime.h"

namespace vextron {

class FrontEnd {
 public:
  explicit FrontEnd(Runtime& runtime);
  // Returns only by ProgramExit or RuntimeError.
  void Run();

  FrontEndState& state() { return s_; }

 private:
  Runtime& rt_;
  FrontEndState s_;
};

}  // namespace vextron
