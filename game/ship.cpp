// The ship: keyboard handlers run at fixed poll points, and the two joystick
// modes. The ship moves only along y 167, within x 3..276.
#include <algorithm>

#include "game/game.h"

namespace vextron {

int MomentumChange(int stickValue) {
  if (stickValue < 10) return -15;
  if (stickValue <= 39) return -10;
  if (stickValue <= 89) return -5;
  if (stickValue <= 130) return -2;
  if (stickValue <= 169) return 0;  // the rest band around the centre
  if (stickValue <= 209) return 2;
  if (stickValue <= 259) return 5;
  if (stickValue <= 300) return 10;
  return 15;
}

void Game::InstallControls() {
  Keyboard& keyboard = rt_.keyboard();
  keyboard.TrapKey(kTrapF9, [this] { FireKeyPressed(); });
  keyboard.TrapKey(kTrapLeft, [this] { LeftKeyPressed(); });
  keyboard.TrapKey(kTrapRight, [this] { RightKeyPressed(); });
  keyboard.TrapKey(kTrapDown, [this] { DownKeyPressed(); });
}

void Game::ReleaseControls() {
  Keyboard& keyboard = rt_.keyboard();
  for (int key : {kTrapF9, kTrapLeft, kTrapRight, kTrapDown})
    keyboard.SetKeyTrap(key, TrapState::Off);
}

void Game::LeftKeyPressed() {
  EmptyKeyboardBuffer();
  s_.leftPressed = 1;
  s_.movingRight = 0;
  if (s_.leftRun == 0 && s_.movingLeft == 0) {
    s_.leftStep = 1;
    s_.leftRun = 1;
  } else {
    s_.leftStep = s_.leftStep + 1;
  }
}

void Game::RightKeyPressed() {
  EmptyKeyboardBuffer();
  s_.rightPressed = 1;
  s_.movingLeft = 0;
  if (s_.rightRun == 0 && s_.movingRight == 0) {
    s_.rightStep = 1;
    s_.rightRun = 1;
  } else {
    s_.rightStep = s_.rightStep + 1;
  }
}

void Game::DownKeyPressed() {
  EmptyKeyboardBuffer();
  s_.stopPressed = 1;
  s_.movingRight = 0;
  s_.movingLeft = 0;
}

void Game::FireKeyPressed() {
  EmptyKeyboardBuffer();
  s_.fireRequest = -1;
}

void Game::PollKey(int key) {
  // The trap is held all pass long; a press remembered since the last poll
  // runs its handler here, between switching it on and holding it again.
  Keyboard& keyboard = rt_.keyboard();
  keyboard.SetKeyTrap(key, TrapState::On);
  keyboard.SetKeyTrap(key, TrapState::Held);
}

void Game::ControlShip() {
  if (s_.controlMode == 1) {
    KeyboardControl();
  } else {
    JoystickControl();
  }
}

void Game::KeyboardControl() {
  PollKey(kTrapLeft);
  PollKey(kTrapRight);
  PollKey(kTrapDown);

  if (s_.stopPressed == 1) {
    s_.shipVelocity = 0;  // neither moved nor drawn in this pass
  } else {
    if (s_.rightPressed == s_.leftPressed) {
      s_.newShipX = s_.shipX + s_.shipVelocity;  // both or neither: coasting
    } else if (s_.rightPressed == 1) {
      s_.movingRight = 1;
      s_.newShipX = s_.shipX + s_.rightStep;
    } else {
      s_.movingLeft = 1;
      s_.newShipX = s_.shipX - s_.leftStep;
    }
    s_.newShipX = std::clamp(s_.newShipX, kShipXMin, kShipXMax);
    Graphics& graphics = rt_.graphics();
    graphics.PutSprite(s_.shipX, kShipY, s_.sprites[kShipBlankSprite], SpriteAction::Copy);
    graphics.PutSprite(s_.newShipX, kShipY, s_.sprites[kShipSprite], SpriteAction::Copy);
    // The move as made, after the clamp, is the speed the ship coasts at.
    s_.shipVelocity = s_.newShipX - s_.shipX;
    s_.shipX = s_.newShipX;
  }

  if (s_.rightPressed == 0 && s_.rightRun == 1) s_.rightRun = 0;
  if (s_.leftPressed == 0 && s_.leftRun == 1) s_.leftRun = 0;
  s_.rightPressed = 0;
  s_.leftPressed = 0;
  s_.stopPressed = 0;

  // A pending F9 press waits while a fire request is still pending.
  if (s_.fireRequest == 0) PollKey(kTrapF9);
}

void Game::JoystickControl() {
  Graphics& graphics = rt_.graphics();
  Joystick& joystick = rt_.joystick();
  if (s_.firstPass == 1) {
    s_.firstPass = 0;  // nothing drawn yet to erase
  } else {
    graphics.PutSprite(s_.shipX, kShipY, s_.sprites[kShipSprite], SpriteAction::Xor);
  }
  s_.fireRequest = joystick.ReadTrigger(1);
  joystick.EnableTriggers();

  if (s_.controlMode == 3) {
    // The position follows the stick, with one pixel of jitter even at rest;
    // the stick is read before the draw, whatever order the compiler picks.
    const int reading = joystick.ReadStick(0);
    s_.shipX = 4 * reading + RandomInt(0, 1);
  } else {
    s_.stickValue = 3 * joystick.ReadStick(0);
    s_.shipX = s_.shipX + MomentumChange(s_.stickValue);
  }
  s_.shipX = std::clamp(s_.shipX, kShipXMin, kShipXMax);
  graphics.PutSprite(s_.shipX, kShipY, s_.sprites[kShipSprite], SpriteAction::Xor);
}

}  // namespace vextron
