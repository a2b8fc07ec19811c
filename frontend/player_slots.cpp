// The score-slot list: which of the nine slots of the chosen control mode's
// score file the game records this player's bests under.
#include "frontend/front_end.h"
#include "frontend/score_lines.h"

namespace vextron {

FrontEnd::Stage FrontEnd::SlotRegistration() {
  Screen& screen = rt_.screen();
  ApplyScreen();
  Print(1, 9, kBanner);
  Print(3, 3, "Players Scores Are Recorded For:");
  Print(21, 2, s_.controlLine[s_.controlMode]);
  Print(23, 2, "Your Name - " + s_.playerName);

  const std::vector<std::string> lines = ReadScoreLines(rt_.files(), s_.controlMode, 9);
  for (int slot = 1; slot <= 9; ++slot) {
    const std::string name = LineField(lines[static_cast<size_t>(slot)], 2, 20);
    screen.LocateText(slot + 4, 9);
    screen.PrintText({slot, NextZone{}, name});
  }

  for (;;) {
    Print(15, 1, "Enter # to be Recorded Under - 1 thru 9");
    Print(17, 1, std::string("      or Enter 0 to Return  ") + kSolidBlock);
    const std::string key = AwaitKey();
    ShortPause();
    if (key == "0") {
      s_.recordScores = 0;
      return Stage::PromptScreen;
    }
    const int slot = KeyValue(key);
    if (slot >= 1 && slot <= 9) {
      s_.scoreSlot = slot;
      s_.recordScores = 1;
      return Stage::PromptScreen;
    }
  }
}

}  // namespace vextron
