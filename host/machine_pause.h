// Pausing the emulated machine, a comfort of the host's: the Pause key (not
// Ctrl-Pause, which is Break) or the window losing the focus pauses it; the
// next key pressed or a click goes on, and that key is the pause's own. The
// runtime stops the clock while paused, so nothing the programs count moves.
#pragma once

#include "services/platform.h"

namespace vextron {

class MachinePause {
 public:
  // Looks at one input event first. True when it was the pause's own (it
  // paused, went on, or arrived while paused): the program never sees it.
  bool Take(const InputEvent& event);

  bool paused() const { return paused_; }
  // The event pauses the machine when it is not paused.
  static bool Pauses(const InputEvent& event);

 private:
  bool paused_ = false;
  // The key that went on is followed by its character, which is ours too.
  bool swallowText_ = false;
};

}  // namespace vextron
