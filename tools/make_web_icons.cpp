// Draws the page's icons from the ship's own picture, as the application
// icons are: the favicon, the 192 and 512 pixel icons, and maskable ones
// whose ship stays inside the circle a launcher may cut out. Written as
// four-colour PNGs with stored (uncompressed) blocks, which need no library.
//   make_web_icons <sprite picture> <output folder>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/sprite_picture.h"
#include "tools/icon_picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bitwise CRC-32, low bit first, as PNG asks. The value is inverted on entry and again on return,
// so a result passed back in as crc continues the sum over further bytes.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Put32(Bytes& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Appends one PNG chunk: length, type, data, CRC. The length counts the data alone, while the CRC
// covers type and data, hence the joined copy. type must have at least four characters.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Put32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks.
Bytes Stored(const Bytes& raw) {
  // The zlib header: read as one big-endian number, 0x7801 is 30721, a multiple of 31 as the
  // format demands.
  Bytes out = {0x78, 0x01};
  size_t at = 0;
  // The test comes last so that empty input still gets its one final block. A 512 pixel icon has
  // 512 rows of 129 bytes, 66048 in all, and so takes two blocks, of 65535 and 513 bytes.
  do {
    const size_t size = std::min<size_t>(raw.size() - at, 65535);
    out.push_back(at + size == raw.size() ? 1 : 0);
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    // The length is repeated with its bits inverted, low byte first like the length itself; a
    // decoder rejects the block if the two disagree.
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + static_cast<long>(at),
               raw.begin() + static_cast<long>(at + size));
    at += size;
  } while (at < raw.size());
  // Adler-32 over the raw bytes, not the block headers; unlike the block lengths it is stored high
  // byte first.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, b << 16 | a);
  return out;
}

// The icon's four colours as a palette of two bits a pixel.
Bytes Png(const vextron::Frame& icon) {
  // The position here is the index stored for a pixel, and PLTE is written in the same order.
  const std::array<uint32_t, 4> palette = {vextron::AdapterColour(0), vextron::AdapterColour(11),
                                           vextron::AdapterColour(13), vextron::AdapterColour(15)};
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, static_cast<uint32_t>(icon.width));
  Put32(header, static_cast<uint32_t>(icon.height));
  header.insert(header.end(), {2, 3, 0, 0, 0});  // 2 bits, palette
  Chunk(png, "IHDR", header);
  Bytes colours;
  for (uint32_t rgb : palette) {
    colours.insert(colours.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb)});
  }
  Chunk(png, "PLTE", colours);
  Bytes raw;
  for (int y = 0; y < icon.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < icon.width; x += 4) {
      uint8_t packed = 0;
      for (int i = 0; i < 4 && x + i < icon.width; ++i) {
        const uint32_t pixel = icon.pixels[static_cast<size_t>(y * icon.width + x + i)];
        // The search ends at 3 without comparing, so a pixel unlike the first three takes the last
        // entry.
        uint8_t index = 0;
        while (index < 3 && palette[index] != pixel) ++index;
        // The leftmost pixel goes in the top two bits: indexes 1, 2, 3, 0 pack to 0x6C.
        packed |= static_cast<uint8_t>(index << (6 - 2 * i));
      }
      raw.push_back(packed);
    }
  }
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_web_icons <sprite picture> <output folder>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const struct {
    const char* name;
    int size;
    double fill;
  } icons[] = {
      {"icon-32.png", 32, 7.0 / 8},        {"icon-192.png", 192, 7.0 / 8},
      {"icon-512.png", 512, 7.0 / 8},      {"icon-maskable-192.png", 192, 0.5},
      {"icon-maskable-512.png", 512, 0.5},
  };
  try {
    const vextron::SpritePicture ship = vextron::ParseSpritePicture(text);
    for (const auto& icon : icons) {
      const Bytes png = Png(vextron::DrawIcon(ship, icon.size, icon.fill));
      const std::string path = std::string(argv[2]) + "/" + icon.name;
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.data()),
                static_cast<std::streamsize>(png.size()));
      // Flushing here brings out a failed open or write while it can still be reported; the
      // destructor would drop it.
      if (!out.flush()) throw std::runtime_error("cannot write " + path);
    }
  } catch (const std::exception& error) {
    std::cerr << "make_web_icons: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
