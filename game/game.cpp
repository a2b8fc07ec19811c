#include "game/game.h"

namespace vextron {

Game::Game(Runtime& runtime) : rt_(runtime) {}

void Game::Run() {
  ProgramEntry();
  for (Stage next = LoadGame();;) next = Dispatch(next);
}

Stage Game::Dispatch(Stage stage) {
  switch (stage) {
    case Stage::Continue:  // a pass that went on to its end: the next pass
    case Stage::GamePass: return GamePass();
    case Stage::StartLevel: return StartLevel();
    case Stage::LoseShip: return LoseShip();
    case Stage::LevelComplete: return LevelComplete();
    case Stage::Champion: return Champion();
    case Stage::GameOver: return GameOver();
    case Stage::PlayAgain: return PlayAgain();
    case Stage::ChampionQuestions: return ChampionQuestions();
    case Stage::HandBack: return HandBack();
    case Stage::EndGame: return EndGame();
  }
  return Stage::GamePass;
}

void Game::ProgramEntry() {
  s_.soundOn = 1;
  s_.horizontalShift = 44;
  s_.monitorColor = 1;
  // Row 25 belongs to the game, not to the function-key labels.
  rt_.keyboard().SetKeyLine(false);
  s_.controlMode = 3;
  s_.shipX = 0;
  EmptyKeyboardBuffer();
}

Stage Game::LoadGame() {
  Screen& screen = rt_.screen();
  screen.ClearScreen();
  s_.textScreen = 0;
  ScreenSetup();
  // The loading screen always has the colour signal on, whatever the monitor.
  screen.SetScreenMode(1, 0);
  screen.SetColors(0, 1);
  s_.scoreSlot = 0;
  screen.LocateText(1, 9);
  screen.PrintText({"> > V E X T R O N < <"});
  screen.LocateText(11, 8);
  screen.PrintText({"LOADING, PLEASE STANDBY"});
  LoadGameData();
  return Stage::StartLevel;
}

void Game::ScreenSetup() {
  // The game only ever asks for its graphics screen.
  if (s_.textScreen == 0) {
    s_.screenMode = 1;
    s_.colorSwitch = s_.monitorColor == 1 ? 0 : 1;
  }
}

void Game::EmptyKeyboardBuffer() {
  while (!rt_.keyboard().ReadKey().empty()) {
  }
}

int Game::RandomInt(int a, int b) {
  return static_cast<int>(rt_.random().Random() * (b - a + 1)) + a;
}

void Game::Tone(int frequency, double ticks) {
  if (s_.soundOn == 1) rt_.speaker().PlayTone(frequency, ticks);
}

}  // namespace vextron
