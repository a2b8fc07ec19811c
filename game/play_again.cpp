// The questions after game over and after the champion's screen, and the two
// ways out of the program: back to the front end, or the end.
#include <cctype>
#include <string>

#include "game/game.h"

namespace vextron {

std::string Game::WaitForAnswer(std::string_view answers) {
  // Nothing is echoed; keys that are no answer are dropped and the wait goes on.
  for (;;) {
    std::string key = rt_.keyboard().WaitForKey();
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (answers.empty() || (key.size() == 1 && answers.find(key[0]) != std::string_view::npos)) {
      return key;
    }
  }
}

void Game::ClearMessageRow() {
  const std::string blanks(37, ' ');
  rt_.screen().PrintText({std::string_view(blanks)}, PrintEnd::Stay);
}

Stage Game::PlayAgain() {
  Screen& screen = rt_.screen();
  screen.LocateText(9, 1);
  ClearMessageRow();
  screen.LocateText(10, 1);
  screen.PrintText({" DO YOU WISH TO PLAY AGAIN - Y or N ?"});
  screen.LocateText(11, 1);
  ClearMessageRow();
  if (WaitForAnswer("YN") == "N") return Stage::EndGame;
  screen.LocateText(11, 4);
  screen.PrintText({"SAME SETUP AND PLAYER - Y or N ?"});
  screen.LocateText(12, 1);
  ClearMessageRow();
  if (WaitForAnswer("YN") == "N") return Stage::HandBack;
  // The better of the old high and this game's score, saved or not.
  if (s_.highScore < s_.score) s_.highScore = s_.score;
  s_.score = 0;
  s_.shipsLeft = 3;
  return Stage::StartLevel;
}

Stage Game::ChampionQuestions() {
  Screen& screen = rt_.screen();
  // Row 25 is printed without a line end, so the crown never scrolls away.
  screen.LocateText(24, 4);
  screen.PrintText({"Do you wish to continue? Y or N?"}, PrintEnd::Stay);
  // Here every key is an answer: only N means no.
  if (WaitForAnswer("") == "N") rt_.EndProgram();
  screen.LocateText(25, 4);
  screen.PrintText({"Same Player and Level 6? Y or N?"}, PrintEnd::Stay);
  if (WaitForAnswer("") != "Y") return Stage::HandBack;
  s_.highScore = s_.scores.levelHighScore[s_.level];
  return Stage::StartLevel;
}

Stage Game::HandBack() { rt_.ChainProgram("VTR1.EXE"); }

Stage Game::EndGame() {
  rt_.files().CloseFile(1);
  Screen& screen = rt_.screen();
  screen.SetScreenMode(0, 0);
  screen.SetTextWidth(80);
  rt_.EndProgram();
}

}  // namespace vextron
