// A screen on its own clock, as the programs leave it after start-up: the
// key line hidden.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "services/errors.h"
#include "services/machine_clock.h"
#include "services/screen.h"

namespace vextron::testing {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { screen.SetKeyLineShown(false); }

  void Graphics() { screen.SetScreenMode(1, 0); }
  void Text40() {
    screen.SetScreenMode(1, 0);
    screen.SetScreenMode(0, 1);
  }

  // Fills cell (row, column) of the graphics picture with one pixel value.
  void FillCell(int row, int column, uint8_t value) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) screen.SetPixel((column - 1) * 8 + x, (row - 1) * 8 + y, value);
    }
  }

  MachineClock clock;
  Screen screen{clock};
};

}  // namespace vextron::testing
