// The music macro language of PlayTune.
#include <algorithm>
#include <cctype>
#include <cstddef>

#include "services/costs.h"
#include "services/errors.h"
#include "services/speaker.h"

namespace vextron {
namespace {

// Octave 6, C to B, in Hz; lower octaves halve them.
constexpr int kTopOctave[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                5920, 6272, 6645, 7040, 7459, 7902};
// Semitone of A to G within the octave.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};
// A whole note at tempo 1 (four quarters of about a minute each) lasts this many slices.
constexpr int kLengthSlices = 139776;
constexpr int kMaxElementSlices = 65535;

int NoteFrequency(int octave, int semitone) {
  const int shift = 6 - octave;
  const int top = kTopOctave[semitone];
  return shift == 0 ? top : (top + (1 << (shift - 1))) >> shift;
}

// Reads the macro string one command at a time.
class MacroReader {
 public:
  explicit MacroReader(std::string_view text) : text_(text) {}

  // The next command letter (upper case), or 0 at the end.
  char NextCommand() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    return pos_ < text_.size() ? Take() : 0;
  }

  char Peek() {
    SkipBlanks();
    return pos_ < text_.size() ? Upper(text_[pos_]) : 0;
  }
  char Take() { return Upper(text_[pos_++]); }

  bool AtNumber() {
    const char c = Peek();
    return c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c));
  }

  // An optional sign and up to five digits, within [low, high].
  int Number(int low, int high) {
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') negative = Take() == '-';
    int value = 0;
    int digits = 0;
    while (digits < 5 && pos_ < text_.size() &&
           std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      ++digits;
    }
    if (digits == 0) IllegalFunctionCall();
    if (negative) value = -value;
    if (value < low || value > high) IllegalFunctionCall();
    return value;
  }

  int Dots() {
    int dots = 0;
    while (Peek() == '.') {
      ++pos_;
      ++dots;
    }
    return dots;
  }

 private:
  static char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

void Speaker::PlayTune(std::string_view text) {
  MacroReader reader(text);
  // A note's or pause's length in slices, with its dots.
  auto elementSlices = [&](int n) {
    int slices = kLengthSlices / (music_.tempo * n);
    // Durations are held in 16 bits: dots past that keep the longest.
    for (int dots = reader.Dots(); dots > 0; --dots) {
      slices = std::min(slices * 3 / 2, kMaxElementSlices);
    }
    return slices;
  };
  callStart_ = clock_.Now();
  for (char command = reader.NextCommand(); command != 0 && !Broken();
       command = reader.NextCommand()) {
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        int semitone = kLetterSemitone[command - 'A'];
        const char accidental = reader.Peek();
        if (accidental == '#' || accidental == '+' || accidental == '-') {
          reader.Take();
          const bool sharp = accidental != '-';
          // Only the notes with a black key beside them have a sharp or flat.
          if (sharp && (command == 'B' || command == 'E')) IllegalFunctionCall();
          if (!sharp && (command == 'C' || command == 'F')) IllegalFunctionCall();
          semitone += sharp ? 1 : -1;
        }
        const int n = reader.AtNumber() ? reader.Number(1, 64) : music_.length;
        QueueNote(kTimerHz / NoteFrequency(music_.octave, semitone), elementSlices(n), false);
        break;
      }
      case 'P': {
        QueueNote(0, elementSlices(reader.Number(1, 64)), true);
        break;
      }
      case 'O': music_.octave = reader.Number(0, 6); break;
      case 'L': music_.length = reader.Number(1, 64); break;
      case 'T': music_.tempo = reader.Number(32, 255); break;
      case 'M': {
        const char mode = reader.Peek() == 0 ? 0 : reader.Take();
        switch (mode) {
          case 'S': music_.articulation = Articulation::Staccato; break;
          case 'N': music_.articulation = Articulation::Normal; break;
          case 'L': music_.articulation = Articulation::Legato; break;
          case 'F': music_.foreground = true; break;
          case 'B': music_.foreground = false; break;
          default: IllegalFunctionCall();
        }
        break;
      }
      default: IllegalFunctionCall();
    }
  }
}

void Speaker::QueueNote(int divisor, int slices, bool pause) {
  if (slices <= 0) return;
  clock_.Spend(costs::kPlayTuneElement);
  if (pause) {
    Queue(0, slices, music_.foreground);
    return;
  }
  int sounding = slices;
  int silent = 0;
  switch (music_.articulation) {
    case Articulation::Normal: sounding = slices * 7 / 8, silent = slices / 8; break;
    case Articulation::Staccato: sounding = slices * 3 / 4, silent = slices / 4; break;
    case Articulation::Legato: break;
  }
  Queue(divisor, sounding == 0 ? 1 : sounding, music_.foreground);
  if (silent > 0) Queue(0, silent, music_.foreground);
}

}  // namespace vextron
