// The ship under the keyboard's traps and in the two joystick modes.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/game.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;

constexpr int kShipWidth = 12, kShipHeight = 5;

// A solid ship and its blank, small enough to count pixels by hand.
SpriteArray SolidSprite(int16_t fill) {
  SpriteArray sprite = {2 * kShipWidth, kShipHeight};
  sprite.resize(2 + (kShipHeight * 3 + 1) / 2, fill);
  return sprite;
}

class ShipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.runtime->screen().SetScreenMode(1, 0);
    s.sprites[kShipSprite] = SolidSprite(-1);
    s.sprites[kShipBlankSprite] = SolidSprite(0);
    s.shipX = 140;
    s.leftStep = s.rightStep = 1;
  }

  void UseKeyboard() {
    s.controlMode = 1;
    game.InstallControls();
    // As after the first pass: every trap held between its polls.
    for (int key : {kTrapF9, kTrapLeft, kTrapRight, kTrapDown}) {
      session.runtime->keyboard().SetKeyTrap(key, TrapState::Held);
    }
  }

  // Presses the keys (L, R, D, F for F9) since the last pass, then one ship control.
  void KeyboardPass(std::string_view keys) {
    for (char c : keys) {
      const Key key = c == 'L' ? Key::Left : c == 'R' ? Key::Right : c == 'D' ? Key::Down : Key::F9;
      session.platform.KeyAt(session.now(), key);
    }
    session.runtime->Wait(1);  // the presses arrive while the traps are held
    game.ControlShip();
  }

  // Pixels of colour 3 along the ship's line.
  int ShipPixels() const {
    int count = 0;
    for (int y = kShipY; y < kShipY + kShipHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) count += session.runtime->screen().Pixel(x, y) == 3;
    }
    return count;
  }

  HeadlessSession session;
  Game game{*session.runtime};
  GameState& s = game.state();
};

struct MotionCase {
  const char* what;
  int startX;
  std::vector<std::string_view> passes;  // keys pressed before each pass
  std::vector<int> shipX;                // after each pass
};

const MotionCase kMotion[] = {
    {"a tap moves 1 and coasts at 1", 140, {"L", "", "", ""}, {139, 138, 137, 136}},
    {"presses in a row add 1 each",
     140,
     {"L", "L", "L", "L", "L", "", ""},
     {139, 137, 134, 130, 125, 120, 115}},
    {"reversal starts over at 1",
     140,
     {"L", "L", "L", "L", "L", "R", ""},
     {139, 137, 134, 130, 125, 126, 127}},
    {"Down stops; the next press starts at 1",
     140,
     {"L", "L", "D", "", "L", ""},
     {139, 137, 137, 137, 136, 135}},
    {"two presses between polls count as one", 140, {"LL", ""}, {139, 138}},
    {"both directions at once coast on", 140, {"L", "L", "LR", "", "L"}, {139, 137, 135, 133, 132}},
    {"the left bound cuts the move and the speed",
     20,
     {"L", "L", "L", "L", "L", "", "", ""},
     {19, 17, 14, 10, 5, 3, 3, 3}},
    {"the right bound likewise", 270, {"R", "R", "R", "R", ""}, {271, 273, 276, 276, 276}},
};

TEST_F(ShipTest, KeyboardMotion) {
  UseKeyboard();
  for (const MotionCase& c : kMotion) {
    SCOPED_TRACE(c.what);
    session.runtime->screen().ClearScreen();
    s.leftRun = s.rightRun = s.movingLeft = s.movingRight = 0;
    s.leftStep = s.rightStep = 1;
    s.shipVelocity = 0;
    s.shipX = c.startX;
    for (size_t pass = 0; pass < c.passes.size(); ++pass) {
      KeyboardPass(c.passes[pass]);
      EXPECT_EQ(s.shipX, c.shipX[pass]) << "pass " << pass + 1;
    }
    // One ship on the screen, where shipX says.
    EXPECT_EQ(ShipPixels(), kShipWidth * kShipHeight);
    EXPECT_EQ(session.runtime->screen().Pixel(s.shipX, kShipY), 3);
  }
}

TEST_F(ShipTest, KeyboardAtTheBoundKeepsTheStepGrowing) {
  UseKeyboard();
  s.shipX = 5;
  s.movingLeft = 1;
  s.leftStep = 5;
  s.shipVelocity = -5;
  KeyboardPass("");
  EXPECT_EQ(s.shipX, 3);
  EXPECT_EQ(s.shipVelocity, -2);
  KeyboardPass("L");
  EXPECT_EQ(s.leftStep, 6);  // the last step plus one, although the clamp took it all
  EXPECT_EQ(s.shipX, 3);
  EXPECT_EQ(s.shipVelocity, 0);
}

TEST_F(ShipTest, DownNeitherMovesNorRedrawsTheShip) {
  UseKeyboard();
  KeyboardPass("L");
  // A mark inside the ship shows whether the pass drew over it.
  session.runtime->graphics().PlotPoint(s.shipX + 1, kShipY + 1, 0);
  KeyboardPass("D");
  EXPECT_EQ(session.runtime->screen().Pixel(s.shipX + 1, kShipY + 1), 0);
  EXPECT_EQ(s.shipVelocity, 0);
  // Later passes draw it again where it stopped.
  KeyboardPass("");
  EXPECT_EQ(session.runtime->screen().Pixel(s.shipX + 1, kShipY + 1), 3);
  EXPECT_EQ(s.shipX, 139);
}

TEST_F(ShipTest, FireKeyWaitsWhileARequestIsPending) {
  UseKeyboard();
  KeyboardPass("");
  EXPECT_EQ(s.fireRequest, 0);
  KeyboardPass("F");
  EXPECT_EQ(s.fireRequest, -1);
  // The shot of that pass would clear the request; here it is still pending,
  // so the next press is kept for a later poll.
  KeyboardPass("F");
  EXPECT_EQ(s.fireRequest, -1);
  s.fireRequest = 0;
  KeyboardPass("");
  EXPECT_EQ(s.fireRequest, -1);
  s.fireRequest = 0;
  KeyboardPass("");
  EXPECT_EQ(s.fireRequest, 0);
}

TEST(MomentumChange, ReadingsAtTheEdgesOfTheBands) {
  struct Band {
    int reading, change;
  };
  const Band bands[] = {{0, -15}, {3, -15}, {4, -10}, {13, -10}, {14, -5},  {29, -5},
                        {30, -2}, {43, -2}, {44, 0},  {56, 0},   {57, 2},   {69, 2},
                        {70, 5},  {86, 5},  {87, 10}, {100, 10}, {101, 15}, {255, 15}};
  for (const Band& band : bands) {
    EXPECT_EQ(MomentumChange(3 * band.reading), band.change) << "reading " << band.reading;
  }
  // The bands' own bounds are inclusive as written.
  const Band stickValues[] = {{9, -15},  {10, -10}, {39, -10}, {40, -5}, {89, -5}, {90, -2},
                              {130, -2}, {131, 0},  {169, 0},  {170, 2}, {209, 2}, {210, 5},
                              {259, 5},  {260, 10}, {300, 10}, {301, 15}};
  for (const Band& band : stickValues) {
    EXPECT_EQ(MomentumChange(band.reading), band.change) << "stickValue " << band.reading;
  }
}

// The axis position that the joystick service reads as `reading`.
double AxisFor(int reading) {
  for (double x = -1.0; x <= 1.0; x += 1.0 / 4096) {
    if (AxisReading(x) == reading) return x;
  }
  ADD_FAILURE() << "no axis position reads " << reading;
  return 0.0;
}

class JoystickShipTest : public ShipTest {
 protected:
  void Stick(int reading, bool trigger = false) {
    JoystickSample sample;
    sample.present = true;
    sample.x = AxisFor(reading);
    sample.button1 = trigger;
    session.platform.SetJoystick(0, sample);
  }
  void UseJoystick(int mode) {
    s.controlMode = mode;
    s.firstPass = 1;
    session.runtime->joystick().EnableTriggers();
  }
};

TEST_F(JoystickShipTest, DirectFollowsTheStickWithinTheBounds) {
  UseJoystick(3);
  const int readings[] = {0, 69, 30, 0, 69};
  const int expected[] = {3, 276, 120, 3, 276};
  for (int i = 0; i < 5; ++i) {
    Stick(readings[i]);
    for (int pass = 0; pass < 4; ++pass) game.ControlShip();
    if (readings[i] == 30) {
      // At rest the ship jitters between 120 and 121.
      EXPECT_GE(s.shipX, expected[i]);
      EXPECT_LE(s.shipX, expected[i] + 1);
    } else {
      EXPECT_EQ(s.shipX, expected[i]) << "reading " << readings[i];
    }
    EXPECT_EQ(ShipPixels(), kShipWidth * kShipHeight);
  }
}

TEST_F(JoystickShipTest, FirstPassDrawsWithoutErasing) {
  UseJoystick(2);
  Stick(50);
  // Nothing was drawn at 140: an erase there would leave a ship-sized mark.
  game.ControlShip();
  EXPECT_EQ(s.shipX, 140);
  EXPECT_EQ(ShipPixels(), kShipWidth * kShipHeight);
  EXPECT_EQ(s.firstPass, 0);
  Stick(0);
  game.ControlShip();
  EXPECT_EQ(s.shipX, 125);
  EXPECT_EQ(ShipPixels(), kShipWidth * kShipHeight);
}

TEST_F(JoystickShipTest, WithoutAJoystickMomentumDriftsToTheLeftBound) {
  UseJoystick(2);
  std::vector<int> xs;
  for (int pass = 0; pass < 11; ++pass) {
    game.ControlShip();
    xs.push_back(s.shipX);
  }
  EXPECT_EQ(xs, (std::vector<int>{125, 110, 95, 80, 65, 50, 35, 20, 5, 3, 3}));
  EXPECT_EQ(s.fireRequest, 0);
}

TEST_F(JoystickShipTest, HeldTriggerFiresInEveryPass) {
  UseJoystick(2);
  Stick(50, true);
  session.runtime->Wait(2000);  // a clock tick sees the button down
  for (int pass = 0; pass < 3; ++pass) {
    game.ControlShip();
    EXPECT_EQ(s.fireRequest, -1) << "pass " << pass + 1;
  }
  Stick(50, false);
  game.ControlShip();
  EXPECT_EQ(s.fireRequest, 0);
}

}  // namespace
}  // namespace vextron
