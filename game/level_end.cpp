// The end of a level at the top score, the champion's screen after level 6,
// the start of game over, and the score records kept in the score file.
#include <string>

#include "datafiles/score_file.h"
#include "game/game.h"

namespace vextron {
namespace {

constexpr int kTopScore = 32000;
constexpr int kNameWidth = 20;

// The level-end tunes play whatever the sound setting says.
constexpr const char* kLevelTuneA = "L6MST120O2EE16A1";
constexpr const char* kLevelTuneB = "L6MST100O2EE16B1";
constexpr const char* kChampionTune =
    "L8MST200O2G1F#4G4A2E1D1C1O1B4O2C4D2O1A1B1O2C#4D4E2A1D1O3C2C2C4O2B2A4G1";

struct Line {
  int x1, y1, x2, y2;
};

constexpr Line kCrown[] = {
    {100, 178, 200, 178}, {100, 178, 100, 160}, {200, 178, 200, 160}, {100, 160, 200, 160},
    {100, 163, 200, 163}, {100, 160, 90, 120},  {200, 160, 210, 120}, {90, 120, 120, 130},
    {120, 130, 150, 110}, {150, 110, 180, 130}, {180, 130, 210, 120}, {110, 126, 120, 120},
    {120, 120, 126, 126}, {173, 126, 180, 120}, {180, 120, 190, 126},
};

// The title word's initial inside the box (130, 136)..(170, 152): a V whose
// strokes run from the box's top side to the middle of its bottom side.
constexpr Line kCrownInitial[] = {{130, 136, 150, 152}, {150, 152, 170, 136}};

struct Fill {
  int x, y, colour;
};

// The crown's body, its two jewels and its band.
constexpr Fill kCrownFills[] = {{120, 150, 1}, {120, 125, 2}, {180, 125, 2}, {150, 161, 2}};

std::string Padded(const std::string& name) {
  std::string padded = name;
  if (padded.size() < kNameWidth) padded.append(kNameWidth - padded.size(), ' ');
  return padded;
}

}  // namespace

int Game::NameColumn() const {
  return static_cast<int>((12 - static_cast<int>(s_.shortName.size())) * 0.5) + 14;
}

Stage Game::LevelComplete() {
  Screen& screen = rt_.screen();
  Speaker& speaker = rt_.speaker();
  s_.score = kTopScore;
  screen.ClearScreen();
  screen.LocateText(1, 9);
  screen.PrintText({"> > V E X T R O N < <"});
  screen.LocateText(7, NameColumn());
  screen.PrintText({std::string_view(s_.shortName)});
  if (s_.controlMode == 1) ReleaseControls();
  screen.LocateText(12, 5);
  screen.PrintText({"YOU HAVE ACHIEVED THE HIGHEST"});
  screen.LocateText(14, 2);
  screen.PrintText({"POSSIBLE SCORE ! ! CONGRATULATIONS !"});
  speaker.PlayTune(kLevelTuneA);
  rt_.Wait(20000);
  speaker.PlayTune(kLevelTuneA);
  rt_.Wait(10000);
  speaker.PlayTune(kLevelTuneB);
  if (!s_.playerName.empty()) SaveScores();
  screen.LocateText(16, 3);
  screen.PrintText({"CONTINUE AT NEXT LEVEL, Y or N?"});
  if (WaitForAnswer("YN") == "N") return Stage::HandBack;
  s_.level = s_.level + 1;
  s_.shipsLeft = 3;
  s_.highScore = s_.scores.levelHighScore[s_.level];
  return Stage::StartLevel;
}

Stage Game::Champion() {
  Screen& screen = rt_.screen();
  Graphics& graphics = rt_.graphics();
  s_.score = kTopScore;
  screen.ClearScreen();
  screen.LocateText(3, 9);
  screen.PrintText({"You are now the CHAMP!"});
  if (s_.controlMode == 1) ReleaseControls();
  screen.LocateText(7, 11);
  screen.PrintText({"YOU HAVE JUST WON"});
  screen.LocateText(10, 7);
  screen.PrintText({"THE HIGHEST VEXTRON HONOR!"});
  for (const Line& line : kCrown) graphics.DrawLine(line.x1, line.y1, line.x2, line.y2, 3);
  for (const Line& line : kCrownInitial) graphics.DrawLine(line.x1, line.y1, line.x2, line.y2, 3);
  for (const Fill& fill : kCrownFills) graphics.PaintArea(fill.x, fill.y, fill.colour, 3);
  screen.LocateText(22, NameColumn());
  screen.PrintText({std::string_view(s_.shortName)});
  rt_.speaker().PlayTune(kChampionTune);
  if (!s_.playerName.empty()) SaveScores();
  return Stage::ChampionQuestions;
}

Stage Game::GameOver() {
  if (!s_.playerName.empty()) SaveScores();
  EmptyKeyboardBuffer();
  if (s_.controlMode == 1) ReleaseControls();
  return Stage::PlayAgain;
}

void Game::SaveScores() {
  FileTable& files = rt_.files();
  ScoreRecords& records = s_.scores;
  s_.scoreFileName = ScoreFileName(s_.controlMode);
  // The file is the only lasting store: read it afresh, another game may have
  // written it since the start, and keep other games off it until the new
  // version is in place, so a save at the same moment keeps both records.
  const FileTable::UpdateLock lock = files.LockForUpdate(s_.scoreFileName);
  files.OpenTextFile(s_.scoreFileName, FileMode::Input, 1);
  ReadScoreFile(files, 1, records);
  files.CloseFile(1);

  // Only a strictly greater score takes a record: a tie keeps the holder.
  if (records.levelHighScore[s_.level] < s_.score) {
    records.levelHighScore[s_.level] = s_.score;
    records.levelHighName[s_.level] = s_.playerName;
  }
  if (s_.recordScores == 1) {
    const int slot = s_.scoreSlot;
    if (Padded(records.slotName[slot]) == Padded(s_.playerName)) {
      if (records.slotBest[slot][s_.level] < s_.score) records.slotBest[slot][s_.level] = s_.score;
    } else {
      // The slot changes hands: the old holder's bests go with it.
      for (int level = 1; level <= 6; ++level) records.slotBest[slot][level] = 0;
      records.slotName[slot] = s_.playerName;
      records.slotBest[slot][s_.level] = s_.score;
    }
  }

  // Written beside the old file and put in its place at the close, so a
  // game stopped at any moment leaves one whole file or the other.
  files.OpenTextFile(s_.scoreFileName, FileMode::Output, 1);
  WriteScoreFile(files, 1, records);
  files.CloseFile(1);
}

}  // namespace vextron
