// The replay file's building bricks: little-endian varints, zigzag for signed
// numbers, and a reader that never runs past its bytes. A reader that meets
// the end or a bad value stops with the name of the part it was reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vextron {

using Bytes = std::vector<uint8_t>;

// CRC-32 (the polynomial of zip and PNG) of `size` bytes, continued from `crc`.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

inline void PutByte(Bytes& out, uint8_t value) { out.push_back(value); }
void PutVarint(Bytes& out, uint64_t value);
inline void PutSigned(Bytes& out, int64_t value) {
  PutVarint(out, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}
// A varint length, then the bytes.
void PutBlob(Bytes& out, std::string_view bytes);

// Thrown by ByteReader: `part` of the file, and what was wrong with it.
struct ReadFault {
  enum class Kind { Truncated, Damaged };
  Kind kind;
  std::string what;  // "the claim", or "the claim: a name of 300 bytes"
};

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size, std::string_view part)
      : data_(data), size_(size), part_(part) {}

  bool AtEnd() const { return position_ == size_; }
  size_t Left() const { return size_ - position_; }
  std::string_view part() const { return part_; }

  uint8_t Byte();
  uint64_t Varint();
  // A varint no greater than `most`.
  uint64_t Varint(uint64_t most, std::string_view field);
  int64_t Signed(int64_t least, int64_t most, std::string_view field);
  // A varint length no greater than `most`, then as many bytes.
  std::string Blob(size_t most, std::string_view field);
  const uint8_t* Take(size_t size);

  [[noreturn]] void Truncated() const;
  [[noreturn]] void Damaged(std::string_view detail) const;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  std::string_view part_;
};

}  // namespace vextron
