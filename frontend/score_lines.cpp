/*
 * Reads the leading lines of a score file into memory, then cuts names and scores out of them by
 * position, so the file is closed before any field is examined.
 */
#include "frontend/score_lines.h"

#include "datafiles/score_file.h"

namespace vextron {

std::vector<std::string> ReadScoreLines(FileTable& files, int controlMode, int count) {
  // One extra element lets the index equal the line number.
  std::vector<std::string> lines(static_cast<size_t>(count) + 1);
  files.OpenTextFile(ScoreFileName(controlMode), FileMode::Input, 1);
  for (int n = 1; n <= count; ++n) lines[static_cast<size_t>(n)] = files.ReadFileLine(1);
  files.CloseFile(1);
  return lines;
}

std::string LineField(std::string_view line, int first, int length) {
  const auto start = static_cast<size_t>(first - 1);
  // Without this test, substr would throw for a start beyond a short line's end.
  if (start >= line.size()) return {};
  return std::string(line.substr(start, static_cast<size_t>(length)));
}

int LineNumber(const std::vector<std::string>& lines, int lineNumber, int controlMode, int first,
               int length) {
  const std::string field = LineField(lines[static_cast<size_t>(lineNumber)], first, length);
  return ScoreFieldValue(field, ScoreFileName(controlMode) + " line " + std::to_string(lineNumber));
}

}  // namespace vextron
