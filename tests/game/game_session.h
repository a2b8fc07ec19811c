// A game on the headless platform in a temporary directory with the built
// data files, driven stage by stage, with keys scripted at the present moment.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/settings_file.h"
#include "game/game.h"
#include "tests/support/test_support.h"

namespace vextron::testing {

// What the front end hands over; the test writes its bytes independently of
// the settings writer.
using SettingsChoice = Settings;

inline std::string SettingsBytes(const SettingsChoice& c) {
  return SettingsFileBytes(c.horizontalShift, c.monitorColor, c.controlMode, c.soundOn,
                           c.recordScores, c.startLevel, c.scoreSlot, c.playerName);
}

// One score file's records; ScoreFileBytes gives its exact bytes (nine slot
// lines, six level lines, the end byte) without the score file writer.
using ScoreFileContents = ScoreRecords;

inline std::string ScoreField(int n) {
  std::string text = (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n);
  return text + std::string(6 - text.size(), ' ');
}

inline std::string PaddedName(const std::string& name) {
  return name + std::string(20 - name.size(), ' ');
}

inline std::string ScoreFileBytes(const ScoreFileContents& c) {
  std::string bytes;
  for (int slot = 1; slot <= 9; ++slot) {
    bytes += "\"" + PaddedName(c.slotName[slot]);
    for (int level = 1; level <= 6; ++level) bytes += ScoreField(c.slotBest[slot][level]);
    bytes += " \"\r\n";
  }
  for (int level = 1; level <= 6; ++level) {
    bytes +=
        "\"" + PaddedName(c.levelHighName[level]) + ScoreField(c.levelHighScore[level]) + "\"\r\n";
  }
  return bytes + "\x1a";
}

// The pixel values of a sprite array, row by row.
inline std::vector<int> SpritePixels(const SpriteArray& sprite) {
  const int width = sprite[0] / 2, height = sprite[1], rowBytes = (sprite[0] + 7) / 8;
  std::vector<int> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int byte = y * rowBytes + x / 4;
      const int word = static_cast<uint16_t>(sprite[2 + byte / 2]);
      const int bits = byte % 2 == 0 ? word & 0xFF : word >> 8;
      pixels.push_back((bits >> (6 - 2 * (x % 4))) & 3);
    }
  }
  return pixels;
}

// The pixels of the screen under a sprite placed at (x, y), row by row.
inline std::vector<int> PixelsUnder(const Screen& screen, int x, int y, const SpriteArray& sprite) {
  std::vector<int> pixels;
  for (int row = 0; row < sprite[1]; ++row) {
    for (int column = 0; column < sprite[0] / 2; ++column) {
      pixels.push_back(screen.Pixel(x + column, y + row));
    }
  }
  return pixels;
}

class GameSession {
 public:
  explicit GameSession(const SettingsChoice& settings,
                       HeadlessPacing pacing = HeadlessPacing::Visible)
      : session(pacing) {
    dir.WriteFile("VEXTRONA.DAT", SettingsBytes(settings));
    // The front end the game hands back to, found beside the program.
    dir.WriteProgram("VTR1");
  }

  Runtime& runtime() { return *session.runtime; }
  GameState& state() { return game.state(); }
  Screen& screen() { return session.runtime->screen(); }
  int64_t now() const { return session.now(); }

  void TypeNow(std::string_view text) { session.platform.TypeAt(session.now(), text); }
  void KeyNow(Key key) { session.platform.KeyAt(session.now(), key); }

  // Program entry and the loading screen with the data files.
  Stage Load() {
    game.ProgramEntry();
    return game.LoadGame();
  }
  // The level start, answering the starting-score prompt with `score`.
  Stage StartLevel(int startingScore) {
    TypeNow(std::to_string(startingScore) + "\r");
    return game.StartLevel();
  }
  // Keeps every target from firing, so passes are plain.
  void SilenceTargets() {
    for (int k = 1; k <= 7; ++k) state().fireThreshold[k] = 17;
  }
  // Runs a stage that must end the program; returns how it ended.
  ProgramExit RunToExit(Stage stage) {
    try {
      for (int guard = 0; guard < 1000000; ++guard) stage = game.Dispatch(stage);
    } catch (const ProgramExit& exit) {
      return exit;
    }
    ADD_FAILURE() << "the program did not end";
    return {};
  }

  TempWorkDir dir;
  HeadlessSession session;
  Game game{*session.runtime};
};

}  // namespace vextron::testing
