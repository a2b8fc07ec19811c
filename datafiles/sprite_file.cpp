#include "datafiles/sprite_file.h"

#include <cstddef>

namespace vextron {

void LoadSpriteFile(FileTable& files, SpriteSet& sprites) {
  files.OpenTextFile(kSpriteFileName, FileMode::Input, 1);
  for (int a = 1; a <= kSpriteArrayCount; ++a) {
    SpriteArray& sprite = sprites[static_cast<size_t>(a)];
    sprite.assign(static_cast<size_t>(kSpriteArrayItems[static_cast<size_t>(a - 1)]), 0);
    // ReadItemInteger itself stops an item outside -32768..32767 with "Overflow".
    for (int16_t& word : sprite) word = static_cast<int16_t>(files.ReadItemInteger(1));
  }
  files.CloseFile(1);
}

}  // namespace vextron
