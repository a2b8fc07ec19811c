// Draws the application icons from the ship's own picture: the ship in the
// bright palette on the game's black, pixels 1.2 times as tall as wide as the
// monitor showed them, at the usual icon sizes.
//   make_icons <sprite picture> <output folder>
//   -> <output folder>/<n>x<n>/vextron.png for n in 16 32 48 64 128 256
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "datafiles/sprite_picture.h"
#include "platform/sdl/screenshot.h"
#include "services/screen.h"

namespace {

vextron::Frame DrawIcon(const vextron::SpritePicture& ship, int size) {
  vextron::Frame icon;
  icon.width = icon.height = size;
  icon.pixels.assign(static_cast<size_t>(size) * size, vextron::AdapterColour(0));
  // The largest whole scale whose stretched picture leaves a small margin.
  const double aspect = 1.2;
  int scale = 1;
  while ((scale + 1) * ship.width <= size * 7 / 8 &&
         static_cast<int>((scale + 1) * ship.height * aspect) <= size * 7 / 8) {
    ++scale;
  }
  const int width = scale * ship.width;
  const int height = static_cast<int>(scale * ship.height * aspect + 0.5);
  const int left = (size - width) / 2;
  const int top = (size - height) / 2;
  // Palette 1, bright: light cyan, light magenta, white.
  const uint32_t colours[4] = {vextron::AdapterColour(0), vextron::AdapterColour(11),
                               vextron::AdapterColour(13), vextron::AdapterColour(15)};
  for (int y = 0; y < height; ++y) {
    const int row = y * ship.height / height;
    for (int x = 0; x < width; ++x) {
      const uint8_t value = ship.At(x / scale, row);
      icon.pixels[static_cast<size_t>((top + y) * size + left + x)] = colours[value];
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_icons <sprite picture> <output folder>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  try {
    const vextron::SpritePicture ship = vextron::ParseSpritePicture(text);
    for (int size : {16, 32, 48, 64, 128, 256}) {
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      const std::filesystem::path folder = std::filesystem::path(argv[2]) / name;
      std::filesystem::create_directories(folder);
      const std::string path = (folder / "vextron.png").string();
      std::FILE* file = std::fopen(path.c_str(), "wb");
      if (file == nullptr) throw std::runtime_error("cannot write " + path);
      const bool written = vextron::WritePng(file, DrawIcon(ship, size));
      if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
    }
  } catch (const std::exception& error) {
    std::cerr << "make_icons: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
