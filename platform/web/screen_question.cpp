#include "platform/web/screen_question.h"

#include <algorithm>
#include <cctype>

namespace vextron {
namespace {

bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// A single letter or digit standing alone at `i` (no letter on either side).
bool AloneAt(std::string_view row, size_t i, bool (*kind)(char)) {
  if (i >= row.size() || !kind(row[i])) return false;
  if (i > 0 && (Letter(row[i - 1]) || Digit(row[i - 1]))) return false;
  return i + 1 >= row.size() || !(Letter(row[i + 1]) || Digit(row[i + 1]));
}

void Add(std::string& answers, char c) {
  if (answers.find(c) == std::string::npos) answers.push_back(c);
}

// Letters in the question's order, then the digits counting up.
std::string Ordered(const std::string& answers) {
  std::string ordered;
  for (char c : answers) {
    if (!Digit(c)) ordered.push_back(c);
  }
  for (char c = '0'; c <= '9'; ++c) {
    if (answers.find(c) != std::string::npos) ordered.push_back(c);
  }
  return ordered;
}

}  // namespace

std::string AnswersInRow(std::string_view row, bool& continued) {
  std::string answers;
  continued = false;
  for (size_t i = 0; i < row.size(); ++i) {
    // "Y or N", "K or J": two letters to choose from.
    if (AloneAt(row, i, Upper) && row.substr(i + 1, 4) == " or " && AloneAt(row, i + 5, Upper)) {
      Add(answers, row[i]);
      Add(answers, row[i + 5]);
    }
    // "1 thru 6": the digits between.
    if (AloneAt(row, i, Digit) && row.substr(i + 1, 6) == " thru " && AloneAt(row, i + 7, Digit)) {
      for (char c = row[i]; c <= row[i + 7]; ++c) Add(answers, c);
    }
    // "or 0 to Quit", "or Enter 0 to Return": one digit more.
    for (std::string_view lead : {"or ", "Enter "}) {
      if (row.substr(i, lead.size()) == lead && AloneAt(row, i + lead.size(), Digit) &&
          (i == 0 || row[i - 1] == ' ')) {
        Add(answers, row[i + lead.size()]);
      }
    }
  }
  // A number typed as a line: the game's starting score.
  if (row.find("SCORE ?") != std::string_view::npos) answers = "0123456789";
  const size_t first = row.find_first_not_of(' ');
  continued = first != std::string_view::npos && row.substr(first, 3) == "or ";
  return Ordered(answers);
}

std::string AnswersOnScreen(const Screen& screen) {
  const ScreenState& state = screen.state();
  const int width = state.mode == ScreenMode::Graphics ? 40 : state.textWidth;
  std::string answers;
  // Up to two rows above the cursor: a question printed with its line's end
  // leaves the cursor below it.
  for (int row = state.cursorRow; row >= std::max(1, state.cursorRow - 2); --row) {
    const std::string text = screen.TextAt(row, 1, width);
    if (text.find_first_not_of(' ') == std::string::npos) continue;
    bool continued = false;
    const std::string here = AnswersInRow(text, continued);
    for (char c : here) Add(answers, c);
    if (!continued) break;
  }
  return Ordered(answers);
}

}  // namespace vextron
