// A front end on the headless platform in a temporary directory with the
// built data files, driven stage by stage with keys typed at the present
// moment (they wait in the keyboard buffer until the program reads them).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/front_end.h"
#include "tests/support/test_support.h"

namespace vextron::testing {

using Stage = FrontEnd::Stage;

class FrontEndSession {
 public:
  explicit FrontEndSession(HeadlessPacing pacing = HeadlessPacing::Visible) : session(pacing) {
    // The game the hand-over starts, found beside the program.
    dir.WriteProgram("VTR");
    session.platform.SetProgramDirectory(dir.path().string());
  }

  Runtime& runtime() { return *session.runtime; }
  FrontEndState& state() { return frontEnd.state(); }
  Screen& screen() { return session.runtime->screen(); }
  int64_t now() const { return session.now(); }

  // Keys in the buffer now, in order. At most 15 can wait at once.
  void TypeNow(std::string_view keys) { session.platform.TypeAt(now(), keys); }
  // One key every 100 ms from now, as a player types answers: each question
  // sees its own key (an answer's last poll takes a key already waiting).
  void TypeSpread(std::string_view keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
      session.platform.TypeAt(now() + 100'000 * static_cast<int64_t>(i), keys.substr(i, 1));
    }
  }

  // Start-up and the first title entry, with the notice dismissed.
  void ToTitle() {
    EXPECT_EQ(frontEnd.StartUp(), Stage::TitleEntry);
    TypeNow("\r");
    EXPECT_EQ(frontEnd.Dispatch(Stage::TitleEntry), Stage::TitleAnimation);
  }
  // ... and one pass of the demonstration, ended by a key.
  void ToPrompt() {
    ToTitle();
    TypeNow(" ");
    EXPECT_EQ(frontEnd.Dispatch(Stage::TitleAnimation), Stage::PromptScreen);
  }

  Stage Dispatch(Stage stage) { return frontEnd.Dispatch(stage); }

  // Runs stages from `stage` until the hand-over; the path of the program
  // chained to, or "" if the flow reached `stop` first.
  std::string RunUntilHandOver(Stage stage, Stage stop = Stage::TitleEntry) {
    try {
      while (stage != stop) stage = frontEnd.Dispatch(stage);
    } catch (const ProgramExit& exit) {
      return exit.kind == ProgramExit::Kind::Chain ? exit.chainPath : "";
    }
    return "";
  }

  // Runs one stage that waits for a key forever, and stops it `after` micros
  // from now by closing the window, so the screen can be looked at.
  void RunStalled(Stage stage, int64_t after = 2'000'000) {
    session.platform.QuitAt(now() + after);
    EXPECT_THROW(frontEnd.Dispatch(stage), ProgramExit);
  }

  std::string Text(int row, int column, int length) const {
    return session.runtime->screen().TextAt(row, column, length);
  }
  std::string Settings() const { return dir.ReadFile("VEXTRONA.DAT"); }

  TempWorkDir dir;
  HeadlessSession session;
  FrontEnd frontEnd{*session.runtime};
};

inline std::string Padded(std::string text, size_t length) {
  text.resize(length, ' ');
  return text;
}

// A 40-column text row: each text at its column, blanks elsewhere.
inline std::string RowText(std::initializer_list<std::pair<int, std::string>> items) {
  std::string row(40, ' ');
  for (const auto& [column, text] : items) row.replace(column - 1, text.size(), text);
  return row;
}

// An integer as the screen prints it: sign or blank, digits, one blank.
inline std::string PrintForm(int n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

// The contents of one score file, written in its exact layout.
struct ScoreFile {
  std::array<std::string, 10> slotName;           // 1..9
  std::array<std::array<int, 7>, 10> slotBest{};  // [slot][level 1..6]
  std::array<std::string, 7> levelHighName;       // 1..6
  std::array<int, 7> levelHighScore{};

  std::string Bytes() const {
    const auto field = [](int n) {
      return Padded((n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n), 6);
    };
    std::string bytes;
    for (int slot = 1; slot <= 9; ++slot) {
      bytes += "\"" + Padded(slotName[slot], 20);
      for (int level = 1; level <= 6; ++level) bytes += field(slotBest[slot][level]);
      bytes += " \"\r\n";
    }
    for (int level = 1; level <= 6; ++level) {
      bytes += "\"" + Padded(levelHighName[level], 20) + field(levelHighScore[level]) + "\"\r\n";
    }
    return bytes + "\x1a";
  }
};

// Keys at the times a player would type them: Enter at the notice, a key
// during the first demonstration pass, then the answers one by one (the
// setup as it is, no history, joystick Momentum, the name ACE, scores kept in
// slot 7, level 3).
inline void TypeAPlayersSession(HeadlessPlatform& platform) {
  struct Typed {
    int64_t at;
    std::string_view keys;
  };
  for (const Typed& t : {Typed{1'000'000, "\r"}, Typed{4'000'000, " "}, Typed{10'000'000, "y"},
                         Typed{10'500'000, "N"}, Typed{11'000'000, "j"}, Typed{11'500'000, "m"},
                         Typed{12'000'000, "a"}, Typed{12'100'000, "c"}, Typed{12'200'000, "e"},
                         Typed{12'300'000, "\r"}, Typed{13'000'000, "y"}, Typed{15'000'000, "7"},
                         Typed{16'000'000, "3"}}) {
    platform.TypeAt(t.at, t.keys);
  }
}

}  // namespace vextron::testing
