// Every value of the front end program.
#pragma once

#include <array>
#include <string>

#include "datafiles/sprite_file.h"

namespace vextron {

// The single-key questions of the prompt screen and the name step, in the
// order they are asked. The first six have an answered memory; Level has none.
enum class Question { Setup, History, Control, JoystickMode, Name, Record, Level };
constexpr int kRememberedQuestions = 6;

// What the prompt screen remembers of one question between two title entries.
struct PromptMemory {
  int answered = 0;
  std::string answerText;  // "Y", "N", "K", "J", "JD", "M", "D"; the name for Name
};

struct FrontEndState {
  int dataLoaded = 0;
  int soundOn = 1;
  int horizontalShift = 44;
  int monitorColor = 1;
  int controlMode = 3;
  int textScreen = 0;
  int screenMode = 0, colorSwitch = 0;
  int foregroundColor = 0, backgroundColor = 0, borderColor = 0;
  int titleSpritesShown = 0;
  int recordScores = 0, startLevel = 1, scoreSlot = 0;
  std::string playerName;  // padded to 20 characters, or empty

  // Prompt memory, indexed by Question (Setup .. Record).
  std::array<PromptMemory, kRememberedQuestions> prompts;
  int joystickChosen = 0;  // 1 after J at the Control question
  int questionResult = 0;  // Setup: 1 after N; History: 1 after Y
  int timeOut = 0;         // the last unanswered question ran out of polls

  // Indexed by controlMode 1..3; element 0 unused.
  std::array<std::string, 4> controlLine;
  std::array<std::string, 4> modeName;

  SpriteSet sprites;

  PromptMemory& memory(Question q) { return prompts[static_cast<size_t>(q)]; }
};

}  // namespace vextron
