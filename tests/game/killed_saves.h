// Games killed (SIGKILL, TerminateProcess on Windows) at random moments while
// they save one score after another into the same score file: every file a
// kill leaves must be the old one or the new one, whole. The ordinary suite
// kills a few hundred times; the long suite a thousand.
#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "services/os/utf8_path.h"
#include "tests/game/game_session.h"

namespace vextron::testing {

// What the killed game does: saves BOB's level-1 high, one score up each time,
// into SCORES1.VEX of the current folder.
inline void SaveOneScoreAfterAnother(int fromScore) {
  HeadlessSession session;
  Game saver(*session.runtime);
  GameState& s = saver.state();
  s.controlMode = 1;
  s.level = 1;
  s.playerName = "BOB";
  for (int score = fromScore; score <= 32000; ++score) {
    s.score = score;
    saver.SaveScores();
  }
}

#ifdef _WIN32
// No fork: the saver is a program of its own beside the tests
// (tests/windows/killed_saver.cpp), started in the current folder.
inline bool KillSaverAfter(int fromScore, std::chrono::microseconds delay) {
  const std::wstring saver = os::PathFromUtf8(os::ProgramFolder() + "\\killed_saver.exe").wstring();
  std::wstring line = L"\"" + saver + L"\" " + std::to_wstring(fromScore);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(saver.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                      nullptr, nullptr, &startup, &started)) {
    return false;
  }
  std::this_thread::sleep_for(delay);
  TerminateProcess(started.hProcess, 9);
  WaitForSingleObject(started.hProcess, INFINITE);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}
#else
inline bool KillSaverAfter(int fromScore, std::chrono::microseconds delay) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    alarm(20);  // never outlive the test
    try {
      SaveOneScoreAfterAnother(fromScore);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return true;
}
#endif

struct KilledSaveFigures {
  int kills = 0;
  int midWrite = 0;    // kills that left the unfinished new file beside the old one
  int wholeAfter = 0;  // kills after which the score file was the old or the new one, whole
  int lastHigh = 0;    // the last score a finished save put in the file
};

inline KilledSaveFigures KillSaves(int kills) {
  KilledSaveFigures figures;
  SettingsChoice settings;
  GameSession game(settings);
  game.dir.WriteFile("SCORES1.VEX", ScoreFileBytes(ScoreFileContents{}));
  // Every file a save can leave: the level-1 high held by BOB at some score.
  auto highIn = [](const std::string& bytes) { return std::stoi(bytes.substr(9 * 61 + 21, 6)); };
  auto valid = [&](const std::string& bytes) {
    ScoreFileContents c;
    const std::string whole = ScoreFileBytes(c);
    if (bytes.size() != whole.size()) return false;
    const int high = highIn(bytes);
    if (high > 0) {
      c.levelHighName[1] = "BOB";
      c.levelHighScore[1] = high;
    }
    return bytes == ScoreFileBytes(c);
  };
  std::mt19937 random(7);
  // Kills come a few saves in at most; a machine slow to finish one gets later ones.
  int killSpanMicros = 3000;
  for (int round = 0; round < kills; ++round) {
    if (!KillSaverAfter(figures.lastHigh + 1,
                        std::chrono::microseconds(200 + random() % killSpanMicros))) {
      ADD_FAILURE() << "the saver could not be started";
      break;
    }
    ++figures.kills;
    const std::string bytes = game.dir.ReadFile("SCORES1.VEX");
    if (!valid(bytes)) {
      ADD_FAILURE() << "kill " << round << " left a damaged file";
      break;
    }
    ++figures.wholeAfter;
    figures.lastHigh = highIn(bytes);
    for (const auto& entry : std::filesystem::directory_iterator(game.dir.path())) {
      if (entry.path().filename().string().find(".tmp") != std::string::npos) {
        ++figures.midWrite;
        std::filesystem::remove(entry.path());
      }
    }
    // Kills that only ever land inside the first save (a loaded machine) say
    // nothing of a finished one: wait longer until one finishes.
    if (figures.lastHigh == 0 && killSpanMicros < 1'000'000) killSpanMicros *= 2;
  }
  ::testing::Test::RecordProperty("kills", figures.kills);
  ::testing::Test::RecordProperty("kills_mid_write", figures.midWrite);
  ::testing::Test::RecordProperty("files_whole_after", figures.wholeAfter);
  std::printf("%d kills, %d of them mid-write; the file whole after %d\n", figures.kills,
              figures.midWrite, figures.wholeAfter);
  return figures;
}

}  // namespace vextron::testing
