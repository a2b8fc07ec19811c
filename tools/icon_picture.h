// An application icon drawn from the ship's own picture: the ship in the
// bright palette on the game's black, pixels 1.2 times as tall as wide as the
// monitor showed them, scaled by whole steps to fill at most `fill` of the
// square's side.
#pragma once

#include "datafiles/sprite_picture.h"
#include "services/screen.h"

namespace vextron {

inline Frame DrawIcon(const SpritePicture& ship, int size, double fill) {
  Frame icon;
  icon.width = icon.height = size;
  icon.pixels.assign(static_cast<size_t>(size) * size, AdapterColour(0));
  // The largest whole scale whose stretched picture leaves a small margin.
  const double aspect = 1.2;
  int scale = 1;
  while ((scale + 1) * ship.width <= size * fill &&
         static_cast<int>((scale + 1) * ship.height * aspect) <= size * fill) {
    ++scale;
  }
  const int width = scale * ship.width;
  const int height = static_cast<int>(scale * ship.height * aspect + 0.5);
  const int left = (size - width) / 2;
  const int top = (size - height) / 2;
  // Palette 1, bright: light cyan, light magenta, white.
  const uint32_t colours[4] = {AdapterColour(0), AdapterColour(11), AdapterColour(13),
                               AdapterColour(15)};
  for (int y = 0; y < height; ++y) {
    const int row = y * ship.height / height;
    for (int x = 0; x < width; ++x) {
      const uint8_t value = ship.At(x / scale, row);
      icon.pixels[static_cast<size_t>((top + y) * size + left + x)] = colours[value];
    }
  }
  return icon;
}

}  // namespace vextron
