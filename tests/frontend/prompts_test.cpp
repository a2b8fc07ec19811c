// The prompt screen: answers, their memory and order, the name step, the
// time-out, and the settings each path hands over.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/frontend/frontend_session.h"

namespace vextron {
namespace {

using testing::FrontEndSession;
using testing::Padded;
using testing::ScoreFile;
using testing::SettingsFileBytes;
using testing::Stage;

// The two blanks at the end bring the text to 27 columns, the length of "Control -
// JOYSTICK-Momentum", so a comparison also catches letters left over from a longer mode line.
const std::string kDirect = "Control - JOYSTICK-Direct  ";

// Gives each test one session already standing at the prompt screen. Tests that loop over cases
// make a session per case instead, so that no answer, file or clock reading carries over from one
// case to the next.
class Prompts : public ::testing::Test {
 protected:
  void SetUp() override { f.ToPrompt(); }

  // Hands over from the prompt screen; the settings file written.
  std::string HandOver() {
    // The run has to come first: the settings file is written on the way to the hand-over. Just
    // the file name of the chained program is compared, not its directory. The final screen can
    // still be read after this returns.
    const std::string chained = f.RunUntilHandOver(Stage::PromptScreen);
    EXPECT_EQ(std::filesystem::path(chained).filename(), os::ProgramFileName("VTR"));
    return f.Settings();
  }

  FrontEndSession f;
};

// Five Enters are enough for setup, history, control, name and level. Enter at the control
// question picks JD in one go, which skips the mode question, and an empty name skips the record
// question.
TEST_F(Prompts, EnterAtEveryQuestionHandsOverTheDefaults) {
  f.TypeSpread("\r\r\r\r\r");
  // The arguments are, in order: picture shift, colour monitor, control mode, sound, scores
  // recorded, level, slot and name. Here that is shift 44, colour on, mode 3 (direct), sound on,
  // nothing recorded, level 1, no slot, no name.
  EXPECT_EQ(HandOver(), SettingsFileBytes(44, 1, 3, 1, 0, 1, 0, ""));
  EXPECT_EQ(f.Text(5, 3, 36), "Monitor & Sound Setup OK - Y or N? Y");
  EXPECT_EQ(f.Text(7, 3, 36), "Review Score History     - Y or N? N");
  EXPECT_EQ(f.Text(9, 3, 37), "Keyboard or Joystick     - K or J? JD");
  EXPECT_EQ(f.Text(11, 3, 38), std::string(38, ' ')) << "no joystick mode question";
  EXPECT_EQ(f.Text(13, 3, 14), "Your Name: ?  ");
  EXPECT_EQ(f.Text(15, 3, 38), std::string(38, ' ')) << "no name, no record question";
  EXPECT_EQ(f.Text(17, 3, 19), "Level - 1 thru 6? 1");
  EXPECT_EQ(f.Text(1, 9, 21), "> > V E X T R O N < <");
  EXPECT_EQ(f.Text(19, 1, 40), std::string(40, '*'));
  EXPECT_EQ(f.Text(21, 3, 18), "Present Modes Are:");
  EXPECT_EQ(f.Text(23, 8, 23), "Monitor - COLOR        ");
  EXPECT_EQ(f.Text(24, 8, 13), "Sound   - ON ");
  EXPECT_EQ(f.Text(25, 8, 27), kDirect);
  EXPECT_EQ(f.screen().state().textForeground, 15);
  EXPECT_EQ(f.screen().state().textBackground, 5);
  EXPECT_EQ(f.screen().state().border, 1);
}

TEST(PromptControl, SetsTheControlModeAndShowsItInThePresentModesBlock) {
  struct Case {
    std::string keys;  // after Y and N, up to the name
    int controlMode;
    std::string controlLine;
    std::string modeAnswer;  // at row 11; empty: the question is not asked
  };
  // Keys that fit no choice are passed over: "xk" ends as K, and in "jqd" the q is skipped and d
  // picks direct. Enter after J takes D with the mode question shown, while Enter at the control
  // question itself gives mode 3 without asking it.
  const Case cases[] = {
      {"K", 1, "Control - KEYBOARD          ", ""},
      {"xk", 1, "Control - KEYBOARD          ", ""},
      {"jm", 2, "Control - JOYSTICK-Momentum", "M"},
      {"jqd", 3, kDirect, "D"},
      {"JD", 3, kDirect, "d"},  // echoed as typed, Caps Lock swapping the case
      {"J\r", 3, kDirect, "D"},
      {"\r", 3, kDirect, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FrontEndSession f;
    f.ToPrompt();
    // The last two Enters leave the name empty and take level 1, so the control mode is the one
    // setting that differs between the cases.
    f.TypeSpread("YN" + c.keys + "\r\r");
    f.RunUntilHandOver(Stage::PromptScreen);
    EXPECT_EQ(f.Settings(), SettingsFileBytes(44, 1, c.controlMode, 1, 0, 1, 0, ""));
    EXPECT_EQ(f.Text(25, 8, 28), Padded(c.controlLine, 28));
    if (c.modeAnswer.empty()) {
      EXPECT_EQ(f.Text(11, 3, 36), std::string(36, ' '));
    } else {
      // The question takes 35 columns from column 3, which puts the answer at column 38, the same
      // column as in the other Y/N and K/J rows.
      EXPECT_EQ(f.Text(11, 3, 36), "Momentum or Direct Mode  - M or D? " + c.modeAnswer);
    }
  }
}

TEST_F(Prompts, EchoesAnIgnoredKeyAtTheAnswerColumn) {
  f.TypeNow("q");
  // The ignored key does not count as an answer, so the question runs into its time-out. The echo
  // is still on the screen to be read afterwards.
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  EXPECT_EQ(f.Text(5, 38, 1), "Q") << "typed under Caps Lock";
}

TEST(PromptNames, ANameOfUpToTwentyCharactersIsPaddedAndHandedOver) {
  // Typed under Caps Lock: the letters come out in capitals.
  struct Case {
    std::string typed, name;
  };
  // The lengths are 3, 20 and 1. The second name is ten letters, a blank and nine letters, so it
  // sits exactly on the limit and shows that a blank inside a name is kept.
  for (const Case& c :
       {Case{"ace", "ACE"}, Case{"abcdefghij klmnopqrs", "ABCDEFGHIJ KLMNOPQRS"}, Case{"a", "A"}}) {
    const std::string& name = c.name;
    SCOPED_TRACE(name);
    FrontEndSession f;
    f.ToPrompt();
    f.TypeSpread("YNK" + c.typed + "\rn4");
    f.RunUntilHandOver(Stage::PromptScreen);
    EXPECT_EQ(f.Settings(), SettingsFileBytes(44, 1, 1, 1, 0, 4, 0, name));
    EXPECT_EQ(f.state().playerName, Padded(name, 20));
    EXPECT_EQ(f.Text(15, 3, 36), "Personal Scores Recorded - Y or N? N");
  }
}

// With row 15 left out, the 3 goes straight to the level question and arrives in the settings as
// level 3.
TEST_F(Prompts, AnEmptyNameSkipsTheRecordQuestion) {
  f.TypeSpread("YNK\r3");
  EXPECT_EQ(HandOver(), SettingsFileBytes(44, 1, 1, 1, 0, 3, 0, ""));
  EXPECT_EQ(f.Text(15, 3, 36), std::string(36, ' '));
  EXPECT_EQ(f.Text(17, 3, 19), "Level - 1 thru 6? 3");
}

TEST_F(Prompts, ANameOfTwentyOneCharactersIsRefusedAndAskedForAgain) {
  // After Y, N, J and M come the letters a to u, which are 21 characters, one more than is
  // allowed.
  f.TypeSpread("YNJMabcdefghijklmnopqrstu\r");
  const int64_t start = f.now();
  // A refusal ends the stage and names the same stage as the next one, so a second dispatch is
  // needed to ask for the name again.
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::PromptScreen);
  EXPECT_EQ(f.Text(13, 2, 39), "20 Characters Max. Please Reenter      ");
  // 3 * 20000 * 50 is 3,000,000 microseconds: the whole dispatch, with the message on show, has to
  // last at least three emulated seconds.
  EXPECT_GE(f.now() - start, 3 * 20000 * 50);

  // Only the name is asked again; the answers before it are shown.
  f.TypeSpread("bob\rN\r");
  // Mode 2 comes from the J and M typed before the refusal, so this also proves that the earlier
  // answers still count and are not merely drawn again.
  EXPECT_EQ(HandOver(), SettingsFileBytes(44, 1, 2, 1, 0, 1, 0, "BOB"));
  EXPECT_EQ(f.Text(5, 38, 1), "Y");
  EXPECT_EQ(f.Text(7, 38, 1), "N");
  EXPECT_EQ(f.Text(9, 38, 1), "J");
  EXPECT_EQ(f.Text(11, 38, 1), "M");
  EXPECT_EQ(f.Text(13, 3, 16), "Your Name: ? BOB");
}

TEST(PromptNames, AQuotedNameWithACommaOrOnlyBlanksIsRefusedAndAskedForAgain) {
  // The cases are a comma inside a name, blanks alone, a comma alone and a comma at the end. The
  // quotes matter: they let the comma and the blanks reach the name check as part of the text.
  for (const char* typed : {"\"smith, j\"", "\"   \"", "\",\"", "\"a,\""}) {
    SCOPED_TRACE(typed);
    FrontEndSession f;
    f.ToPrompt();
    f.TypeSpread(std::string("YNK") + typed + "\r");
    EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::PromptScreen);
    EXPECT_EQ(f.Text(13, 2, 39), "No Commas or Blank Names. Reenter      ");
    f.TypeSpread("bob\rN\r");
    EXPECT_EQ(f.RunUntilHandOver(Stage::PromptScreen).empty(), false);
    EXPECT_EQ(f.Settings(), SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "BOB"));
  }
}

TEST_F(Prompts, ReturnsFromTheSetupMenuWithSetupAnsweredAndGoesOnToHistory) {
  f.TypeNow("N");
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::SetupMenu);
  f.TypeNow("0");
  EXPECT_EQ(f.Dispatch(Stage::SetupMenu), Stage::PromptScreen);
  // There is one Enter for each question left. If setup were asked again it would use up the
  // first, and the level question would be left waiting for a key.
  f.TypeSpread("\r\r\r\r");  // history, control, name, level
  EXPECT_EQ(HandOver(), SettingsFileBytes(44, 1, 3, 1, 0, 1, 0, ""));
  EXPECT_EQ(f.Text(5, 38, 1), "N");
}

TEST_F(Prompts, ReturnsFromTheScoreHistoryWithHistoryAnsweredAndGoesOnToControl) {
  // Caps Lock turns y into Y and Y into y, so the pair shows that both cases are taken as yes.
  f.TypeSpread("yY");
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::ScoreHistoryMenu);
  f.TypeNow("0");
  EXPECT_EQ(f.Dispatch(Stage::ScoreHistoryMenu), Stage::PromptScreen);
  f.TypeSpread("K\r\r");
  EXPECT_EQ(HandOver(), SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, ""));
  EXPECT_EQ(f.Text(5, 38, 1), "Y");
  EXPECT_EQ(f.Text(7, 38, 1), "Y");
}

TEST(PromptSlots, RecordOpensTheSlotListOfTheChosenModesFile) {
  struct Case {
    std::string control;
    int controlMode;
    int slot;  // both ends of the list can be chosen
  };
  for (const Case& c : {Case{"K", 1, 9}, Case{"jm", 2, 1}, Case{"\r", 3, 5}}) {
    SCOPED_TRACE(c.controlMode);
    FrontEndSession f;
    // All three files exist and each name carries its mode's number, so a list read from the wrong
    // file shows up in the comparison.
    for (int mode = 1; mode <= 3; ++mode) {
      ScoreFile file;
      for (int slot = 1; slot <= 9; ++slot) {
        file.slotName[slot] = "MODE " + std::to_string(mode) + " SLOT " + std::to_string(slot);
      }
      // An empty slot must still get its numbered row, with 20 blanks in place of the name.
      file.slotName[2] = "";
      f.dir.WriteFile("SCORES" + std::to_string(mode) + ".VEX", file.Bytes());
    }
    f.ToPrompt();
    f.TypeSpread("YN" + c.control + "ace\rY");
    EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::SlotRegistration);
    f.TypeNow(std::to_string(c.slot));
    EXPECT_EQ(f.Dispatch(Stage::SlotRegistration), Stage::PromptScreen);

    EXPECT_EQ(f.Text(1, 9, 21), "> > V E X T R O N < <");
    EXPECT_EQ(f.Text(3, 3, 32), "Players Scores Are Recorded For:");
    for (int slot = 1; slot <= 9; ++slot) {
      const std::string name =
          slot == 2 ? ""
                    : "MODE " + std::to_string(c.controlMode) + " SLOT " + std::to_string(slot);
      // Slots 1 to 9 stand on rows 5 to 13. The 26 columns are a blank, the digit, four blanks and
      // the name padded to 20.
      EXPECT_EQ(f.Text(slot + 4, 9, 26), " " + std::to_string(slot) + "    " + Padded(name, 20));
    }
    EXPECT_EQ(f.Text(15, 1, 39), "Enter # to be Recorded Under - 1 thru 9");
    EXPECT_EQ(f.Text(17, 1, 29), "      or Enter 0 to Return  \xDB");
    const std::string& line = f.state().controlLine[c.controlMode];
    EXPECT_EQ(f.Text(21, 2, static_cast<int>(line.size())), line);
    EXPECT_EQ(f.Text(23, 2, 32), "Your Name - ACE                 ");

    f.TypeNow("6");
    f.RunUntilHandOver(Stage::PromptScreen);
    // The level is the one question left after the slot list. The fifth value is now 1 and the
    // seventh is the slot chosen.
    EXPECT_EQ(f.Settings(), SettingsFileBytes(44, 1, c.controlMode, 1, 1, 6, c.slot, "ACE"));
    EXPECT_EQ(f.Text(15, 38, 1), "Y");
  }
}

TEST_F(Prompts, ZeroAtTheSlotListRecordsNothingAndOtherKeysAreIgnored) {
  f.TypeSpread("YNKace\rY");
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::SlotRegistration);
  f.TypeNow("a");
  f.session.platform.KeyAt(f.now(), Key::F1);
  f.TypeNow("0");
  EXPECT_EQ(f.Dispatch(Stage::SlotRegistration), Stage::PromptScreen);
  f.TypeNow("\r");
  // The name is handed over even though nothing is recorded: the recording flag and the slot are
  // both 0. The Y on row 15 is the answer as typed, so it does not tell whether scores are
  // recorded.
  EXPECT_EQ(HandOver(), SettingsFileBytes(44, 1, 1, 1, 0, 1, 0, "ACE"));
  EXPECT_EQ(f.Text(15, 38, 1), "Y") << "the answer stays as given";
}

TEST(PromptTimeOut, AnyUnansweredQuestionLeadsBackToTheTitle) {
  // The cases stop, in order, at the setup, history, control, mode, record and level questions.
  const std::string cases[] = {"", "Y", "YN", "YNJ", "YNKace\r", "YNK\r"};
  for (const std::string& keys : cases) {
    SCOPED_TRACE(keys);
    FrontEndSession f;
    f.ToPrompt();
    f.TypeSpread(keys);
    EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
    // The settings file belongs to the hand-over, so a session that falls back to the title must
    // not have written one.
    EXPECT_FALSE(f.dir.Exists("VEXTRONA.DAT"));
  }
}

TEST_F(Prompts, AnUnansweredQuestionTimesOutAfterEightToFifteenSeconds) {
  const int64_t start = f.now();
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  // The clock counts microseconds. The measured time also goes into the test report, where a
  // change within the bounds can be seen although the test passes.
  const double seconds = static_cast<double>(f.now() - start) / 1e6;
  RecordProperty("timeout_millis", static_cast<int>(seconds * 1000));
  EXPECT_GE(seconds, 8.0);
  EXPECT_LE(seconds, 15.0);
}

TEST_F(Prompts, AKeyInTheLastPollStillCountsButTheTimeOutWins) {
  // Measure when the unanswered question gives up, then answer Y a moment
  // before that in a second run: the key is taken, yet the title follows.
  const int64_t start = f.now();
  f.Dispatch(Stage::PromptScreen);
  const int64_t timeOut = f.now() - start;

  FrontEndSession g;
  g.ToPrompt();
  // This relies on both sessions taking the same time to give up: the length measured in the first
  // places the key 700 microseconds before the end of the second.
  g.session.platform.TypeAt(g.now() + timeOut - 700, "Y");
  EXPECT_EQ(g.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  EXPECT_EQ(g.state().prompts[0].answerText, "Y");
}

TEST_F(Prompts, APausedMachineSpendsNoneOfTheTimeOut) {
  const int64_t start = f.now();
  f.Dispatch(Stage::PromptScreen);
  const int64_t timeOut = f.now() - start;

  // Paused half way for ten minutes; the Y that goes on is not an answer.
  FrontEndSession g;
  g.ToPrompt();
  HeadlessPlatform& platform = g.session.platform;
  const int64_t begin = g.now();
  platform.KeyAt(platform.now() + timeOut / 2, Key::Pause);
  platform.TypeAt(platform.now() + timeOut / 2 + 600'000'000, "Y");
  EXPECT_EQ(g.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  // The emulated clock stands still during the pause, so the time spent must equal the unpaused
  // run exactly, not roughly.
  EXPECT_EQ(g.now() - begin, timeOut);
  EXPECT_EQ(g.state().prompts[0].answerText, "");
  EXPECT_EQ(platform.pauses(), 1);
  // The platform's clock did run on through the pause, so it must be ahead by the ten minutes,
  // less 20 milliseconds of allowance.
  EXPECT_GE(platform.now() - g.now(), 600'000'000 - 20'000);
}

TEST_F(Prompts, AfterATimeOutTheTitleComesBackWithoutTheNoticeAndEverythingIsAskedAgain) {
  f.TypeSpread("YNK\r");  // no name; the level question times out
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  // Reading the sprite file again, or waiting at the notice, would fail here.
  std::filesystem::remove(f.dir.path() / "VEXTRON.DAT");
  // Ends the session after 30 seconds, so that a title waiting for a key fails the test instead of
  // hanging it.
  f.session.platform.QuitAt(f.now() + 30'000'000);
  EXPECT_EQ(f.Dispatch(Stage::TitleEntry), Stage::TitleAnimation);
  EXPECT_EQ(f.state().titleSpritesShown, 0);
  f.TypeNow(" ");
  EXPECT_EQ(f.Dispatch(Stage::TitleAnimation), Stage::PromptScreen);
  EXPECT_NE(f.screen().Pixel(17, 110), 0) << "the still kind-4 sprite is drawn again";

  // The keyboard choice is kept; the questions are asked again from the first.
  f.TypeNow("N");
  // N opens the setup menu, which shows that the setup question is the one being asked, not the
  // level question that timed out.
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::SetupMenu);
  EXPECT_EQ(f.Text(25, 8, 28), "Control - KEYBOARD          ");
}

TEST_F(Prompts, AKeyAlreadyWaitingAfterAnAnswerIsTakenByTheSameQuestion) {
  struct Case {
    std::string keys;
    Stage next;
    std::string shown;
  };
  // The second key lands in the last poll: N there still opens the menu, and
  // Y cannot take it back; a key used up that way does not reach History.
  for (const Case& c : {Case{"yn", Stage::SetupMenu, "N"}, Case{"ny", Stage::SetupMenu, "Y"},
                        Case{"yy", Stage::TitleEntry, "Y"}}) {
    SCOPED_TRACE(c.keys);
    FrontEndSession g;
    g.ToPrompt();
    // Both keys are put in at once. Tests that mean one key for each question use TypeSpread,
    // since a key already waiting would be used up by the question before.
    g.TypeNow(c.keys);
    EXPECT_EQ(g.Dispatch(Stage::PromptScreen), c.next);
    EXPECT_EQ(g.Text(5, 38, 1), c.shown);
  }
}

TEST(PromptRun, APlayersWholeSessionHandsOverWhatWasChosen) {
  FrontEndSession f;
  testing::TypeAPlayersSession(f.session.platform);
  // Goes through the front end's own loop from the start, where the other tests dispatch one stage
  // at a time, so the passage between stages is covered too.
  const ProgramOutcome outcome = f.session.Run([&](Runtime&) { f.frontEnd.Run(); });
  EXPECT_EQ(std::filesystem::path(outcome.chainPath).filename(), os::ProgramFileName("VTR"));
  EXPECT_EQ(f.Settings(), SettingsFileBytes(44, 1, 2, 1, 1, 3, 7, "ACE"));
}

}  // namespace
}  // namespace vextron
