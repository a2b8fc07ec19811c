#include "game/game.h"

#include "services/costs.h"

namespace vextron {

Game::Game(Runtime& runtime) : rt_(runtime) {}

void Game::Run() {
  ProgramEntry();
  for (Stage next = Stage::StartLevel;;) {
    switch (next) {
      case Stage::Continue:
      case Stage::GamePass: next = GamePass(); break;
      case Stage::StartLevel: next = StartLevel(); break;
      case Stage::LoseShip: next = LoseShip(); break;
      case Stage::LevelComplete: next = LevelComplete(); break;
      case Stage::Champion: next = Champion(); break;
      case Stage::GameOver: next = GameOver(); break;
      case Stage::PlayAgain: next = PlayAgain(); break;
      case Stage::ChampionQuestions: next = ChampionQuestions(); break;
      case Stage::HandBack: next = HandBack(); break;
      case Stage::EndGame: next = EndGame(); break;
    }
  }
}

int Game::RandomInt(int a, int b) {
  return static_cast<int>(rt_.random().Random() * (b - a + 1)) + a;
}

void Game::Tone(int frequency, double ticks) {
  if (s_.soundOn == 1) rt_.speaker().PlayTone(frequency, ticks);
}

}  // namespace vextron
