/*
 * Drives the front end as a loop over stages and holds the small printing and key helpers its
 * screens share. Each stage returns the next one, which Run hands back to Dispatch.
 */
#include "frontend/front_end.h"

namespace vextron {

FrontEnd::FrontEnd(Runtime& runtime) : rt_(runtime) {}

void FrontEnd::Run() {
  // The loop has no condition; it is left only by an exception.
  for (Stage next = StartUp();;) next = Dispatch(next);
}

FrontEnd::Stage FrontEnd::Dispatch(Stage stage) {
  switch (stage) {
    case Stage::TitleEntry: return TitleEntry();
    case Stage::TitleAnimation: return TitleAnimation();
    case Stage::PromptScreen: return PromptScreen();
    case Stage::SetupMenu: return SetupMenu();
    case Stage::ScoreHistoryMenu: return ScoreHistoryMenu();
    case Stage::SlotRegistration: return SlotRegistration();
    // HandOver does not return, so nothing falls through to the line below the switch.
    case Stage::HandOver: HandOver();
  }
  return Stage::TitleEntry;
}

void FrontEnd::Print(int row, int column, std::string_view text) {
  rt_.screen().LocateText(row, column);
  rt_.screen().PrintText({text}, PrintEnd::Stay);
}

std::string FirstCredit(std::string_view systemName) {
  std::string name(systemName.substr(0, kSystemNameWidth));
  name.resize(kSystemNameWidth, ' ');
  return name + std::string(kFirstCredit.substr(kSystemNameWidth));
}

std::string FrontEnd::FirstCredit() const {
  // Qualified, because the member of the same name hides the free function.
  return vextron::FirstCredit(rt_.platform().SystemName());
}

void FrontEnd::Banner() {
  Print(1, 9, kBanner);
  Print(2, 13, FirstCredit());
  Print(3, 9, kSecondCredit);
}

std::string FrontEnd::AwaitKey() { return rt_.keyboard().WaitForKey(); }

void FrontEnd::AwaitKeyAt(int row, int column) {
  rt_.screen().LocateText(row, column);
  AwaitKey();
}

// A letter gives 0 just as "0" does, so a caller to whom 0 means something must test the text
// first, as SlotRegistration does.
int KeyValue(std::string_view key) {
  if (key.empty() || key[0] < '0' || key[0] > '9') return 0;
  return key[0] - '0';
}

}  // namespace vextron
