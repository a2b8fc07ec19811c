// The monitor and sound setup menu.
#include "frontend/front_end.h"

namespace vextron {

FrontEnd::Stage FrontEnd::SetupMenu() {
  for (;;) {
    // Drawn afresh after every change, in the colours and place just chosen.
    ApplyScreen();
    Banner();
    PresentModesBlock();
    Print(5, 7, "> MONITOR & SOUND SETUP <");
    Print(8, 2, "- 1 - Set COLOR / Black & White");
    Print(10, 1, " - 2 - Set SOUND ON / OFF");
    Print(12, 1, " - 3 - Move SCREEN Left 1 Space");
    Print(14, 1, " - 4 - Move SCREEN Right 1 Space");
    Print(16, 2, "Your Choice - 1 thru 4 or 0 to Return?");

    for (bool changed = false; !changed;) {
      const std::string key = AwaitKey();
      changed = true;
      if (key == "0") {
        return Stage::PromptScreen;
      } else if (key == "1") {
        s_.monitorColor = s_.monitorColor == 1 ? 0 : 1;
      } else if (key == "2") {
        s_.soundOn = s_.soundOn == 1 ? 0 : 1;
        PresentModesBlock();
      } else if (key == "3") {
        // A higher sync value moves the picture left.
        s_.horizontalShift = s_.horizontalShift > 44 ? 45 : s_.horizontalShift + 1;
      } else if (key == "4") {
        s_.horizontalShift = s_.horizontalShift < 41 ? 40 : s_.horizontalShift - 1;
      } else {
        changed = false;
      }
    }
  }
}

}  // namespace vextron
