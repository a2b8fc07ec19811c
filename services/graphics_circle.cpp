// Circles, ellipses and arcs: the outline is generated octant by octant in
// doubled coordinates, each point tagged with its place along the perimeter
// so that arcs and radius lines can pick their points.
#include <climits>
#include <cmath>
#include <numbers>

#include "services/costs.h"
#include "services/graphics.h"
#include "services/graphics_internal.h"

namespace vextron {
namespace {

using graphics_detail::OnScreen;

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// The aspect as a scale numerator over 256, applied to the horizontal offsets
// for an aspect of 1 or more and to the vertical ones below 1.
struct OffsetScale {
  int numerator = 256;
  bool horizontal = false;

  static int Scaled(int w, int a) { return (w * a + 128) / 256; }
  int H(int w) const { return horizontal ? Scaled(w, numerator) : w; }
  int T(int w) const { return horizontal ? w : Scaled(w, numerator); }
};

OffsetScale ScaleFor(double aspect) {
  if (aspect < 1.0) return {static_cast<int>(std::lround(aspect * 256.0)), false};
  return {static_cast<int>(std::lround(256.0 / aspect)), true};
}

// An end of the arc: its perimeter position and whether it takes a radius line.
struct ArcEnd {
  long position;
  bool radiusLine = false;
  bool lineDrawn = false;
};

ArcEnd EndFor(double angle, int perimeter) {
  return {static_cast<long>(std::floor(std::fabs(angle) / kFullTurn * perimeter + 0.5)),
          angle < 0.0};
}

void CheckAngle(const std::optional<double>& angle) {
  if (angle && !(std::fabs(*angle) <= kFullTurn)) IllegalFunctionCall();
}

}  // namespace

void Graphics::DrawCircle(int x, int y, int radius, int colour, std::optional<double> startAngle,
                          std::optional<double> endAngle, std::optional<double> aspect) {
  screen_.RequireGraphics();
  graphics_detail::CheckWord(x);
  graphics_detail::CheckWord(y);
  graphics_detail::CheckWord(radius);
  graphics_detail::CheckColour(colour);
  if (radius < 0) IllegalFunctionCall();
  CheckAngle(startAngle);
  CheckAngle(endAngle);
  const double aspectValue = aspect.value_or(5.0 / 6.0);
  if (!(aspectValue > 0.0) || !std::isfinite(aspectValue)) IllegalFunctionCall();

  const OffsetScale scale = ScaleFor(aspectValue);
  const int n = static_cast<int>(std::lround(radius / std::numbers::sqrt2));
  const int perimeter = 8 * n;
  ArcEnd start = startAngle ? EndFor(*startAngle, perimeter) : ArcEnd{0};
  ArcEnd end = endAngle ? EndFor(*endAngle, perimeter) : ArcEnd{LONG_MAX};
  const bool wrapped = start.position > end.position;
  if (wrapped) std::swap(start, end);

  const auto value = static_cast<uint8_t>(colour);
  int64_t plotted = 0;
  auto point = [&](int px, int py, long position) {
    const bool inArc = wrapped ? (position <= start.position || position >= end.position)
                               : (position >= start.position && position <= end.position);
    if (!inArc || !OnScreen(px, py)) return;
    bool line = false;
    for (ArcEnd* e : {&start, &end}) {
      if (position == e->position && e->radiusLine && !e->lineDrawn) {
        e->lineDrawn = true;
        line = true;
      }
    }
    if (line) {
      plotted += graphics_detail::StrokeLine(screen_, x, y, px, py, colour);
    } else {
      screen_.SetPixel(px, py, value);
      ++plotted;
    }
  };

  int bigX = 2 * radius;
  int bigY = 0;
  int e = 0;
  for (;;) {
    if (bigY % 2 == 0) {
      const int u = (bigX + 1) / 2;
      const int v = bigY / 2;
      const int hu = scale.H(u), hv = scale.H(v), tu = scale.T(u), tv = scale.T(v);
      point(x + hu, y - tv, v);
      point(x - hv, y - tu, 2 * n + v);
      point(x - hu, y + tv, 4 * n + v);
      point(x + hv, y + tu, 6 * n + v);
      point(x + hv, y - tu, 2 * n - v);
      point(x - hu, y - tv, 4 * n - v);
      point(x - hv, y + tu, 6 * n - v);
      point(x + hu, y + tv, 8 * n - v);
      if (bigY >= bigX) break;
    }
    ++bigY;
    e += 2 * bigY - 1;
    if (e >= 0) {
      e -= 2 * bigX - 1;
      --bigX;
    }
  }

  ScreenState& state = screen_.mutableState();
  state.pen = {x, y};
  state.drawingColour = colour;
  clock_.Spend(costs::kDrawCircleBase + costs::kDrawCirclePerPoint * plotted);
}

}  // namespace vextron
