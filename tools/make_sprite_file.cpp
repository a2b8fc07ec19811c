// Builds the sprite file "VEXTRON.DAT" from the text pictures: one file per
// array, named NN_name.txt after the array's number and name, each packed and
// filled up with zeros to the array's item count, one item per CR LF line.
//
//   make_sprite_file <pictures folder> <output file>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "datafiles/sprite_file.h"
#include "datafiles/sprite_picture.h"

namespace fs = std::filesystem;
using namespace vextron;

namespace {

// "kind1FireSprite" -> "kind1_fire_sprite", the form the file names take.
std::string SnakeCase(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Each capital gets its own underscore, so two in a row would give "_a_b". Digits pass
    // unchanged and stay joined to the word before them.
    if (std::isupper(static_cast<unsigned char>(c))) {
      out += '_';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

std::string ReadAll(const fs::path& path) {
  // Binary mode hands the line ends to the parser exactly as they are stored.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pictures by array number; every number once, with the array's name.
std::map<int, fs::path> FindPictures(const fs::path& folder) {
  std::map<int, fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    // Other files may lie in the folder and are passed over, but a .txt file that breaks the
    // naming rule stops the run.
    if (entry.path().extension() != ".txt") continue;
    // Reads up to the underscore, so "07_" gives 7; a name without leading digits gives 0, which
    // the range test below rejects.
    const int number = std::atoi(file.c_str());
    // The length is tested first so that the three characters can be read. Eight is the shortest
    // possible name, such as "07_x.txt".
    if (file.size() < 8 || !std::isdigit(static_cast<unsigned char>(file[0])) ||
        !std::isdigit(static_cast<unsigned char>(file[1])) || file[2] != '_' || number < 1 ||
        number > kSpriteArrayCount) {
      throw std::runtime_error(file + ": not named NN_name.txt with NN from 01 to 20");
    }
    // The prefix is taken from the file itself, so the comparison really tests the name after it.
    // Since a number allows just one file name, no two files can claim the same array.
    const std::string expected =
        file.substr(0, 3) + SnakeCase(kSpriteArrayNames[static_cast<size_t>(number - 1)]) + ".txt";
    if (file != expected)
      throw std::runtime_error(file + ": array " + file.substr(0, 2) + " is " + expected);
    found[number] = entry.path();
  }
  // Reports the lowest missing number. The output has no marks between arrays, so a gap would
  // shift all the items after it.
  for (int a = 1; a <= kSpriteArrayCount; ++a) {
    if (!found.count(a)) {
      throw std::runtime_error("no picture for array " + std::to_string(a) + " (" +
                               kSpriteArrayNames[static_cast<size_t>(a - 1)] + ")");
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <pictures folder> <output file>\n", argv[0]);
    return 2;
  }
  const fs::path output = argv[2];
  // Kept beside the output, so that the final rename stays within one folder.
  const fs::path partial = output.string() + ".partial";
  try {
    const std::map<int, fs::path> pictures = FindPictures(argv[1]);
    std::string text;
    // The map yields the arrays in ascending number, whatever order the folder listing had.
    for (const auto& [number, path] : pictures) {
      SpritePicture picture;
      try {
        picture = ParseSpritePicture(ReadAll(path));
      } catch (const std::invalid_argument& error) {
        // Adds the file name, which the parser does not know because it gets only the text.
        throw std::runtime_error(path.filename().string() + ": " + error.what());
      }
      SpriteArray words = PackSprite(picture);
      const int items = kSpriteArrayItems[static_cast<size_t>(number - 1)];
      // Must come before the resize, which would silently cut off a picture that is too large.
      if (static_cast<int>(words.size()) > items) {
        throw std::runtime_error(path.filename().string() + ": " + std::to_string(picture.width) +
                                 " x " + std::to_string(picture.height) + " needs " +
                                 std::to_string(words.size()) + " items, the array has " +
                                 std::to_string(items));
      }
      words.resize(static_cast<size_t>(items), 0);
      // Items are written as signed decimals, so a word with all bits set becomes "-1".
      for (const int16_t word : words) text += std::to_string(word) + "\r\n";
    }
    {
      // Binary mode keeps each CR LF as written. The enclosing block closes the stream before the
      // rename, which some systems refuse for an open file.
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << text;
      // Flushing here brings out write errors, such as a full disk, while the old output is still
      // untouched.
      if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    // The output name changes hands only once the new file is complete, so a failed run leaves an
    // earlier sprite file as it was.
    fs::rename(partial, output);
  } catch (const std::exception& error) {
    std::error_code ignored;
    // The partial file may not exist yet. The error_code form does not throw for a failed removal,
    // so the first error is still the one reported.
    fs::remove(partial, ignored);
    std::fprintf(stderr, "make_sprite_file: %s\n", error.what());
    return 1;
  }
  return 0;
}
