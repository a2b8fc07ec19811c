/*
 * Draws single points and lines, checking every argument before touching the picture, then charges
 * the clock; the pen and drawing colour are left where later macro strokes pick them up.
 */
#include "services/graphics.h"

#include "services/costs.h"
#include "services/graphics_internal.h"

namespace vextron {

using graphics_detail::CheckColour;
using graphics_detail::CheckWord;

Graphics::Graphics(Screen& screen, MachineClock& clock) : screen_(screen), clock_(clock) {
  // PushSegment takes the capacity as its limit, so without this reserve the first push would
  // throw OutOfMemory.
  fillWork_.reserve(kFillWorkCapacity);
}

void Graphics::PlotPoint(int x, int y, int colour) {
  screen_.RequireGraphics();
  CheckWord(x);
  CheckWord(y);
  CheckColour(colour);
  ScreenState& state = screen_.mutableState();
  state.pen = {x, y};
  state.drawingColour = colour;
  if (graphics_detail::OnScreen(x, y)) screen_.SetPixel(x, y, static_cast<uint8_t>(colour));
  clock_.Spend(costs::kPlotPoint);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  screen_.RequireGraphics();
  for (int value : {x1, y1, x2, y2}) CheckWord(value);
  CheckColour(colour);
  const int pixels = graphics_detail::StrokeLine(screen_, x1, y1, x2, y2, colour);
  ScreenState& state = screen_.mutableState();
  // The pen keeps the requested end, even where StrokeLine clamped it into the screen.
  state.pen = {x2, y2};
  state.drawingColour = colour;
  clock_.Spend(costs::kDrawLineBase + costs::kDrawLinePerPixel * pixels);
}

}  // namespace vextron
