/*
 * Fills the sprite set from the data file and lets the graphics describe a sprite by its place
 * there. Both walk the arrays in file order with the same table of item counts.
 */
#include "datafiles/sprite_file.h"

#include <cstddef>
#include <string>

namespace vextron {

void LoadSpriteFile(FileTable& files, SpriteSet& sprites) {
  files.OpenTextFile(kSpriteFileName, FileMode::Input, 1);
  for (int a = 1; a <= kSpriteArrayCount; ++a) {
    SpriteArray& sprite = sprites[static_cast<size_t>(a)];
    // The array's size decides how many items the loop below takes, so a wrong count would shift
    // every later array.
    sprite.assign(static_cast<size_t>(kSpriteArrayItems[static_cast<size_t>(a - 1)]), 0);
    // ReadItemInteger itself stops an item outside -32768..32767 with "Overflow".
    for (int16_t& word : sprite) word = static_cast<int16_t>(files.ReadItemInteger(1));
  }
  files.CloseFile(1);
}

void NameSpritesInErrors(Graphics& graphics, const SpriteSet& sprites) {
  graphics.SetSpriteNamer([&sprites](const SpriteArray& sprite) -> std::string {
    int firstItem = 1;
    for (int a = 1; a <= kSpriteArrayCount; ++a) {
      // Matches by address, not content: a copy of a sprite gets an empty name.
      if (&sprite == &sprites[static_cast<size_t>(a)]) {
        return std::string(kSpriteFileName) + " items " + std::to_string(firstItem) + "-" +
               std::to_string(firstItem + 1) + " (" + kSpriteArrayNames[static_cast<size_t>(a - 1)] +
               ")";
      }
      // The second array starts at item 1 + 131 = 132, so its width and height are reported as
      // items 132-133.
      firstItem += kSpriteArrayItems[static_cast<size_t>(a - 1)];
    }
    return {};
  });
}

}  // namespace vextron
