// RunDrawMacro: the one-letter stroke language of the outline drawings.
#include <cstdint>
#include <optional>

#include "services/costs.h"
#include "services/graphics.h"
#include "services/graphics_internal.h"

namespace vextron {
namespace {

constexpr int kMaxDigits = 5;

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The number after a command letter, if one is written; a letter, a
// semicolon or the end of the text right after the command means none.
std::optional<int> ReadNumber(std::string_view text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos == text.size()) return std::nullopt;
  const auto first = static_cast<unsigned char>(text[pos]);
  // The letter stays unread and becomes the next command: "UR5" goes up 1, then right 5.
  if (IsLetter(first) || first == ';') return std::nullopt;
  int sign = 1;
  if (first == '+' || first == '-') {
    sign = first == '-' ? -1 : 1;
    ++pos;
  }
  int value = 0;
  int digits = 0;
  while (pos < text.size() && IsDigit(static_cast<unsigned char>(text[pos]))) {
    // Five digits keep the value within 99999, so it cannot overflow an int; leading zeros count
    // too.
    if (++digits > kMaxDigits) IllegalFunctionCall();
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  // Catches a sign without digits and any other stray character.
  if (digits == 0) IllegalFunctionCall();
  if (pos < text.size() && text[pos] == ';') ++pos;
  return sign * value;
}

// One step of a stroke; y grows downwards, so U has dy -1.
struct Direction {
  char letter;
  int dx, dy;
};
constexpr Direction kDirections[] = {{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
                                     {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1}};

}  // namespace

int64_t Graphics::MacroStroke(int dx, int dy, int count, bool blank) {
  ScreenState& state = screen_.mutableState();
  // A negative count reverses the stroke: "U-5" moves down 5.
  const int targetX = state.pen.x + dx * count;
  const int targetY = state.pen.y + dy * count;
  // A stroke that takes the pen out of the 16-bit range is malformed.
  if (targetX < INT16_MIN || targetX > INT16_MAX || targetY < INT16_MIN || targetY > INT16_MAX) {
    IllegalFunctionCall();
  }
  int64_t cost = 0;
  if (!blank) {
    // Both end pixels are drawn, so "R10" inside the screen costs 11 pixels and "R0" still plots
    // one.
    const int pixels = graphics_detail::StrokeLine(screen_, state.pen.x, state.pen.y, targetX,
                                                   targetY, state.drawingColour);
    cost = costs::kDrawLineBase + costs::kDrawLinePerPixel * pixels;
  }
  // Keeping the unclamped target lets a shape that leaves the screen come back to the right place,
  // since strokes are relative to the pen.
  state.pen = {targetX, targetY};
  return cost;
}

void Graphics::RunDrawMacro(std::string_view text) {
  screen_.RequireGraphics();
  int64_t cost = 0;
  // Set by B and cleared by the next stroke, so it outlasts spaces and colour changes: in
  // "BC1U5R5" U5 only moves and R5 draws.
  bool blank = false;
  size_t pos = 0;
  while (pos < text.size()) {
    auto command = static_cast<unsigned char>(text[pos++]);
    if (command == ' ' || command == ';') continue;
    // Clearing this bit turns a small letter into its capital, so 'u' matches 'U' below.
    if (command >= 'a') command &= ~0x20;
    cost += costs::kDrawMacroPerCommand;
    if (command == 'B') {
      blank = true;
      continue;
    }
    if (command == 'C') {
      const std::optional<int> colour = ReadNumber(text, pos);
      if (!colour) IllegalFunctionCall();
      graphics_detail::CheckColour(*colour);
      // Takes effect from the next stroke and stays set after the macro ends.
      screen_.mutableState().drawingColour = *colour;
      continue;
    }
    const Direction* direction = nullptr;
    for (const Direction& d : kDirections) {
      if (d.letter == command) direction = &d;
    }
    if (direction == nullptr) IllegalFunctionCall();
    const int count = ReadNumber(text, pos).value_or(1);
    cost += MacroStroke(direction->dx, direction->dy, count, blank);
    blank = false;
  }
  // Command and line costs are summed and charged in one go when the text is used up.
  clock_.Spend(cost);
}

}  // namespace vextron
