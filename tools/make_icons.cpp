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
#include "tools/icon_picture.h"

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
      const bool written = vextron::WritePng(file, vextron::DrawIcon(ship, size, 7.0 / 8));
      if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
    }
  } catch (const std::exception& error) {
    std::cerr << "make_icons: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
