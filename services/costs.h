// What each service cost on the original machine, in emulated microseconds.
// The game has no wait in a plain pass, so its pace is the sum of these
// figures: they are calibrated so that a level-1 pass (three targets, the
// thermometer's four lines, the ship's two placements) takes 20 to 35 ms and
// the front end's unanswered question (19000 polls of ReadKey, LocateText and
// a one-character PrintText) times out after 8 to 15 s. Change them only
// together with the calibration tests.
#pragma once

#include <cstdint>

namespace vextron::costs {

// A counted wait: one step of an empty counting loop.
constexpr int64_t kWaitCount = 50;

// Screen and text. A mode change reprograms the adapter and clears 16 KB.
constexpr int64_t kSetScreenMode = 20000;
constexpr int64_t kClearScreen = 8000;
constexpr int64_t kSetColors = 100;
constexpr int64_t kLocateText = 100;
constexpr int64_t kSetHorizontalShift = 50;
constexpr int64_t kPrintTextBase = 150;   // per call
constexpr int64_t kPrintTextPerChar = 120;  // per character cell written
constexpr int64_t kScroll = 6000;         // moving the whole picture up one row

// Drawing: a base per call plus a figure per pixel written.
constexpr int64_t kPlotPoint = 150;
constexpr int64_t kDrawLineBase = 250;
constexpr int64_t kDrawLinePerPixel = 12;
constexpr int64_t kDrawCircleBase = 400;
constexpr int64_t kDrawCirclePerPoint = 25;
constexpr int64_t kPaintAreaBase = 500;
constexpr int64_t kPaintAreaPerPixel = 6;
constexpr int64_t kDrawMacroPerCommand = 120;  // parsing a command, plus its stroke's line

// Sprites: the call, then a figure per pixel of the rectangle.
constexpr int64_t kPutSpriteBase = 700;
constexpr int64_t kPutSpritePerPixel = 8;

// Keyboard, joystick, traps.
constexpr int64_t kReadKey = 300;
constexpr int64_t kSetKeyTrap = 300;
constexpr int64_t kTrapKey = 60;
constexpr int64_t kReadStick = 1200;  // counting polls of the game port
constexpr int64_t kReadTrigger = 60;
constexpr int64_t kEnableTriggers = 60;
constexpr int64_t kSetKeyLine = 200;      // rewriting row 25
// One look at the keyboard while a line is typed, with the short wait after it.
constexpr int64_t kReadLinePoll = 1000;

// Files: opening and closing touch the disk; items are parsed from a buffer.
constexpr int64_t kOpenFile = 30000;
constexpr int64_t kCloseFile = 20000;
constexpr int64_t kReadItem = 400;
constexpr int64_t kReadFileLine = 600;
constexpr int64_t kWriteLine = 700;
// Waiting for another program's update of a file, between two tries.
constexpr int64_t kUpdateLockRetry = 5000;

// Arithmetic services.
constexpr int64_t kRandom = 1000;  // single-precision arithmetic in software
constexpr int64_t kSeedRandom = 60;
constexpr int64_t kClockText = 200;

// Sound: programming the timer for one tone or note.
constexpr int64_t kPlayTone = 150;
constexpr int64_t kPlayTuneElement = 200;

}  // namespace vextron::costs
