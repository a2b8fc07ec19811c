// The game program (VTR). Routines without arguments act on the one state
// record; a routine that hands control on returns the next stage, and Run()
// dispatches on it, so the stack never grows with play.
#pragma once

#include "game/game_state.h"
#include "services/runtime.h"

namespace vextron {

enum class Stage {
  Continue,           // inside a pass: go on with its next step
  StartLevel,
  GamePass,
  LoseShip,
  LevelComplete,
  Champion,
  GameOver,
  PlayAgain,
  ChampionQuestions,
  HandBack,
  EndGame,            // the 80-column text screen, then EndProgram
};

class Game {
 public:
  explicit Game(Runtime& runtime);

  // Program entry to the end: returns only by ProgramExit or RuntimeError.
  void Run();

  GameState& state() { return s_; }
  Runtime& runtime() { return rt_; }

  // --- start-up and state (game.cpp)
  void ProgramEntry();
  void LoadGame();
  void ScreenSetup();
  // --- loading (loading.cpp)
  void LoadGameData();
  // --- main loop (main_loop.cpp)
  Stage StartLevel();
  Stage GamePass();
  // --- tables (tables.cpp): the table stream reader
  int ReadTableValue();
  void RewindTables();
  // --- playfield (playfield.cpp)
  void DrawPlayfield();
  void PrintScore();
  void PrintEnergy();
  // --- ship (ship.cpp)
  void InstallControls();
  void ReleaseControls();
  void ControlShip();
  // --- ray (ray.cpp)
  void CoolRay();
  Stage FireRay();
  void OverheatWarning();
  Stage RayBurnOut();
  // --- targets (targets.cpp)
  void StartLevelTargets();
  void UpdateTargets();
  void UpdateTarget();
  // --- hits (hits.cpp)
  void TestRayHits();
  void DestroyTarget();
  void FlashFifty();
  void NearMissBonus();
  void BullseyeBonus();
  // --- enemy fire (enemy_fire.cpp)
  Stage EnemyFire();
  Stage ShipHit();
  Stage LoseShip();
  void ShipArrival();
  void DrawReserveRow();
  bool AwardBonusShip();  // true: a ship was given, the pass starts again
  // --- level end (level_end.cpp)
  Stage LevelComplete();
  Stage Champion();
  Stage GameOver();
  void SaveScores();
  // --- play again (play_again.cpp)
  Stage PlayAgain();
  Stage ChampionQuestions();
  void ClearMessageRow();
  Stage HandBack();
  Stage EndGame();

  // A random integer from a to b: the integer part of Random x (b - a + 1), plus a.
  int RandomInt(int a, int b);
  // Plays a tone only while sound is on.
  void Tone(int frequency, double ticks);

 private:
  Runtime& rt_;
  GameState s_;
  int tablePosition_ = 0;
};

}  // namespace vextron
