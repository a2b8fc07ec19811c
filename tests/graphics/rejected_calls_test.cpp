// Calls the services reject: the error, and nothing drawn or moved.
#include <functional>
#include <limits>

#include "services/errors.h"
#include "tests/graphics/graphics_fixture.h"

namespace vextron {
namespace {

// Feeds bad arguments to the drawing services and expects a RuntimeError with a given code. The
// table pairs a label with a call that takes the Graphics object as a parameter, so one static
// list can run against the fixture's own screen. The cases share one prepared picture, pen and
// colour without a reset in between, so a call that changed any of them would also upset later
// cases. A second test makes ordinary calls in text mode, where the mode alone is the reason to
// refuse.
struct RejectedCall {
  const char* what;
  std::function<void(Graphics&)> call;
  ErrorCode error = ErrorCode::IllegalFunctionCall;
};

const SpriteArray kSprite = {4, 1, 0x00FF};  // 2 x 1 pixels of value 3

// Rows that name no error expect IllegalFunctionCall. The angle 6.2832 is refused because a full
// turn is about 6.283185. The sprite is 2 pixels wide, so at x 319 it would need column 320.
const RejectedCall kRejectedCalls[] = {
    {"point colour 4", [](Graphics& g) { g.PlotPoint(10, 10, 4); }},
    {"point colour -1", [](Graphics& g) { g.PlotPoint(10, 10, -1); }},
    {"point x beyond 16 bits", [](Graphics& g) { g.PlotPoint(40000, 10); }, ErrorCode::Overflow},
    {"line colour 4", [](Graphics& g) { g.DrawLine(0, 0, 9, 9, 4); }},
    {"line end beyond 16 bits", [](Graphics& g) { g.DrawLine(0, 0, 9, -32769); },
     ErrorCode::Overflow},
    {"circle colour 7", [](Graphics& g) { g.DrawCircle(50, 50, 8, 7); }},
    {"circle start angle 7", [](Graphics& g) { g.DrawCircle(50, 50, 8, 3, 7.0); }},
    {"circle end angle -7", [](Graphics& g) { g.DrawCircle(50, 50, 8, 3, 0.0, -7.0); }},
    {"circle angle just past a turn", [](Graphics& g) { g.DrawCircle(50, 50, 8, 3, 0.0, 6.2832); }},
    {"circle angle not a number",
     [](Graphics& g) { g.DrawCircle(50, 50, 8, 3, std::numeric_limits<double>::quiet_NaN()); }},
    {"circle negative radius", [](Graphics& g) { g.DrawCircle(50, 50, -1); }},
    {"circle aspect 0", [](Graphics& g) { g.DrawCircle(50, 50, 8, 3, {}, {}, 0.0); }},
    {"circle aspect negative", [](Graphics& g) { g.DrawCircle(50, 50, 8, 3, {}, {}, -1.0); }},
    {"paint colour 4", [](Graphics& g) { g.PaintArea(50, 50, 4, 3); }},
    {"paint border 4", [](Graphics& g) { g.PaintArea(50, 50, 1, 4); }},
    {"sprite past the right edge", [](Graphics& g) { g.PutSprite(319, 0, kSprite); }},
    {"sprite past the bottom", [](Graphics& g) { g.PutSprite(0, 200, kSprite); }},
    {"sprite at negative x", [](Graphics& g) { g.PutSprite(-1, 0, kSprite); }},
    {"sprite at negative y", [](Graphics& g) { g.PutSprite(0, -1, kSprite); }},
    {"sprite without a size", [](Graphics& g) { g.PutSprite(0, 0, SpriteArray{4}); }},
    {"sprite negative width",
     [](Graphics& g) {
       // The pixel word is supplied, so the negative size is the one thing wrong with this array.
       g.PutSprite(0, 0, SpriteArray{-4, 1, 0});
     }},
    {"sprite negative height",
     [](Graphics& g) {
       g.PutSprite(0, 0, SpriteArray{4, -1, 0});
     }},
    // 48 bits by 2 rows needs 6 words of pixels.
    {"sprite array too short",
     [](Graphics& g) {
       // A row of 48 bits takes 6 bytes, two rows take 12, which is 6 words; five are given.
       g.PutSprite(0, 0, SpriteArray{48, 2, -1, -1, -1, -1, -1});
     }},
    {"macro unknown command", [](Graphics& g) { g.RunDrawMacro("X"); }},
};

TEST_F(GraphicsTest, RejectedCallsDrawNothingAndKeepTheState) {
  // The diagonal gives the picture something to lose, so a call that erased pixels would be
  // noticed as well as one that drew them.
  graphics.DrawLine(0, 0, 319, 199, 1);
  graphics.PlotPoint(60, 60, 2);
  // Plain auto makes a copy, so this snapshot does not follow later drawing.
  const auto picture = screen.Pixels();
  for (const RejectedCall& c : kRejectedCalls) {
    try {
      c.call(graphics);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), c.error) << c.what;
    }
    // Checked after the catch, so a call that was wrongly accepted has its effects reported too.
    EXPECT_TRUE(screen.Pixels() == picture) << c.what;
    EXPECT_EQ(screen.state().pen.x, 60) << c.what;
    EXPECT_EQ(screen.state().pen.y, 60) << c.what;
    EXPECT_EQ(screen.state().drawingColour, 2) << c.what;
  }
}

TEST(GraphicsTextMode, EveryServiceIsAnIllegalFunctionCall) {
  MachineClock clock;
  Screen screen(clock);
  Graphics graphics(screen, clock);
  // Mode 0 is set after construction, and the calls below use in-range arguments on purpose.
  screen.SetScreenMode(0, 1);
  const std::function<void()> calls[] = {
      [&] { graphics.PlotPoint(1, 1); },       [&] { graphics.DrawLine(1, 1, 5, 5); },
      [&] { graphics.DrawCircle(50, 50, 5); }, [&] { graphics.PaintArea(50, 50, 1); },
      [&] { graphics.RunDrawMacro("R2"); },    [&] { graphics.PutSprite(0, 0, kSprite); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "accepted in text mode";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
    }
  }
}

}  // namespace
}  // namespace vextron
