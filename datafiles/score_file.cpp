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
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

// The number a field starts with after its blanks, read as every number of the
// files is; no number gives 0.
int FieldValue(std::string_view field, int lineNumber) {
  const size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  const NumberPrefix number = ReadNumberPrefix(field.substr(start));
  const std::optional<int> value = RoundToInteger(number.length > 0 ? number.value : 0.0);
  if (!value) {
    throw RuntimeError(ErrorCode::Overflow, "score file line " + std::to_string(lineNumber) +
                                                ": a score outside -32768..32767");
  }
  return *value;
}

// Blank-padded to its width; a longer name is cut so the fields stay in place.
void PadName(std::string& name) { name.resize(kNameLength, ' '); }

std::string ScoreField(int score) {
  if (score < -32768 || score > 32767) {
    throw RuntimeError(ErrorCode::Overflow, "a score outside -32768..32767");
  }
  std::string field = NumberText(score);
  field.resize(kFieldLength, ' ');
  return field;
}

void WriteQuoted(FileTable& files, int fileNumber, const std::string& text) {
  files.WriteLine(fileNumber, {std::string_view(text)}, WriteForm::Quoted);
}

}  // namespace

std::string ScoreFileName(int controlMode) {
  const std::string digits = std::to_string(controlMode);
  return "SCORES" + digits.substr(digits.size() - 1) + ".VEX";
}

void ReadScoreFile(FileTable& files, int fileNumber, ScoreRecords& records) {
  std::string lines[kSlots + kLevels + 1];
  for (int n = 1; n <= kSlots + kLevels; ++n) lines[n] = files.ReadFileLine(fileNumber);
  for (int l = 1; l <= kLevels; ++l) {
    const std::string_view line = lines[kSlots + l];
    records.levelHighName[l] = std::string(Positions(line, 2, 21));
    records.levelHighScore[l] = FieldValue(Positions(line, 22, 27), kSlots + l);
  }
  for (int s = 1; s <= kSlots; ++s) {
    const std::string_view line = lines[s];
    records.slotName[s] = std::string(Positions(line, 2, 21));
    for (int l = 1; l <= kLevels; ++l) {
      const size_t first = static_cast<size_t>(6 * l + 16);
      records.slotBest[s][l] = FieldValue(Positions(line, first, first + 5), s);
    }
  }
}

void WriteScoreFile(FileTable& files, int fileNumber, ScoreRecords& records) {
  // Build every line first: a score out of range stops before anything is written.
  std::string lines[kSlots + kLevels + 1];
  for (int s = 1; s <= kSlots; ++s) {
    PadName(records.slotName[s]);
    lines[s] = records.slotName[s];
    for (int l = 1; l <= kLevels; ++l) lines[s] += ScoreField(records.slotBest[s][l]);
    lines[s] += ' ';
  }
  for (int l = 1; l <= kLevels; ++l) {
    PadName(records.levelHighName[l]);
    lines[kSlots + l] = records.levelHighName[l] + ScoreField(records.levelHighScore[l]);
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
