// Drawing on the graphics picture: points, lines, circles and arcs, fills,
// the drawing macro and sprites. All share the screen's pen and drawing colour.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/machine_clock.h"
#include "services/screen.h"

namespace vextron {

// An image as 16-bit words: width in bits, height, packed rows of 2-bit pixels.
using SpriteArray = std::vector<int16_t>;

enum class SpriteAction { Xor, Copy, Inverse, Or, And };

class Graphics {
 public:
  Graphics(Screen& screen, MachineClock& clock);

  void PlotPoint(int x, int y, int colour = 3);
  void DrawLine(int x1, int y1, int x2, int y2, int colour = 3);
  void DrawCircle(int x, int y, int radius, int colour = 3,
                  std::optional<double> startAngle = std::nullopt,
                  std::optional<double> endAngle = std::nullopt,
                  std::optional<double> aspect = std::nullopt);
  // borderColour defaults to paintColour.
  void PaintArea(int x, int y, int paintColour, std::optional<int> borderColour = std::nullopt);

  void RunDrawMacro(std::string_view text);

  void PutSprite(int x, int y, const SpriteArray& sprite, SpriteAction action = SpriteAction::Xor);
  // Where the program's sprite arrays came from ("VEXTRON.DAT items 1229-1230
  // (shipSprite)", or nothing for an array it does not know): named in the
  // error report of an array that cannot be placed.
  void SetSpriteNamer(std::function<std::string(const SpriteArray&)> namer) {
    spriteNamer_ = std::move(namer);
  }

 private:
  [[noreturn]] void FailSprite(const SpriteArray& sprite, const std::string& what) const;
  std::function<std::string(const SpriteArray&)> spriteNamer_;
  Screen& screen_;
  MachineClock& clock_;
  // PaintArea's bounded work list, kept between calls so a fill allocates nothing.
  // A segment is a part of row y still to be scanned, reached from row y - direction.
  struct Segment {
    int16_t y, xLeft, xRight, direction;
  };
  static constexpr size_t kFillWorkCapacity = 8192;
  std::vector<Segment> fillWork_;
  void PushSegment(int y, int xLeft, int xRight, int direction);

  // Draws one stroke of a drawing macro (or only moves, when blank) and returns
  // its line cost; the pen follows the unclamped target.
  int64_t MacroStroke(int dx, int dy, int count, bool blank);
};

}  // namespace vextron
