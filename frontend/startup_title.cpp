// Start-up, the notice, the title screen and its demonstration.
#include <array>

#include "frontend/front_end.h"
#include "frontend/title_letters.h"

namespace vextron {
namespace {

// Checks the display adapter, sets up the session's defaults and runs the title screen with its
// demonstration. StartUp leads to TitleEntry, which draws the still picture and leads to
// TitleAnimation; that repeats TitlePass until a key turns up, then goes on to the prompt screen.
// The stages share the settings in s_, among them the screen mode, the sound switch and the loaded
// sprites. Moving figures are drawn by exclusive-or, so each pass relies on exactly what the one
// before left on the screen.
constexpr int kDisplaySegment = 0xB800;
constexpr uint8_t kDisplayProbe = 0x75;
constexpr int kEquipmentByte = 0x410;
constexpr uint8_t kInitialVideoHighBit = 0x20;
constexpr int kKeyboardStatusByte = 0x417;
constexpr uint8_t kCapsLockBit = 0x40;
constexpr uint8_t kNumLockBit = 0x20;

constexpr int kShortPauseCounts = 2000;
constexpr int kLongPauseCounts = 6000;
constexpr int kMoverStepCounts = 300;
// Kind 6 moves one pixel per step and the side movers two, so its wait is 50 counts a pixel
// against their 150.
constexpr int kDropStepCounts = 50;
constexpr int kAfterToneCounts = 1000;
constexpr int kNoAdapterCounts = 20000;

// Eight lines, an empty one after the second and the eighth. Each is shorter
// than the row: a full row would wrap and leave an extra empty row.
constexpr std::array<std::string_view, 8> kNotice = {
    "Steer your gun ship and fire the VEX",    "RAY up at seven kinds of targets.",
    "Keys: Left and Right steer, Down stops,", "F9 or the space bar fires the ray.",
    "Joystick: Momentum mode sets the speed,", "Direct mode the place of your ship.",
    "Each shot costs score, energy and heat;", "run dry or overheat and a ship is lost.",
};

// Left edges 35 pixels apart; a letter is at most 31 wide, which leaves at least 4 blank columns:
// the first ends by 70 and the next starts at 75.
constexpr std::array<int, kTitleLetterCount> kLetterX = {40, 75, 110, 145, 180, 215, 250};

}  // namespace

FrontEnd::Stage FrontEnd::StartUp() {
  Screen& screen = rt_.screen();
  // Display memory is there only if a byte written to it reads back the same.
  rt_.PokeByte(kDisplaySegment, 0, kDisplayProbe);
  if (rt_.PeekByte(kDisplaySegment, 0) != kDisplayProbe) {
    screen.ClearScreen();
    Print(10, 4, "SORRY, A COLOR ADAPTER IS REQUIRED");
    rt_.Wait(kNoAdapterCounts);
    rt_.EndProgram();
  }
  // A 40-column colour start-up mode, Caps Lock on, Num Lock off.
  rt_.PokeByte(0, kEquipmentByte, rt_.PeekByte(0, kEquipmentByte) & ~kInitialVideoHighBit);
  // Each change reads the byte back first, so the other keyboard bits survive: 0x20 becomes 0x60
  // here and 0x40 after the next line.
  rt_.PokeByte(0, kKeyboardStatusByte, rt_.PeekByte(0, kKeyboardStatusByte) | kCapsLockBit);
  rt_.PokeByte(0, kKeyboardStatusByte, rt_.PeekByte(0, kKeyboardStatusByte) & ~kNumLockBit);

  // Makes the first TitleEntry show the notice and load the sprites; later entries find 1 and skip
  // both.
  s_.dataLoaded = 0;
  s_.soundOn = 1;
  s_.horizontalShift = 44;
  s_.monitorColor = 1;
  rt_.keyboard().SetKeyLine(false);

  s_.controlMode = 3;
  // Empties the keyboard buffer, so keys typed before this point answer nothing later.
  while (!rt_.keyboard().ReadKey().empty()) {
  }

  // Element 0 is a filler, so the control mode, 1 to 3, can be the index. The trailing blanks let
  // a shorter text cover a longer one printed at the same place.
  s_.controlLine = {"", "Control - KEYBOARD          ", "Control - JOYSTICK-Momentum",
                    "Control - JOYSTICK-Direct  "};
  s_.modeName = {"", "KEYBOARD", "JOYSTICK-Momentum", "JOYSTICK-Direct"};
  return Stage::TitleEntry;
}

// Only works out the fields from textScreen and monitorColor; the caller must set textScreen first
// and then pass the results to the screen itself.
void FrontEnd::ScreenSetup() {
  // The colour switch means "colour on" in text mode and "colour off" in
  // graphics mode, so the two branches pass opposite values.
  if (s_.textScreen == 1) {
    s_.screenMode = 0;
    if (s_.monitorColor == 1) {
      s_.colorSwitch = 1;
      s_.foregroundColor = 15;
      s_.backgroundColor = 5;
      s_.borderColor = 1;
    } else {
      s_.colorSwitch = 0;
      s_.foregroundColor = 7;
      s_.backgroundColor = 0;
      s_.borderColor = 0;
    }
  } else {
    // The three text colours keep their old values in this branch, so a graphics caller has to
    // name its own.
    s_.screenMode = 1;
    s_.colorSwitch = s_.monitorColor == 1 ? 0 : 1;
  }
}

void FrontEnd::ApplyScreen() {
  Screen& screen = rt_.screen();
  s_.textScreen = 1;
  ScreenSetup();
  screen.SetScreenMode(s_.screenMode, s_.colorSwitch);
  screen.SetColors(s_.foregroundColor, s_.backgroundColor, s_.borderColor);
  screen.ClearScreen();
  // A mode change puts the picture back in its standard place.
  screen.SetHorizontalShift(s_.horizontalShift);
}

void FrontEnd::ShortPause() { rt_.Wait(kShortPauseCounts); }
void FrontEnd::LongPause() { rt_.Wait(kLongPauseCounts); }

FrontEnd::Stage FrontEnd::TitleEntry() {
  Screen& screen = rt_.screen();
  Graphics& graphics = rt_.graphics();
  screen.ClearScreen();
  s_.textScreen = 0;
  ScreenSetup();
  screen.SetScreenMode(s_.screenMode, s_.colorSwitch);
  screen.SetColors(0, 1);
  screen.SetHorizontalShift(s_.horizontalShift);

  // Each return to the title forgets which questions were answered and which score slot was
  // chosen.
  for (PromptMemory& memory : s_.prompts) memory.answered = 0;
  s_.scoreSlot = 0;

  if (s_.dataLoaded == 0) {
    NoticeScreen();
    s_.dataLoaded = 1;
    LoadSpriteFile(rt_.files(), s_.sprites);
    NameSpritesInErrors(rt_.graphics(), s_.sprites);
    screen.ClearScreen();
  }

  DrawTitleWord();

  ShortPause();
  // The new picture has no standing targets yet; the first pass draws them and later ones must
  // not.
  s_.titleSpritesShown = 0;
  Print(7, 12, FirstCredit());
  Print(9, 2, kSecondCredit);
  ShortPause();

  // An outer frame in colour 3, then one 3 pixels further in; the demonstration stays inside it.
  graphics.DrawLine(0, 100, 319, 100, 3);
  graphics.DrawLine(319, 100, 319, 199, 3);
  graphics.DrawLine(319, 199, 0, 199, 3);
  graphics.DrawLine(0, 199, 0, 100, 3);
  graphics.DrawLine(3, 103, 316, 103, 2);
  graphics.DrawLine(316, 103, 316, 196, 2);
  graphics.DrawLine(316, 196, 3, 196, 2);
  graphics.DrawLine(3, 196, 3, 103, 2);
  LongPause();

  Print(11, 9, "Press Any Key to Start ");
  rt_.keyboard().ReadKey();  // a key typed while the title was drawn is not the answer

  Copy(kBlankSmallSprite, 4, 149);
  // The second exclusive-or cancels the first, so the pair leaves the picture unchanged.
  Put(kKind1Sprite, 5, 150);
  Put(kKind1Sprite, 5, 150);
  return Stage::TitleAnimation;
}

void FrontEnd::NoticeScreen() {
  Screen& screen = rt_.screen();
  Print(1, 9, kBanner);
  Print(3, 13, FirstCredit());
  screen.LocateText(5, 9);
  screen.PrintText({kSecondCredit});
  screen.PrintText({});
  for (size_t line = 0; line < kNotice.size(); ++line) {
    screen.PrintText({kNotice[line]});
    if (line == 1 || line == 7) screen.PrintText({});
  }
  rt_.keyboard().ReadLineText("Hit C/R to Continue.");
  // Stays on the screen while TitleEntry loads the sprites, and is cleared after that.
  Print(11, 8, "LOADING, PLEASE STANDBY");
}

void FrontEnd::DrawTitleWord() {
  Graphics& graphics = rt_.graphics();
  for (int letter = 0; letter < kTitleLetterCount; ++letter) {
    // Sets the pen at the letter's top-left corner, where its macro expects to start.
    graphics.PlotPoint(kLetterX[letter], 10, 2);
    graphics.RunDrawMacro(kTitleLetters[letter]);
  }
}

FrontEnd::Stage FrontEnd::TitleAnimation() {
  for (;;) {
    TitlePass();
    // The only look at the keyboard in a pass: a key typed during it counts here.
    if (!rt_.keyboard().ReadKey().empty()) return Stage::PromptScreen;
    // The pass leaves these three figures standing. Putting each again at its final place removes
    // it, so these positions must match the ends of the moves in TitlePass.
    Put(kKind1FireSprite, 94, 150);
    Put(kKind2FireSprite, 202, 150);
    Put(kKind6Sprite, 145, 151);
    Print(20, 9, "  ");
    Print(20, 30, "  ");
    Print(18, 19, "  ");
    s_.titleSpritesShown = 1;
  }
}

void FrontEnd::TitlePass() {
  // Kind 1 flies in from the left, stops and fires.
  for (int x = 5; x <= 93; x += 2) {
    Put(kKind1Sprite, x, 150);
    rt_.Wait(kMoverStepCounts);
    Put(kKind1Sprite, x, 150);
  }
  Put(kKind1Sprite, 94, 150);
  ShortPause();
  Put(kKind1Sprite, 94, 150);
  Copy(kBlankSmallSprite, 93, 149);
  Put(kKind1FireSprite, 94, 150);
  // The ray is a pair of lines, taken away again by drawing it in colour 0. It ends at row 194,
  // short of the inner frame line at 196.
  VerticalPair(101, 102, 160, 194, 1);
  if (s_.soundOn == 1) {
    Tone(200);
    rt_.Wait(kAfterToneCounts);
  } else {
    // With the sound off a longer pause stands in for the tone, so the ray still stays visible for
    // a while.
    ShortPause();
  }
  VerticalPair(101, 102, 160, 194, 0);
  Print(20, 9, "20");
  LongPause();

  // Standing targets are drawn in the first pass only; a second exclusive-or would wipe them out.
  if (s_.titleSpritesShown == 0) Put(kKind4Sprite, 6, 105);
  Print(15, 5, "100");
  LongPause();

  // Kind 2 flies in from the right, stops and fires.
  int x2 = 294;
  Copy(kBlankMediumSprite, x2 - 1, 149);
  Put(kKind2Sprite, x2, 150);
  Put(kKind2Sprite, x2, 150);
  // 46 steps of 2 pixels bring x2 from 294 to 202, the place TitleAnimation uses to remove the
  // firing figure.
  for (int step = 0; step < 46; ++step) {
    Put(kKind2Sprite, x2, 150);
    rt_.Wait(kMoverStepCounts);
    Put(kKind2Sprite, x2, 150);
    x2 -= 2;
  }
  Put(kKind2Sprite, x2, 150);
  ShortPause();
  Put(kKind2Sprite, x2, 150);
  Copy(kBlankMediumSprite, x2 - 1, 149);
  Put(kKind2FireSprite, x2, 150);
  VerticalPair(x2 + 9, x2 + 10, 165, 194, 2);
  if (s_.soundOn == 1) {
    Tone(300);
    rt_.Wait(kAfterToneCounts);
  } else {
    ShortPause();
  }
  VerticalPair(x2 + 9, x2 + 10, 165, 194, 0);
  Print(20, 30, "30");
  LongPause();

  if (s_.titleSpritesShown == 0) Put(kKind3Sprite, 291, 105);
  Print(15, 34, "60");
  LongPause();

  // Kind 6 drops from the top of the frame and fires three times.
  Copy(kBlankMediumSprite, 144, 104);
  Put(kKind6Sprite, 145, 105);
  Put(kKind6Sprite, 145, 105);
  // Ends at row 150, one above the resting place at 151.
  for (int y = 105; y <= 150; ++y) {
    Put(kKind6Sprite, 145, y);
    rt_.Wait(kDropStepCounts);
    Put(kKind6Sprite, 145, y);
  }
  Put(kKind6Sprite, 145, 151);
  ShortPause();
  for (int shot = 0; shot < 3; ++shot) {
    VerticalPair(154, 156, 160, 195, 2);
    // Silent when the sound is off; the pause is the same either way.
    Tone(500);
    ShortPause();
    VerticalPair(154, 156, 160, 195, 0);
    ShortPause();
  }
  Print(18, 19, "50");
  LongPause();

  if (s_.titleSpritesShown == 0) Put(kKind5Sprite, 4, 171);
  Print(23, 5, "50");
  LongPause();
  if (s_.titleSpritesShown == 0) Put(kKind7Sprite, 291, 175);
  Print(23, 34, "50");
  LongPause();
}

// Exclusive-or drawing: the same sprite put twice at one place restores what was beneath it, which
// is how figures move without a saved background.
void FrontEnd::Put(int spriteNumber, int x, int y) {
  rt_.graphics().PutSprite(x, y, s_.sprites[spriteNumber], SpriteAction::Xor);
}

// Replaces whatever is there, so a blank sprite clears its area whatever was drawn before; a
// second copy does not undo it.
void FrontEnd::Copy(int spriteNumber, int x, int y) {
  rt_.graphics().PutSprite(x, y, s_.sprites[spriteNumber], SpriteAction::Copy);
}

void FrontEnd::Tone(int frequency) {
  if (s_.soundOn == 1) rt_.speaker().PlayTone(frequency, 1);
}

void FrontEnd::VerticalPair(int x1, int x2, int yTop, int yBottom, int colour) {
  rt_.graphics().DrawLine(x1, yTop, x1, yBottom, colour);
  rt_.graphics().DrawLine(x2, yTop, x2, yBottom, colour);
}

}  // namespace vextron
