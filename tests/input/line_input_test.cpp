// Line input: prompt, echo, editing, the redo of a bad line, Ctrl-Break.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

// Control characters of a script that stand for editing keys.
constexpr char kLeft = '\x11', kRight = '\x12', kHome = '\x13', kEnd = '\x14', kDel = '\x15';

// Types a script from `at` on, one key every 10 ms; returns the time after it.
int64_t Type(HeadlessPlatform& platform, int64_t at, const std::string& script) {
  // The five constants become key presses without text; everything else, including \r, \b and
  // \x1b, goes through TypeAt. The time returned is 10 ms after the last key, so a quit set there
  // comes once the script is done.
  for (char c : script) {
    switch (c) {
      case kLeft: platform.KeyAt(at, Key::Left); break;
      case kRight: platform.KeyAt(at, Key::Right); break;
      case kHome: platform.KeyAt(at, Key::Home); break;
      case kEnd: platform.KeyAt(at, Key::End); break;
      case kDel: platform.KeyAt(at, Key::Delete); break;
      default: platform.TypeAt(at, std::string(1, c)); break;
    }
    at += 10'000;
  }
  return at;
}

struct LineSession {
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  explicit LineSession(int mode = 1) {
    rt.screen().SetScreenMode(mode, mode == 1 ? 0 : 1);
    // The tests below write on row 25 and compare whole rows, so the key line is switched off.
    rt.keyboard().SetKeyLine(false);
  }
  std::string Row(int row) const { return rt.screen().TextAt(row, 1, 40); }
  // A millisecond ahead, so that input scheduled before the ReadLine call falls due during it.
  int64_t Soon() const { return rt.clock().Now() + 1000; }
};

// TextAt fills a row out with blanks, so they are cut before comparing. Leading blanks stay, since
// they would show text in the wrong column.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(ReadLine, EditsTheLineAndTakesOneItem) {
  struct Case {
    const char* what;
    std::string script;
    std::variant<std::string, int> result;
  };
  const std::string k300(300, 'N');
  // In the Left and Right case, two steps left put the cursor on B and X goes in before it, giving
  // AXBC. Two steps right reach the end, the third has no effect, and Y is appended: AXBCY. In the
  // long case 45 of the 300 letters are refused, but Enter still ends the line.
  const Case cases[] = {
      {"outer blanks removed", "  JO SMITH  \r", std::string("JO SMITH")},
      {"a quoted text up to its quote", "\" A, B \"\r", std::string(" A, B ")},
      {"an empty line", "\r", std::string()},
      {"Backspace", "ABC\b\bX\r", std::string("AX")},
      {"Left and Right move within the line",
       std::string("ABC") + kLeft + kLeft + "X" + kRight + kRight + kRight + "Y\r",
       std::string("AXBCY")},
      {"Home and End", std::string("BC") + kHome + "A" + kEnd + "D\r", std::string("ABCD")},
      {"Delete", std::string("ABC") + kHome + kDel + "\r", std::string("BC")},
      {"Backspace at the start does nothing", std::string("A") + kHome + "\b\r", std::string("A")},
      {"Esc erases the line",
       "ABC\x1b"
       "DE\r",
       std::string("DE")},
      {"at most 255 characters", k300 + "\r", std::string(255, 'N')},
      {"an integer", " -7 \r", -7},
      {"an integer rounds", "2.5\r", 3},
      {"an empty integer line", "\r", 0},
      {"an exponent", "1E3\r", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineSession s;
    Type(s.session.platform, s.Soon(), c.script);
    // The type held in result picks the reader: an int calls ReadLineInteger, a string
    // ReadLineText.
    if (std::holds_alternative<int>(c.result)) {
      EXPECT_EQ(s.rt.keyboard().ReadLineInteger("SCORE "), std::get<int>(c.result));
    } else {
      EXPECT_EQ(s.rt.keyboard().ReadLineText("Your Name: "), std::get<std::string>(c.result));
    }
    // The whole script must have been used up, so the line cannot have ended before its Enter.
    EXPECT_FALSE(s.session.platform.pendingInput());
  }
}

TEST(ReadLine, ABadLineIsTypedAgainFromTheStart) {
  struct Case {
    const char* what;
    const char* first;
    bool integer;
  };
  // The two range cases lie one step outside -32768 to 32767. Commas split a text line as well, so
  // "A,B" counts as two items and is refused.
  const Case cases[] = {
      {"two items", "1,2\r", true},
      {"not a number", "abc\r", true},
      {"text after the number", "12 34\r", true},
      {"a number and letters", "5x\r", true},
      {"above the range", "32768\r", true},
      {"below the range", "-32769\r", true},
      {"a comma in a text", "A,B\r", false},
      {"text after the quote", "\"A\"B\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineSession s;
    Type(s.session.platform, s.Soon(), std::string(c.first) + "9\r");
    if (c.integer) {
      EXPECT_EQ(s.rt.keyboard().ReadLineInteger("N"), 9);
    } else {
      EXPECT_EQ(s.rt.keyboard().ReadLineText("N"), "9");
    }
    // The refused line stays on the screen as it was typed; the length minus one leaves out its
    // final \r, which is not shown.
    EXPECT_EQ(Trimmed(s.Row(1)), "N? " + Trimmed(std::string(c.first, strlen(c.first) - 1)));
    EXPECT_EQ(Trimmed(s.Row(2)), "?Redo from start");
    EXPECT_EQ(Trimmed(s.Row(3)), "N? 9");
    EXPECT_EQ(s.rt.screen().state().cursorRow, 4);
    EXPECT_EQ(s.rt.screen().state().cursorColumn, 1);
  }
}

TEST(ReadLine, ShowsThePromptAQuestionMarkAndACursor) {
  struct Case {
    std::string script;
    const char* shown;  // an underlined letter reads back as no character
  };
  // The prompt with its question mark and blank takes 13 columns, so 16 are read to include the
  // cursor and what follows it. After Left the cursor underlines the B, and TextAt gives a
  // question mark for that cell.
  const Case cases[] = {
      {"", "Your Name: ? _  "},
      {"AB", "Your Name: ? AB_"},
      {std::string("AB") + kLeft, "Your Name: ? A? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    LineSession s;
    s.rt.screen().LocateText(5, 3);
    const int64_t end = Type(s.session.platform, s.Soon(), c.script);
    // No Enter is typed, so ReadLineText can only be left by the ProgramExit, and the screen stays
    // as it was with the cursor showing.
    s.session.platform.QuitAt(end);  // the program ends while the line is open
    EXPECT_THROW(s.rt.keyboard().ReadLineText("Your Name: "), ProgramExit);
    EXPECT_EQ(s.rt.screen().TextAt(5, 3, 16), c.shown);
  }
}

TEST(ReadLine, TheTextScreensCursorIsAReversedCell) {
  LineSession s(0);
  s.session.platform.TypeAt(s.Soon(), "AB");
  s.session.platform.QuitAt(s.Soon() + 40'000);
  EXPECT_THROW(s.rt.keyboard().ReadLineText("?"), ProgramExit);
  // The prompt "?" gets its own "? " and then AB, filling columns 1 to 5. The cursor is therefore
  // on the blank in column 6, where 0x07 becomes 0x70: the two halves of the attribute change
  // places.
  EXPECT_EQ(s.Row(1).substr(0, 6), "?? AB ");
  EXPECT_EQ(s.rt.screen().Cell(1, 5).attribute, 0x07);
  EXPECT_EQ(s.rt.screen().Cell(1, 6).attribute, 0x70);
}

TEST(ReadLine, ALongLineWrapsAndScrollsWithTheScreen) {
  LineSession s;
  // Starts on the last row, so the wrap scrolls the screen once and Enter scrolls it again: the
  // first part of the line ends on row 23 and the rest on row 24.
  s.rt.screen().LocateText(25, 1);
  const std::string typed = std::string(30, 'A') + std::string(30, 'B');
  Type(s.session.platform, s.Soon(), typed + "\b\b" + kHome + "Z\r");
  EXPECT_EQ(s.rt.keyboard().ReadLineText("NAME"), "Z" + typed.substr(0, 58));
  // "NAME? " takes 6 of 40 columns and leaves 34: Z, thirty A and three B. Two of the thirty B
  // were erased, so 25 remain for the next row.
  EXPECT_EQ(s.Row(23), "NAME? Z" + std::string(30, 'A') + "BBB");
  EXPECT_EQ(Trimmed(s.Row(24)), std::string(25, 'B'));
  EXPECT_EQ(Trimmed(s.Row(25)), "");
  EXPECT_EQ(s.rt.screen().state().cursorRow, 25);
}

TEST(ReadLine, WaitsInEmulatedTimeUntilEnter) {
  LineSession s;
  const int64_t typedAt = s.rt.clock().Now() + 2'000'000;
  s.session.platform.TypeAt(typedAt, "7\r");
  EXPECT_EQ(s.rt.keyboard().ReadLineInteger("LEVEL"), 7);
  EXPECT_GE(s.rt.clock().Now(), typedAt);
  EXPECT_LT(s.rt.clock().Now(), typedAt + 10'000);
  // The screen has to be presented while the line waits, not only after Enter.
  EXPECT_GT(s.session.platform.presentCount(), 0);
}

TEST(ReadLine, CtrlBreakPrintsBreakAndEndsTheProgram) {
  LineSession s;
  s.session.platform.TypeAt(s.Soon(), "AB");
  KeyModifiers ctrl;
  ctrl.ctrl = true;
  s.session.platform.KeyAt(s.Soon() + 30'000, Key::Pause, ctrl);
  // Run turns the break into an exit status. ReadLineText must not return, and the ADD_FAILURE
  // after it catches a break treated as the end of the line.
  const ProgramOutcome outcome = s.session.Run([](Runtime& rt) {
    rt.keyboard().ReadLineText("Your Name: ");
    ADD_FAILURE() << "the line ended";
  });
  EXPECT_EQ(outcome.exitStatus, 130);
  EXPECT_EQ(Trimmed(s.Row(1)), "Your Name: ? AB*Break");
}

}  // namespace
}  // namespace vextron
