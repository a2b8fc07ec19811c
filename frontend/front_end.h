// The front end (VTR1): notice, title, questions, setup, score history and
// the hand-over to the game. A routine that hands control on returns the next
// stage, and Run() dispatches on it, so a time-out at a question that leads
// back to the title, again and again, never grows the stack.
#pragma once

#include <string>
#include <string_view>

#include "frontend/frontend_state.h"
#include "services/runtime.h"

namespace vextron {

class FrontEnd {
 public:
  enum class Stage {
    TitleEntry,
    TitleAnimation,
    PromptScreen,
    SetupMenu,
    ScoreHistoryMenu,
    SlotRegistration,
    HandOver,  // writes the settings file and chains to the game: never returns
  };

  explicit FrontEnd(Runtime& runtime);

  // Start-up to the hand-over: returns only by ProgramExit or RuntimeError.
  void Run();
  // Runs one stage and returns the next. Tests drive the flow with it.
  Stage Dispatch(Stage stage);

  FrontEndState& state() { return s_; }

  // --- start-up and title (startup_title.cpp)
  Stage StartUp();  // the adapter test, the status bytes, the defaults
  Stage TitleEntry();
  Stage TitleAnimation();  // passes until a key is seen at the end of one
  void ScreenSetup();
  void ApplyScreen();
  void ShortPause();
  void LongPause();

  // --- prompts (prompts.cpp)
  Stage PromptScreen();
  void PresentModesBlock();

  // --- the other screens
  Stage SetupMenu();         // setup_menu.cpp
  Stage SlotRegistration();  // player_slots.cpp
  Stage ScoreHistoryMenu();  // score_history.cpp
  void HighestScoresScreen(int controlMode);
  void PlayersBestScreen(int controlMode);
  [[noreturn]] void HandOver();  // hand_over.cpp

 private:
  // --- startup_title.cpp
  void NoticeScreen();
  void DrawTitleWord();
  void TitlePass();  // steps 1 to 15 of one pass of the demonstration
  void Put(int spriteNumber, int x, int y);
  void Copy(int spriteNumber, int x, int y);
  void Tone(int frequency);  // a one-tick tone when the sound is on
  void VerticalPair(int x1, int x2, int yTop, int yBottom, int colour);

  // --- prompts.cpp
  // One single-key question: drawn, then answered (or shown, if answered).
  void AwaitAnswer(Question q, int row, int column);
  bool AcceptKey(Question q, char key);  // carries out an accepted key's effect
  std::string EnterEffect(Question q);   // carries out Enter; the text shown for it
  void AskQuestion(Question q);          // prints the question and awaits it
  enum class NameOutcome { Record, Level, Reenter };
  NameOutcome NameStep();

  // --- shared by the screens (front_end.cpp)
  void Print(int row, int column, std::string_view text);  // placed, the cursor stays after
  void Banner();                         // the banner and the two credit lines, rows 1 to 3
  std::string FirstCredit() const;       // with the platform's system name
  std::string AwaitKey();                // ReadKey until a key comes; no echo
  void AwaitKeyAt(int row, int column);  // the same with the cursor placed first

  Runtime& rt_;
  FrontEndState s_;
};

// The front end's own texts.
constexpr std::string_view kBanner = "> > V E X T R O N < <";
// The first credit line as the window shows it; the platform's system name
// takes its first five characters.
constexpr std::string_view kFirstCredit = "Linux Version 1.0";
constexpr size_t kSystemNameWidth = 5;
std::string FirstCredit(std::string_view systemName);
constexpr std::string_view kSecondCredit = "A Shooting Game for One Player";
constexpr char kSolidBlock = '\xDB';

// The numeric value of a key's text: its leading digit, or 0.
int KeyValue(std::string_view key);

}  // namespace vextron
