// Reading a file open for input: items (integers and strings) and whole lines.
#include <optional>
#include <string>

#include "services/costs.h"
#include "services/errors.h"
#include "services/files.h"
#include "services/number_reading.h"

namespace vextron {
namespace {

constexpr size_t kMaxItem = 255;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void SkipBlanks(std::string_view data, size_t& position) {
  while (position < data.size() && data[position] == ' ') ++position;
}

// A line end: CR with an optional LF, or a lone LF (files edited on Linux).
bool ConsumeLineEnd(std::string_view data, size_t& position) {
  if (position >= data.size()) return false;
  if (data[position] == '\n') {
    ++position;
    return true;
  }
  if (data[position] != '\r') return false;
  ++position;
  if (position < data.size() && data[position] == '\n') ++position;
  return true;
}

// What follows an item: blanks, then one comma or one line end.
void EndItem(std::string_view data, size_t& position) {
  SkipBlanks(data, position);
  if (position < data.size() && data[position] == ',') {
    ++position;
    return;
  }
  ConsumeLineEnd(data, position);
}

// The characters from position up to a stop character, the end, or the item limit.
template <typename Stop>
std::string_view TakeUntil(std::string_view data, size_t& position, Stop stop) {
  const size_t start = position;
  while (position < data.size() && position - start < kMaxItem && !stop(data[position])) {
    ++position;
  }
  return data.substr(start, position - start);
}

// The line (from 1) that holds the byte at `position`.
int LineAt(std::string_view data, size_t position) {
  int line = 1;
  for (size_t i = 0; i < position && i < data.size(); ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= data.size() || data[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

[[noreturn]] void FailPastEnd(std::string_view data, const std::string& name) {
  const bool openLine = !data.empty() && !IsLineEnd(data.back());
  const int lines = LineAt(data, data.size()) - (openLine ? 0 : 1);
  throw RuntimeError(ErrorCode::InputPastEnd,
                     name + ": ends after " + std::to_string(lines) + (lines == 1 ? " line" : " lines"));
}

}  // namespace

int FileTable::ReadItemInteger(int fileNumber) {
  OpenFile& file = RequireInput(fileNumber);
  const std::string_view data = file.data;
  size_t position = file.position;
  SkipBlanks(data, position);
  if (position >= data.size()) FailPastEnd(data, file.name);
  const size_t start = position;
  const std::string_view text =
      TakeUntil(data, position, [](char c) { return c == ',' || c == ' ' || IsLineEnd(c); });
  // Text that is no number reads as its leading numeric part, or 0.
  const NumberPrefix number = ReadNumberPrefix(text);
  const std::optional<int> value = RoundToInteger(number.length > 0 ? number.value : 0.0);
  if (!value) {
    throw RuntimeError(ErrorCode::Overflow, file.name + " line " +
                                                std::to_string(LineAt(data, start)) + ": " +
                                                std::string(text) + " is outside -32768..32767");
  }
  EndItem(data, position);
  file.position = position;
  clock_.Spend(costs::kReadItem);
  return *value;
}

std::string FileTable::ReadItemString(int fileNumber) {
  OpenFile& file = RequireInput(fileNumber);
  const std::string_view data = file.data;
  size_t position = file.position;
  SkipBlanks(data, position);
  if (position >= data.size()) FailPastEnd(data, file.name);
  std::string item;
  // As in a line, zero bytes are no characters.
  if (data[position] == '"') {
    ++position;
    item = TakeUntil(data, position, [](char c) { return c == '"'; });
    std::erase(item, '\0');
    if (position < data.size() && data[position] == '"') ++position;
  } else {
    item = TakeUntil(data, position, [](char c) { return c == ',' || IsLineEnd(c); });
    std::erase(item, '\0');
    while (!item.empty() && item.back() == ' ') item.pop_back();
  }
  EndItem(data, position);
  file.position = position;
  clock_.Spend(costs::kReadItem);
  return item;
}

std::string FileTable::ReadFileLine(int fileNumber) {
  OpenFile& file = RequireInput(fileNumber);
  const std::string_view data = file.data;
  size_t position = file.position;
  if (position >= data.size()) FailPastEnd(data, file.name);
  std::string line;
  while (position < data.size() && !IsLineEnd(data[position]) && line.size() < kMaxItem) {
    if (data[position] != '\0') line += data[position];
    ++position;
  }
  // A longer line goes on in the next piece; one of exactly 255 ends here.
  ConsumeLineEnd(data, position);
  file.position = position;
  clock_.Spend(costs::kReadFileLine);
  return line;
}

}  // namespace vextron
