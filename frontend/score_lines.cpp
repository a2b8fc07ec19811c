#include "frontend/score_lines.h"

#include <optional>

#include "datafiles/score_file.h"
#include "services/errors.h"
#include "services/number_reading.h"

namespace vextron {

std::vector<std::string> ReadScoreLines(FileTable& files, int controlMode, int count) {
  std::vector<std::string> lines(static_cast<size_t>(count) + 1);
  files.OpenTextFile(ScoreFileName(controlMode), FileMode::Input, 1);
  for (int n = 1; n <= count; ++n) lines[static_cast<size_t>(n)] = files.ReadFileLine(1);
  files.CloseFile(1);
  return lines;
}

std::string LineField(std::string_view line, int first, int length) {
  const auto start = static_cast<size_t>(first - 1);
  if (start >= line.size()) return {};
  return std::string(line.substr(start, static_cast<size_t>(length)));
}

int LineNumber(std::string_view line, int first, int length) {
  const std::string field = LineField(line, first, length);
  const size_t start = field.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  const NumberPrefix number = ReadNumberPrefix(std::string_view(field).substr(start));
  const std::optional<int> value = RoundToInteger(number.length > 0 ? number.value : 0.0);
  if (!value) throw RuntimeError(ErrorCode::Overflow, "a score outside -32768..32767");
  return *value;
}

}  // namespace vextron
