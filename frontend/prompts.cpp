// The prompt screen: the questions in their order, their answers and memory,
// the name step and the present-modes block.
#include <cctype>
#include <string>

#include "frontend/front_end.h"

namespace vextron {
namespace {

// Polls of an unanswered question; reaching kTimeOutPoll means it ran out. An
// answer jumps there too, so one more poll follows it: a key that is already
// waiting then is taken by the same question.
constexpr int kLastPoll = 19000;
constexpr int kTimeOutPoll = 18999;
constexpr int kNameLength = 20;
constexpr int kNameWarningCounts = 20000;

struct QuestionLayout {
  int row;
  std::string_view text;
};

QuestionLayout LayoutOf(Question q) {
  switch (q) {
    case Question::Setup: return {5, "Monitor & Sound Setup OK - Y or N? "};
    case Question::History: return {7, "Review Score History     - Y or N? "};
    case Question::Control: return {9, "Keyboard or Joystick     - K or J? "};
    case Question::JoystickMode: return {11, "Momentum or Direct Mode  - M or D? "};
    case Question::Name: return {13, "Your Name: "};
    case Question::Record: return {15, "Personal Scores Recorded - Y or N? "};
    case Question::Level: return {17, "Level - 1 thru 6? "};
  }
  return {};
}

}  // namespace

FrontEnd::Stage FrontEnd::PromptScreen() {
  ApplyScreen();
  Banner();
  PresentModesBlock();

  // Each answered question is only shown; the sequence then goes on as the
  // answer first decided, without opening another screen again.
  const auto asked = [this](Question q) {
    const bool answered = s_.memory(q).answered == 1;
    AskQuestion(q);
    return !answered;
  };

  if (asked(Question::Setup)) {
    if (s_.questionResult == 1) return Stage::SetupMenu;
    if (s_.timeOut == 1) return Stage::TitleEntry;
  }
  if (asked(Question::History)) {
    if (s_.questionResult == 1) return Stage::ScoreHistoryMenu;
    if (s_.timeOut == 1) return Stage::TitleEntry;
  }
  if (asked(Question::Control) && s_.timeOut == 1) return Stage::TitleEntry;
  if (s_.joystickChosen == 1) {
    if (asked(Question::JoystickMode) && s_.timeOut == 1) return Stage::TitleEntry;
  }

  const NameOutcome name = NameStep();
  if (name == NameOutcome::Reenter) return Stage::PromptScreen;
  if (name == NameOutcome::Record) {
    if (asked(Question::Record)) {
      if (s_.timeOut == 1) return Stage::TitleEntry;
      if (s_.recordScores == 1) return Stage::SlotRegistration;
    }
  }

  AskQuestion(Question::Level);
  if (s_.timeOut == 1) return Stage::TitleEntry;
  return Stage::HandOver;
}

void FrontEnd::PresentModesBlock() {
  Print(19, 1, std::string(40, '*'));
  Print(21, 3, "Present Modes Are:");
  Print(23, 8, s_.monitorColor == 1 ? "Monitor - COLOR        " : "Monitor - BLACK & WHITE");
  Print(24, 8, s_.soundOn == 1 ? "Sound   - ON " : "Sound   - OFF");
  Print(25, 8, s_.controlLine[s_.controlMode]);
}

void FrontEnd::AskQuestion(Question q) {
  const QuestionLayout layout = LayoutOf(q);
  Print(layout.row, 3, std::string(layout.text) + kSolidBlock);
  AwaitAnswer(q, layout.row, 3 + static_cast<int>(layout.text.size()));
}

void FrontEnd::AwaitAnswer(Question q, int row, int column) {
  Screen& screen = rt_.screen();
  const bool remembered = q != Question::Level;
  if (remembered && s_.memory(q).answered == 1) {
    Print(row, column, s_.memory(q).answerText);
    return;
  }
  s_.timeOut = 0;
  s_.questionResult = 0;
  for (int poll = 1; poll <= kLastPoll; ++poll) {
    if (poll == kTimeOutPoll) s_.timeOut = 1;
    const int64_t pollStart = rt_.clock().Now();
    const std::string key = rt_.keyboard().ReadKey();
    screen.LocateText(row, column);
    screen.PrintText({key}, PrintEnd::Stay);  // the echo; every key is shown where it was typed
    if (key.size() == 1 && AcceptKey(q, key[0])) {
      poll = kTimeOutPoll;
    } else if (!key.empty() && key[0] == '\r') {
      Print(row, column, EnterEffect(q));
      poll = kTimeOutPoll;
    } else if (key.empty()) {
      // The polls up to the time-out's are all alike.
      const int upTo = poll < kTimeOutPoll ? kTimeOutPoll - 1 : kLastPoll;
      poll += static_cast<int>(rt_.keyboard().RepeatEmptyPoll(pollStart, upTo - poll));
    }
  }
  if (remembered) s_.memory(q).answered = 1;
}

bool FrontEnd::AcceptKey(Question q, char key) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  const bool yesOrNo = upper == 'Y' || upper == 'N';
  switch (q) {
    // Only N at Setup and Y at History open another screen; the other answer
    // leaves the result alone (a second key in the last poll cannot undo it).
    case Question::Setup:
      if (!yesOrNo) return false;
      if (upper == 'N') s_.questionResult = 1;
      break;
    case Question::History:
      if (!yesOrNo) return false;
      if (upper == 'Y') s_.questionResult = 1;
      break;
    case Question::Control:
      if (upper == 'K') {
        s_.controlMode = 1;
        s_.joystickChosen = 0;
        PresentModesBlock();
      } else if (upper == 'J') {
        s_.joystickChosen = 1;  // the mode itself is the next question's
      } else {
        return false;
      }
      break;
    case Question::JoystickMode:
      if (upper != 'M' && upper != 'D') return false;
      s_.controlMode = upper == 'M' ? 2 : 3;
      PresentModesBlock();
      break;
    case Question::Record:
      if (!yesOrNo) return false;
      s_.recordScores = upper == 'Y' ? 1 : 0;
      break;
    case Question::Level:
      if (key < '1' || key > '6') return false;
      s_.startLevel = key - '0';
      return true;
    case Question::Name: return false;
  }
  s_.memory(q).answerText = std::string(1, upper);
  return true;
}

std::string FrontEnd::EnterEffect(Question q) {
  const char* shown = "";
  switch (q) {
    case Question::Setup: shown = "Y"; break;
    case Question::History: shown = "N"; break;
    case Question::Control:
      s_.controlMode = 3;
      s_.joystickChosen = 0;
      PresentModesBlock();
      shown = "JD";
      break;
    case Question::JoystickMode:
      s_.controlMode = 3;
      PresentModesBlock();
      shown = "D";
      break;
    case Question::Record:
      s_.recordScores = 0;
      shown = "N";
      break;
    case Question::Level: s_.startLevel = 1; return "1";
    case Question::Name: return {};
  }
  s_.memory(q).answerText = shown;
  return shown;
}

FrontEnd::NameOutcome FrontEnd::NameStep() {
  PromptMemory& memory = s_.memory(Question::Name);
  const QuestionLayout layout = LayoutOf(Question::Name);
  rt_.screen().LocateText(layout.row, 3);
  if (memory.answered == 1) {
    rt_.screen().PrintText({layout.text, s_.playerName}, PrintEnd::Stay);
    return s_.playerName.empty() ? NameOutcome::Level : NameOutcome::Record;
  }
  // Line input has no time-out: a player typing a name is there.
  std::string name = rt_.keyboard().ReadLineText(layout.text);
  memory.answered = 1;
  if (name.empty()) {
    s_.recordScores = 0;
    s_.playerName.clear();
    memory.answerText.clear();
    return NameOutcome::Level;
  }
  // A quoted name gets past line input with a comma, which the game's reading
  // of the settings file would cut the name at, or with only blanks, a slot
  // registered and never recorded: both are asked for again.
  const bool tooLong = static_cast<int>(name.size()) > kNameLength;
  const bool unusable =
      name.find(',') != std::string::npos || name.find_first_not_of(' ') == std::string::npos;
  if (tooLong || unusable) {
    Print(layout.row, 2,
          tooLong ? "20 Characters Max. Please Reenter      "
                  : "No Commas or Blank Names. Reenter      ");
    for (int i = 0; i < 3; ++i) rt_.Wait(kNameWarningCounts);
    memory.answered = 0;
    return NameOutcome::Reenter;
  }
  name.resize(kNameLength, ' ');
  s_.playerName = name;
  memory.answerText = name;
  return NameOutcome::Record;
}

}  // namespace vextron
