/*
 * Turns a control mode's score file into a ScoreRecords and back. The file is fifteen lines: nine
 * slot lines, each a name and six bests, then six level lines, each a name and one score. Reading
 * takes all the lines, then cuts fixed character positions out of them. Writing builds the same
 * columns, so the widths of name and score fields must agree on both sides. Both work on a file
 * that is already open; LoadScoreFile adds the opening and closing.
 */
#include "datafiles/score_file.h"

#include <optional>
#include <string_view>

#include "services/errors.h"
#include "services/number_reading.h"

namespace vextron {
namespace {

constexpr int kSlots = 9;
constexpr int kLevels = 6;
constexpr size_t kNameLength = 20;
constexpr size_t kFieldLength = 6;

// Characters from 1-based position `first` to `last` of a line; positions past
// its end give nothing, so a short hand-edited line reads as blanks.
std::string_view Positions(std::string_view line, size_t first, size_t last) {
  // substr throws when its start lies past the end, so that case returns early; a field cut off
  // partway gives the characters it has.
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

// Blank-padded to its width; a longer name is cut so the fields stay in place.
void PadName(std::string& name) { name.resize(kNameLength, ' '); }

std::string ScoreField(int score, const std::string& file) {
  // The range bounds the text too: "-32768" fills the six characters exactly, while a longer
  // number would lose digits in the resize below.
  if (score < -32768 || score > 32767) {
    throw RuntimeError(ErrorCode::Overflow,
                       file + ": score " + std::to_string(score) + " is outside -32768..32767");
  }
  std::string field = NumberText(score);
  field.resize(kFieldLength, ' ');
  return field;
}

void WriteQuoted(FileTable& files, int fileNumber, const std::string& text) {
  files.WriteLine(fileNumber, {std::string_view(text)}, WriteForm::Quoted);
}

}  // namespace

int ScoreFieldValue(std::string_view field, const std::string& where) {
  const size_t start = field.find_first_not_of(' ');
  // A blank or missing field counts as a score of 0.
  if (start == std::string_view::npos) return 0;
  const NumberPrefix number = ReadNumberPrefix(field.substr(start));
  // Text with no number at its start also gives 0; only a number that cannot be rounded into the
  // integer range is an error.
  const std::optional<int> value = RoundToInteger(number.length > 0 ? number.value : 0.0);
  if (!value) {
    size_t end = field.find_last_not_of(' ');
    throw RuntimeError(ErrorCode::Overflow, where + ": score " +
                                                std::string(field.substr(start, end - start + 1)) +
                                                " is outside -32768..32767");
  }
  return *value;
}

std::string ScoreFileName(int controlMode) {
  const std::string digits = std::to_string(controlMode);
  // Only the last digit counts: mode 3 gives "SCORES3.VEX", and 12 would give "SCORES2.VEX".
  return "SCORES" + digits.substr(digits.size() - 1) + ".VEX";
}

void ReadScoreFile(FileTable& files, int fileNumber, ScoreRecords& records) {
  // Element 0 stays unused, so an index is also the line number that an error reports.
  std::string lines[kSlots + kLevels + 1];
  for (int n = 1; n <= kSlots + kLevels; ++n) lines[n] = files.ReadFileLine(fileNumber);
  const std::string& name = files.NameOf(fileNumber);
  auto where = [&](int line) { return name + " line " + std::to_string(line); };
  for (int l = 1; l <= kLevels; ++l) {
    const std::string_view line = lines[kSlots + l];
    records.levelHighName[l] = std::string(Positions(line, 2, 21));
    records.levelHighScore[l] = ScoreFieldValue(Positions(line, 22, 27), where(kSlots + l));
  }
  for (int s = 1; s <= kSlots; ++s) {
    const std::string_view line = lines[s];
    records.slotName[s] = std::string(Positions(line, 2, 21));
    for (int l = 1; l <= kLevels; ++l) {
      // Level 1 starts at 22, right after the name, and level 6 at 52, ending at 57.
      const size_t first = static_cast<size_t>(6 * l + 16);
      records.slotBest[s][l] = ScoreFieldValue(Positions(line, first, first + 5), where(s));
    }
  }
}

void WriteScoreFile(FileTable& files, int fileNumber, ScoreRecords& records) {
  // Build every line first: a score out of range stops before anything is written.
  const std::string& name = files.NameOf(fileNumber);
  std::string lines[kSlots + kLevels + 1];
  for (int s = 1; s <= kSlots; ++s) {
    // Pads the caller's record itself, so after a save the names in memory have the same 20
    // characters as those in the file.
    PadName(records.slotName[s]);
    lines[s] = records.slotName[s];
    for (int l = 1; l <= kLevels; ++l) lines[s] += ScoreField(records.slotBest[s][l], name);
    lines[s] += ' ';
  }
  for (int l = 1; l <= kLevels; ++l) {
    PadName(records.levelHighName[l]);
    lines[kSlots + l] = records.levelHighName[l] + ScoreField(records.levelHighScore[l], name);
  }
  for (int n = 1; n <= kSlots + kLevels; ++n) WriteQuoted(files, fileNumber, lines[n]);
}

ScoreRecords LoadScoreFile(FileTable& files, int controlMode) {
  ScoreRecords records;
  files.OpenTextFile(ScoreFileName(controlMode), FileMode::Input, 1);
  ReadScoreFile(files, 1, records);
  files.CloseFile(1);
  return records;
}

}  // namespace vextron
