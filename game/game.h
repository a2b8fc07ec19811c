// The game program (VTR). Routines without arguments act on the one state
// record; a routine that hands control on returns the next stage, and Run()
// dispatches on it, so the stack never grows with play.
#pragma once

#include <string>
#include <string_view>

#include "game/game_state.h"
#include "services/runtime.h"

namespace vextron {

enum class Stage {
  Continue,  // inside a pass: go on with its next step
  StartLevel,
  GamePass,
  LoseShip,
  LevelComplete,
  Champion,
  GameOver,
  PlayAgain,
  ChampionQuestions,
  HandBack,  // chains to the front end: never returns
  EndGame,   // the 80-column text screen, then EndProgram: never returns
};

// The change of shipX per pass in joystick Momentum mode for a stickValue.
int MomentumChange(int stickValue);

class Game {
 public:
  explicit Game(Runtime& runtime);

  // Program entry to the end: returns only by ProgramExit or RuntimeError.
  void Run();
  // Runs one stage and returns the next; Run() is ProgramEntry, LoadGame and
  // this in a loop. Tests drive the flow stage by stage with it.
  Stage Dispatch(Stage stage);

  GameState& state() { return s_; }
  Runtime& runtime() { return rt_; }

  // --- start-up and state (game.cpp)
  void ProgramEntry();
  Stage LoadGame();  // the loading screen and LoadGameData; then StartLevel
  void ScreenSetup();
  // --- loading (loading.cpp)
  void LoadGameData();

  // --- main loop (main_loop.cpp)
  Stage StartLevel();
  // One pass. Its steps, in order: turnRoll, CoolRay, AwardBonusShip (true:
  // the pass starts again), the 32000 test, UpdateTargets, ControlShip, then
  // FireRay and TestRayHits if fireRequest is set, then EnemyFire.
  Stage GamePass();
  // raiderCountdown = raiderDelayBase + a random integer 0..raiderDelayRange-1
  // of the level: at the level start, after a raider run, after a bullseye on
  // the raider.
  void StartRaiderCountdown();

  // --- tables (tables.cpp): the five tables as one stream with a position
  int ReadTableValue();
  void RewindTables();
  int TablePosition() const { return tablePosition_; }
  void ReadKindTable();     // table 1, kinds 1..7
  void ReadKillPoints();    // table 2
  void ReadBounds();        // table 3, with each kind's spawnCountdown drawn after its bounds
  void ReadRaiderDelays();  // table 4, levels 1..6
  void ReadLevelRows();     // table 5, rows 1..level; then the stream is rewound

  // --- playfield (playfield.cpp)
  void DrawPlayfield();          // status row, frame, side panel, first reserve ship
  void DrawSecondReserveShip();  // after the keyboard fields are set
  void PrintScoreAndTitle();     // "Score" and the score, then the title word
  void PrintHighScore();
  void PrintScore();
  void PrintEnergy();

  // --- ship (ship.cpp)
  void InstallControls();
  void ReleaseControls();
  // Moves and draws the ship and sets fireRequest; GamePass fires after it.
  void ControlShip();

  // --- ray (ray.cpp)
  void CoolRay();
  // The shot itself. Returns RayBurnOut()'s stage when the ray burns out,
  // otherwise Continue; GamePass then runs TestRayHits.
  Stage FireRay();
  void OverheatWarning();
  Stage RayBurnOut();  // returns Stage::LoseShip

  // --- targets (targets.cpp)
  // StartLevel step 15: kind 6 at (5, 10), firstPass = 1, random headings of
  // kinds 1 and 2. The spawn countdowns (step 10), the first placement and
  // drawing of kinds 1, 2 and 6 and the other headings (steps 18, 19) and the
  // raider's countdown (step 21) are StartLevel's own steps.
  void StartLevelTargets();
  // The target chain of kinds 1..7 with its gates and the raider.
  void UpdateTargets();
  void UpdateTarget();  // the kind currentKind

  // --- hits (hits.cpp)
  void TestRayHits();
  void DestroyTarget();
  void FlashFifty();
  void NearMissBonus();
  void BullseyeBonus();

  // --- enemy fire (enemy_fire.cpp)
  // Continue when the pass ends normally; after a hit, ShipHit's stage.
  Stage EnemyFire();
  Stage ShipHit();   // returns Stage::LoseShip
  Stage LoseShip();  // GameOver with no ship left, else GamePass after ShipArrival
  void ShipArrival();
  void DrawReserveRow();
  bool AwardBonusShip();  // true: a ship was given, the pass starts again

  // --- level end (level_end.cpp)
  Stage LevelComplete();
  Stage Champion();
  Stage GameOver();
  void SaveScores();
  // The column of shortName centred on the level-end screens.
  int NameColumn() const;

  // --- play again (play_again.cpp)
  Stage PlayAgain();
  Stage ChampionQuestions();
  void ClearMessageRow();
  Stage HandBack();
  Stage EndGame();
  // Polls ReadKey until a key arrives whose upper case is among `answers`
  // (any key when `answers` is empty); returns that key, upper case.
  std::string WaitForAnswer(std::string_view answers);

  // A random integer from a to b: the integer part of Random x (b - a + 1), plus a.
  int RandomInt(int a, int b);
  // Plays a tone only while sound is on.
  void Tone(int frequency, double ticks);

 private:
  // ship.cpp: keyboard handlers, the poll point and the two control modes.
  void LeftKeyPressed();
  void RightKeyPressed();
  void DownKeyPressed();
  void FireKeyPressed();
  void EmptyKeyboardBuffer();
  void PollKey(int key);
  void KeyboardControl();
  void JoystickControl();

  // targets.cpp: a kind behind its gate; the raider (true: the chain ends).
  void UpdateGatedKind(int kind, int& unlocked, int firstLevel);
  bool RaiderStep();
  // hits.cpp: the ray's distance from a kind's hit point; the explosion and
  // removal of hitKind; a new appearance countdown for it.
  int RayDistance(int kind) const;
  void BlowUpTarget();
  void TakeOffHitTarget();
  // enemy_fire.cpp: one shot of the kind; true when it hit the ship.
  bool TargetShot(int kind);

  Runtime& rt_;
  GameState s_;
  int tablePosition_ = 0;
};

}  // namespace vextron
