// The score history review: the highest score of every level, or the bests
// of the nine registered players, of any of the three score files.
#include <string>

#include "frontend/front_end.h"
#include "frontend/score_lines.h"

namespace vextron {
namespace {

// A score file holds the nine slot lines first and the six level lines after them, so level n is
// on line kSlots + n.
constexpr int kSlots = 9;
constexpr int kLevels = 6;
// With the digit and "- " in front, a label takes at most 15 columns and stays clear of the first
// score column at 19.
constexpr int kSlotLabelNameLength = 12;

}  // namespace

FrontEnd::Stage FrontEnd::ScoreHistoryMenu() {
  static constexpr std::string_view kChoices[] = {
      "1 - HIGHEST SCORE: ", "2 - HIGHEST SCORE: ", "3 - HIGHEST SCORE: ",
      "4 - PLAYER BEST: ",   "5 - PLAYER BEST: ",   "6 - PLAYER BEST: "};
  for (;;) {
    ApplyScreen();
    Banner();
    Print(5, 8, "> SCORE HISTORY REVIEW <");
    for (int choice = 1; choice <= 6; ++choice) {
      // The remainder turns choices 4, 5 and 6 back into modes 1, 2 and 3: choice 5 gives (5 - 1)
      // % 3 + 1 = 2.
      Print(6 + 2 * choice, 1,
            std::string(kChoices[choice - 1]) + s_.modeName[(choice - 1) % 3 + 1]);
    }
    Print(21, 1, "Your Choice - 1 thru 6 or 0 to Quit?");

    int choice = 0;
    while (choice == 0) {
      rt_.screen().LocateText(21, 38);
      const std::string key = AwaitKey();
      if (key == "0") return Stage::PromptScreen;
      choice = KeyValue(key);
      // Zero means no valid choice yet, so a digit above 6 keeps the inner loop waiting without
      // redrawing the menu.
      if (choice > 6) choice = 0;
    }
    if (choice <= 3) {
      HighestScoresScreen(choice);
    } else {
      PlayersBestScreen(choice - 3);
    }
  }
}

void FrontEnd::HighestScoresScreen(int controlMode) {
  Screen& screen = rt_.screen();
  // Both blocks of lines are needed here, since the level records follow the slots; level 1 is
  // element 10 and level 6 is element 15.
  const std::vector<std::string> lines = ReadScoreLines(rt_.files(), controlMode, kSlots + kLevels);
  ApplyScreen();
  Print(1, 9, kBanner);
  Print(2, 13, "HIGHEST  SCORES");
  Print(3, 3, "MODE : " + s_.modeName[controlMode]);
  Print(5, 3, "LEVEL");
  Print(5, 18, "NAME");
  Print(5, 34, "SCORE");
  for (int level = 1; level <= kLevels; ++level) {
    const std::string& line = lines[static_cast<size_t>(kSlots + level)];
    const int row = 2 * level + 5;
    screen.LocateText(row, 5);
    screen.PrintText({level}, PrintEnd::Stay);
    // Character 1 is the opening quote. The name fills characters 2 to 21 and the score 22 to 27.
    Print(row, 11, LineField(line, 2, 20));
    screen.LocateText(row, 34);
    screen.PrintText({LineNumber(lines, kSlots + level, controlMode, 22, 6)}, PrintEnd::Stay);
  }
  Print(23, 3, "PRESS ANY KEY TO CONTINUE ");
  AwaitKeyAt(23, 29);
}

void FrontEnd::PlayersBestScreen(int controlMode) {
  Screen& screen = rt_.screen();
  const std::vector<std::string> lines = ReadScoreLines(rt_.files(), controlMode, kSlots);
  ApplyScreen();
  Print(1, 9, kBanner);
  Print(2, 7, "Players' Best - " + s_.modeName[controlMode]);
  // Nine players by six levels do not fit across the screen, so levels 1 to 3 go in rows 4 to 13
  // and levels 4 to 6 in rows 15 to 24.
  for (const int row : {4, 15}) {
    const int firstLevel = row == 4 ? 1 : 4;
    Print(row, 7, "NAME");
    for (int k = 0; k < 3; ++k) Print(row, 19 + 7 * k, "LVL " + std::to_string(firstLevel + k));
  }
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string& line = lines[static_cast<size_t>(slot)];
    const std::string label =
        std::to_string(slot) + "- " + LineField(line, 2, 20).substr(0, kSlotLabelNameLength);
    for (const int firstLevel : {1, 4}) {
      const int row = slot + (firstLevel == 1 ? 4 : 15);
      Print(row, 1, label);
      for (int k = 0; k < 3; ++k) {
        const int level = firstLevel + k;
        screen.LocateText(row, 19 + 7 * k);
        // The six score fields follow the name without gaps: level 1 starts at character 22, level
        // 4 at 40 and level 6 at 52.
        screen.PrintText({LineNumber(lines, slot, controlMode, 6 * level + 16, 6)},
                         PrintEnd::Stay);
      }
    }
  }
  Print(25, 8, "PRESS ANY KEY TO CONTINUE ");
  AwaitKeyAt(25, 34);
}

}  // namespace vextron
