// Line input: a prompt, then a line typed and edited in place on the screen.
#include <algorithm>
#include <optional>

#include "services/costs.h"
#include "services/errors.h"
#include "services/keyboard.h"
#include "services/number_reading.h"

namespace vextron {
namespace {

constexpr char kScanHome = 71;
constexpr char kScanLeft = 75;
constexpr char kScanRight = 77;
constexpr char kScanEnd = 79;
constexpr char kScanDelete = 83;

// The typed line on the screen: it starts where the prompt left the cursor
// and wraps like printed text; scrolling moves it up with the picture.
class LineField {
 public:
  explicit LineField(Screen& screen)
      : screen_(screen),
        row_(screen.state().cursorRow),
        column_(screen.state().cursorColumn),
        width_(screen.state().textWidth) {}

  // Draws text from `from` on, and blanks over what was beyond its new end.
  void Redraw(const std::string& text, size_t from, size_t oldLength) {
    std::string run = text.substr(std::min(from, text.size()));
    if (oldLength > text.size()) run.append(oldLength - text.size(), ' ');
    Print(from, run);
  }

  // The input cursor: in graphics an underline over the cell, in text the
  // cell in reverse colours.
  void ShowCursor(const std::string& text, size_t at) { DrawCell(text, at, true); }
  void HideCursor(const std::string& text, size_t at) { DrawCell(text, at, false); }

  // The screen's cursor goes right after the text.
  void PlaceAfter(const std::string& text) {
    const auto [row, column] = Position(text.size());
    ScreenState& state = screen_.mutableState();
    state.cursorRow = std::clamp(row, 1, LastRow());
    state.cursorColumn = column;
  }

  // Ends the input: the cursor to the start of the next row.
  void Finish(const std::string& text) {
    PlaceAfter(text);
    // A line that filled its last row has already wrapped.
    if (text.empty() || screen_.state().cursorColumn != 1) screen_.PrintText({}, PrintEnd::NewLine);
  }

 private:
  int LastRow() const { return screen_.state().keyLineShown ? kTextRows - 1 : kTextRows; }

  std::pair<int, int> Position(size_t offset) const {
    const int linear = column_ - 1 + static_cast<int>(offset);
    return {row_ + linear / width_, linear % width_ + 1};
  }

  // Prints chars at the field's offset, a row at a time so that no piece is
  // moved to the next row before it is printed. Rows scrolled off are skipped.
  void Print(size_t offset, std::string_view chars) {
    while (!chars.empty()) {
      const auto [row, column] = Position(offset);
      const size_t room = static_cast<size_t>(width_ - column + 1);
      const size_t n = std::min(room, chars.size());
      if (row >= 1 && row <= LastRow()) {
        ScreenState& state = screen_.mutableState();
        state.cursorRow = row;
        state.cursorColumn = column;
        screen_.PrintText({chars.substr(0, n)}, PrintEnd::Stay);
        const int expectedRow = Position(offset + n).first;
        row_ -= expectedRow - screen_.state().cursorRow;  // the rows it scrolled
      }
      offset += n;
      chars.remove_prefix(n);
    }
  }

  void DrawCell(const std::string& text, size_t at, bool highlighted) {
    const char c = at < text.size() ? text[at] : ' ';
    const auto [row, column] = Position(at);
    if (row < 1 || row > LastRow()) return;
    if (screen_.InGraphics()) {
      // Drawn straight into the cell: the cursor moves nothing and never scrolls.
      const auto& glyph = kGlyphs[static_cast<uint8_t>(c)];
      const auto& underscore = kGlyphs['_'];
      const bool drawnUnderscore =
          std::any_of(underscore.begin(), underscore.end(), [](uint8_t bits) { return bits != 0; });
      for (int y = 0; y < 8; ++y) {
        uint8_t bits = glyph[y];
        if (highlighted) bits |= drawnUnderscore ? underscore[y] : (y == 7 ? 0xFF : 0);
        for (int x = 0; x < 8; ++x) {
          screen_.SetPixel((column - 1) * 8 + x, (row - 1) * 8 + y, (bits & (0x80 >> x)) ? 3 : 0);
        }
      }
      return;
    }
    const ScreenState& state = screen_.state();
    const int foreground = state.textForeground, background = state.textBackground;
    const int border = state.border;
    if (highlighted) screen_.SetColors(background, foreground & 15, border);
    const int cursorRow = state.cursorRow, cursorColumn = state.cursorColumn;
    Print(at, std::string_view(&c, 1));
    if (highlighted) screen_.SetColors(foreground, background, border);
    ScreenState& restored = screen_.mutableState();
    restored.cursorRow = cursorRow;
    restored.cursorColumn = cursorColumn;
  }

  Screen& screen_;
  int row_;
  int column_;
  int width_;
};

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A line for a string target: one item, plain or in double quotes.
std::optional<std::string> TextItem(std::string_view line) {
  std::string_view text = TrimBlanks(line);
  if (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
    const size_t close = text.find('"');
    if (close == std::string_view::npos) return std::string(text);
    if (!TrimBlanks(text.substr(close + 1)).empty()) return std::nullopt;
    return std::string(text.substr(0, close));
  }
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(text);
}

// A line for an integer target: one number in range, or nothing at all.
std::optional<int> IntegerItem(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty()) return 0;
  const NumberPrefix number = ReadNumberPrefix(text);
  if (number.length == 0 || number.length != text.size()) return std::nullopt;
  return RoundToInteger(number.value);
}

}  // namespace

std::string Keyboard::CollectLine() {
  struct Collecting {
    bool& flag;
    explicit Collecting(bool& f) : flag(f) { flag = true; }
    ~Collecting() { flag = false; }
  } collecting(collectingLine_);
  LineField field(screen_);
  std::string text;
  size_t at = 0;
  field.ShowCursor(text, at);
  for (;;) {
    const int64_t pollStart = clock_.Now();
    clock_.Observe(clock_.SpendFrom());
    const std::string key = PopKey();
    if (key.empty()) {
      // Waiting spends time, so the pacer delivers keys and shows the picture.
      clock_.Spend(costs::kReadLinePoll);
      RepeatEmptyPoll(pollStart, INT64_MAX);
      continue;
    }
    field.HideCursor(text, at);
    if (key == "\r") {
      field.Finish(text);
      return text;
    }
    if (key == "\x03") {
      field.PlaceAfter(text);
      screen_.PrintText({"*Break"}, PrintEnd::NewLine);
      throw ProgramExit{ProgramExit::Kind::Break, {}};
    }
    const size_t oldLength = text.size();
    if (key.size() == 2) {
      switch (key[1]) {
        case kScanLeft: at -= at > 0 ? 1 : 0; break;
        case kScanRight: at += at < text.size() ? 1 : 0; break;
        case kScanHome: at = 0; break;
        case kScanEnd: at = text.size(); break;
        case kScanDelete:
          if (at < text.size()) {
            text.erase(at, 1);
            field.Redraw(text, at, oldLength);
          }
          break;
        default: break;
      }
    } else if (key[0] == '\b') {
      if (at > 0) {
        text.erase(--at, 1);
        field.Redraw(text, at, oldLength);
      }
    } else if (key[0] == '\x1b') {
      text.clear();
      at = 0;
      field.Redraw(text, 0, oldLength);
    } else if (static_cast<unsigned char>(key[0]) >= 0x20 && key[0] != '\x7f') {
      if (static_cast<int>(text.size()) < kMaxLineLength) {
        text.insert(at, 1, key[0]);
        field.Redraw(text, at++, oldLength);
      }
    }
    field.ShowCursor(text, at);
  }
}

std::string Keyboard::ReadLineText(std::string_view prompt) {
  for (;;) {
    screen_.PrintText({prompt, "? "}, PrintEnd::Stay);
    if (std::optional<std::string> item = TextItem(CollectLine())) return *item;
    screen_.PrintText({"?Redo from start"}, PrintEnd::NewLine);
  }
}

int Keyboard::ReadLineInteger(std::string_view prompt) {
  for (;;) {
    screen_.PrintText({prompt, "? "}, PrintEnd::Stay);
    if (std::optional<int> item = IntegerItem(CollectLine())) return *item;
    screen_.PrintText({"?Redo from start"}, PrintEnd::NewLine);
  }
}

}  // namespace vextron
