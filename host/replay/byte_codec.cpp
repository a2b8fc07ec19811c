/*
 * Encodes numbers and blobs by appending to a byte vector, and decodes them in the same order
 * through ByteReader. The reader's methods all come down to Byte and Take, which check the end
 * before moving the position. Bad input leaves by a thrown ReadFault, so callers get no partial
 * value.
 */
#include "host/replay/byte_codec.h"

#include <array>

namespace vextron {
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Each entry is the result of shifting one byte out bit by bit: 128 becomes 1 after seven
    // steps, and the eighth gives 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  // The inversions here and at the return cancel between calls, so passing an earlier result gives
  // the checksum of the joined bytes.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutVarint(Bytes& out, uint64_t value) {
  // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 is
  // written as AC 02.
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

void PutBlob(Bytes& out, std::string_view bytes) {
  PutVarint(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void ByteReader::Truncated() const {
  throw ReadFault{ReadFault::Kind::Truncated, std::string(part_)};
}

void ByteReader::Damaged(std::string_view detail) const {
  throw ReadFault{ReadFault::Kind::Damaged, std::string(part_) + ": " + std::string(detail)};
}

uint8_t ByteReader::Byte() {
  if (position_ >= size_) Truncated();
  return data_[position_++];
}

uint64_t ByteReader::Varint() {
  uint64_t value = 0;
  // The loop needs no end condition: at shift 63 a byte with its continuation bit set is above 1
  // and is rejected.
  for (int shift = 0;; shift += 7) {
    const uint8_t byte = Byte();
    // Ten bytes hold 64 bits; the tenth may carry only the top bit.
    if (shift == 63 && byte > 1) Damaged("a number beyond 64 bits");
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

uint64_t ByteReader::Varint(uint64_t most, std::string_view field) {
  const uint64_t value = Varint();
  if (value > most) {
    Damaged(std::string(field) + " of " + std::to_string(value) + " (at most " +
            std::to_string(most) + ")");
  }
  return value;
}

int64_t ByteReader::Signed(int64_t least, int64_t most, std::string_view field) {
  const uint64_t raw = Varint();
  // Undoes the zigzag, where the lowest bit holds the sign: raw 4 gives 2 and raw 3 gives -2.
  const int64_t value = static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
  if (value < least || value > most) {
    Damaged(std::string(field) + " of " + std::to_string(value) + " (" + std::to_string(least) +
            ".." + std::to_string(most) + ")");
  }
  return value;
}

const uint8_t* ByteReader::Take(size_t size) {
  // Compared with what is left rather than added to the position, so a huge size cannot overflow.
  if (size > Left()) Truncated();
  const uint8_t* start = data_ + position_;
  position_ += size;
  return start;
}

std::string ByteReader::Blob(size_t most, std::string_view field) {
  const uint64_t size = Varint();
  // The length is checked before it is narrowed to size_t and before the string is allocated.
  if (size > most) {
    Damaged(std::string(field) + " of " + std::to_string(size) + " bytes (at most " +
            std::to_string(most) + ")");
  }
  const uint8_t* bytes = Take(static_cast<size_t>(size));
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
}

}  // namespace vextron
