// Draws every picture of the sprite file scaled up, with its number, name and
// size, in palette 1, palette 0 and grey, and below them a playfield with the
// pictures where the game puts them, in colour and in grey: the sheet that
// the pictures are reviewed on.
//
//   make_contact_sheet <folder holding VEXTRON.DAT> <output.png>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "datafiles/sprite_file.h"
#include "datafiles/sprite_picture.h"
#include "services/errors.h"
#include "services/machine_clock.h"
#include "services/screen.h"

namespace fs = std::filesystem;
using namespace vextron;

namespace {

// Each sprite pixel becomes a 6 x 6 block in the cells. The scene is only doubled, so that two
// 320-pixel screens fit side by side in the sheet's width.
constexpr int kCellScale = 6;
constexpr int kSceneScale = 2;
constexpr uint32_t kSheetBackground = 0x303030;
constexpr uint32_t kOutline = 0x505050;
constexpr uint32_t kInk = 0xE0E0E0;

// Colours of pixel values 0..3 on the game's screen: background 0 with
// palette 1 or 0 (normal intensity), or palette 1 with the colour signal off.
using Palette = std::array<uint32_t, 4>;
const Palette kPalette1 = {AdapterColour(0), AdapterColour(3), AdapterColour(5), AdapterColour(7)};
const Palette kPalette0 = {AdapterColour(0), AdapterColour(2), AdapterColour(4), AdapterColour(6)};
// The same four colour numbers as palette 1, so the grey view can be compared with the first view
// value for value.
const Palette kGrey = {AdapterGrey(0), AdapterGrey(3), AdapterGrey(5), AdapterGrey(7)};

// An image held as one 0xRRGGBB word per pixel, row after row from the top. Every drawing method
// ends in Set, which does the clipping, so shapes may hang over an edge.
class Canvas {
 public:
  Canvas(int width, int height, uint32_t fill)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}

  // Covers columns x to x + w - 1 and rows y to y + h - 1; a width or height of zero or less draws
  // nothing.
  void Fill(int x, int y, int w, int h, uint32_t colour) {
    for (int row = y; row < y + h; ++row) {
      for (int column = x; column < x + w; ++column) Set(column, row, colour);
    }
  }
  // The border lies inside the w x h rectangle, which leaves w - 2 by h - 2 pixels free within it.
  // The corners are painted twice in the same colour.
  void Outline(int x, int y, int w, int h, uint32_t colour) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
  }
  // Only the set bits of a glyph are painted, so the background shows through, and each character
  // moves on by 8 pixels. There is no line wrapping.
  void Text(int x, int y, const std::string& text, uint32_t colour) {
    for (size_t i = 0; i < text.size(); ++i) {
      // The cast keeps characters above 127 from becoming negative indexes where char is signed.
      const auto& glyph = kGlyphs[static_cast<unsigned char>(text[i])];
      for (int row = 0; row < 8; ++row) {
        for (int bit = 0; bit < 8; ++bit) {
          // The high bit is the leftmost pixel: bit 0 tests 0x80 and bit 7 tests 0x01.
          if (glyph[static_cast<size_t>(row)] & (0x80 >> bit)) {
            Set(x + static_cast<int>(i) * 8 + bit, y + row, colour);
          }
        }
      }
    }
  }
  // A pixel value is used directly as the palette index, so the picture may hold only values 0 to
  // 3. Value 0 is painted too, in the palette's background colour, and hides what was there.
  void Picture(int x, int y, const SpritePicture& picture, const Palette& palette, int scale) {
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < picture.width; ++column) {
        Fill(x + column * scale, y + row * scale, scale, scale, palette[picture.At(column, row)]);
      }
    }
  }
  void WritePng(const fs::path& path) const;

 private:
  void Set(int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
      pixels_[static_cast<size_t>(y * width_ + x)] = colour;
  }

  int width_, height_;
  std::vector<uint32_t> pixels_;
};

// Owns the two libpng structures. The member order matters: png is declared first because info is
// created from it. If either creation fails info is null, so callers need to test only info, and
// the destructor still frees whatever was made.
struct PngWriter {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// The file is opened before the writer is built, so on every way out the libpng structures are
// destroyed first and the file is closed last.
void Canvas::WritePng(const fs::path& path) const {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.string().c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path.string());
  PngWriter writer;
  if (!writer.info) throw std::runtime_error("libpng could not start");
  // Allocated before setjmp: a longjmp must not jump over the construction or destruction of a C++
  // object, so nothing with a destructor may be declared below that point.
  std::vector<png_byte> row(static_cast<size_t>(width_ * 3));
  // The first pass returns 0 and goes on. An error in a later libpng call jumps back here with a
  // nonzero value, and the throw then unwinds the objects above normally.
  if (setjmp(png_jmpbuf(writer.png))) throw std::runtime_error("libpng failed");
  png_init_io(writer.png, file.get());
  // Eight bits in each of three channels, matching the three bytes per pixel in the row buffer.
  png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width_),
               static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer.png, writer.info);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const uint32_t colour = pixels_[static_cast<size_t>(y * width_ + x)];
      // The casts keep the low eight bits, so 0x123456 is stored as the bytes 0x12, 0x34, 0x56, in
      // red, green, blue order whatever the machine's byte order.
      row[static_cast<size_t>(3 * x)] = static_cast<png_byte>(colour >> 16);
      row[static_cast<size_t>(3 * x + 1)] = static_cast<png_byte>(colour >> 8);
      row[static_cast<size_t>(3 * x + 2)] = static_cast<png_byte>(colour);
    }
    png_write_row(writer.png, row.data());
  }
  png_write_end(writer.png, nullptr);
}

// A 320 x 200 screen of pixel values with the two actions the programs use.
class Screen320 {
 public:
  // There is no clipping here, unlike on the canvas: the whole picture must lie within 320 x 200.
  // A plain put replaces everything in its rectangle, zeros included. Exclusive-or mixes the
  // values, so 3 over 2 gives 1, equal values cancel to 0, and a second put at the same place
  // restores the first state.
  void Put(int x, int y, const SpritePicture& picture, bool exclusiveOr) {
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < picture.width; ++column) {
        uint8_t& pixel = pixels_[static_cast<size_t>((y + row) * 320 + x + column)];
        pixel = exclusiveOr ? static_cast<uint8_t>(pixel ^ picture.At(column, row))
                            : picture.At(column, row);
      }
    }
  }
  // Both ends are included and may come in either order. The whole rectangle between the corners
  // is filled, so x from 318 to 319 makes a line two pixels wide, and a slanting pair of points
  // would make a solid block.
  void Line(int x1, int y1, int x2, int y2, uint8_t value) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
        pixels_[static_cast<size_t>(y * 320 + x)] = value;
      }
    }
  }
  SpritePicture AsPicture() const { return {320, 200, {pixels_.begin(), pixels_.end()}}; }

 private:
  // Starts as all zeros, the background value, so an exclusive-or put on an untouched area looks
  // the same as a plain one.
  std::array<uint8_t, 320 * 200> pixels_{};
};

// The playfield's frame and a moment of play: every kind, the raider's kind in
// the bonus animation, the ship firing, the next ship coming in, the reserve.
SpritePicture Scene(const std::array<SpritePicture, kSpriteArrayCount + 1>& p) {
  Screen320 s;
  s.Line(0, 0, 0, 199, 2);
  s.Line(2, 0, 2, 199, 2);
  s.Line(318, 0, 319, 199, 2);
  s.Line(3, 9, 318, 9, 2);
  s.Line(292, 10, 292, 199, 2);
  s.Line(3, 190, 292, 190, 2);
  s.Line(3, 177, 292, 177, 3);
  s.Put(40, 10, p[kKind6Sprite], false);
  s.Put(30, 40, p[kKind1Sprite], false);
  s.Put(70, 40, p[kKind1FireSprite], false);
  // The shots end at row 166, just above row 167 where the ships are put.
  s.Line(77, 50, 78, 166, 1);
  s.Put(120, 30, p[kKind2Sprite], false);
  s.Put(160, 30, p[kKind2FireSprite], false);
  s.Line(169, 42, 170, 166, 2);
  s.Put(210, 30, p[kKind3Sprite], false);
  s.Put(250, 30, p[kKind4Sprite], false);
  s.Put(30, 80, p[kKind5Sprite], false);
  s.Put(80, 80, p[kKind7Sprite], false);
  // A bullseye on kind 7: the pieces as the bonus animation lays them.
  s.Put(140, 80, p[kKind7Sprite], false);
  // These puts must follow the plain put of kind 7, which would otherwise overwrite them. Where a
  // piece and the picture have the same value, the pixel turns to background.
  s.Put(140 + 1, 80 + 6, p[kBonusSpriteA], true);
  s.Put(140, 80 + 12, p[kBonusSpriteB], true);
  s.Put(200, 80, p[kBonusSpriteB], true);
  s.Put(200 + 1, 80 + 14, p[kBonusSpriteA], true);
  // The ship firing its ray, and the next ship coming in with its carrier.
  s.Put(100, 167, p[kShipSprite], false);
  s.Line(106, 17, 107, 166, 3);
  s.Put(220, 167, p[kShipSprite], true);
  s.Put(220 + 11, 158, p[kArrivalSpriteA], true);
  s.Put(40, 167, p[kShipSprite], true);
  s.Put(40 + 14, 158, p[kArrivalSpriteC], true);
  s.Put(150, 130, p[kArrivalSpriteB], true);
  s.Put(190, 130, p[kArrivalSpriteD], true);
  // The reserve stands between the lines at rows 177 and 190.
  for (const int x : {220, 240, 260}) s.Put(x, 179, p[kShipSprite], false);
  return s.AsPicture();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder holding VEXTRON.DAT> <output.png>\n", argv[0]);
    return 2;
  }
  try {
    // Made absolute before the directory changes; a relative output path would otherwise end up
    // inside the data folder.
    const fs::path output = fs::absolute(argv[2]);
    fs::current_path(argv[1]);
    MachineClock clock;
    FileTable files(clock);
    SpriteSet sprites;
    LoadSpriteFile(files, sprites);
    // One entry more than there are arrays, so that the index is the array number. Entry 0 stays
    // unused.
    std::array<SpritePicture, kSpriteArrayCount + 1> pictures;
    for (int a = 1; a <= kSpriteArrayCount; ++a) pictures[a] = UnpackSprite(sprites[a]);

    constexpr int kColumns = 4;
    // Division rounded up, so a last row that is only partly filled still gets its space: 20
    // arrays give (20 + 3) / 4 = 5 rows.
    constexpr int kRows = (kSpriteArrayCount + kColumns - 1) / kColumns;
    constexpr int kView = 26 * kCellScale;  // room for the largest picture and its outline
    // Three views with a gap of 8 after each, then 16 before the next cell: 3 * (156 + 8) + 16 =
    // 508. A picture 26 pixels wide takes 158 with its outline and still fits its step of 164.
    constexpr int kCellWidth = 3 * (kView + 8) + 16;
    constexpr int kCellHeight = kView + 32;
    const int sceneTop = kRows * kCellHeight + 16;
    // The wider of the two parts decides: four cells need 2048 pixels, the two scenes 1328.
    const int width = std::max(kColumns * kCellWidth + 16, 2 * 320 * kSceneScale + 48);
    const int height = sceneTop + 200 * kSceneScale + 32;
    Canvas sheet(width, height, kSheetBackground);

    for (int a = 1; a <= kSpriteArrayCount; ++a) {
      const SpritePicture& picture = pictures[a];
      // Array numbers start at 1 but cells at 0. Array 6 goes to column 1, row 1, so x = 16 + 508
      // = 524 and y = 16 + 188 = 204.
      const int x = 16 + ((a - 1) % kColumns) * kCellWidth;
      const int y = 16 + ((a - 1) / kColumns) * kCellHeight;
      char label[64];
      // A label longer than 63 characters is cut off rather than overrunning the buffer.
      std::snprintf(label, sizeof label, "%02d %s %dx%d", a, kSpriteArrayNames[a - 1],
                    picture.width, picture.height);
      sheet.Text(x, y, label, kInk);
      int viewX = x;
      for (const Palette* palette : {&kPalette1, &kPalette0, &kGrey}) {
        // Two pixels larger than the scaled picture, which is then drawn one pixel in, so the
        // outline covers none of it.
        sheet.Outline(viewX, y + 12, picture.width * kCellScale + 2,
                      picture.height * kCellScale + 2, kOutline);
        sheet.Picture(viewX + 1, y + 13, picture, *palette, kCellScale);
        viewX += kView + 8;
      }
    }
    const SpritePicture scene = Scene(pictures);
    sheet.Text(16, sceneTop, "in play: palette 1, and grey", kInk);
    sheet.Picture(16, sceneTop + 12, scene, kPalette1, kSceneScale);
    // The first scene ends at 16 + 640 = 656, so this one starts at 672, after a gap of 16.
    sheet.Picture(32 + 320 * kSceneScale, sceneTop + 12, scene, kGrey, kSceneScale);
    sheet.WritePng(output);
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "make_contact_sheet: %s %s\n", error.what(), error.detail().c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_contact_sheet: %s\n", error.what());
    return 1;
  }
  return 0;
}
