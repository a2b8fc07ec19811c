#include "host/replay/byte_packer.h"

#include <gtest/gtest.h>

#include <random>

namespace vextron {
namespace {

Bytes Packed(const Bytes& bytes) {
  Bytes packed;
  PackBytes(bytes.data(), bytes.size(), packed);
  return packed;
}

// Runs of 0xFF and 0x00 are where a carry travels through the pending bytes.
TEST(BytePacker, UnpacksWhatItPacked) {
  std::mt19937 random(3);
  std::vector<Bytes> cases = {{}, {0}, {0xFF}, Bytes(5000, 0xFF), Bytes(5000, 0), {1, 2, 3}};
  for (size_t size : {1, 2, 7, 300, 20'000}) {
    Bytes noise(size), skewed(size);
    for (size_t i = 0; i < size; ++i) {
      noise[i] = static_cast<uint8_t>(random());
      skewed[i] = static_cast<uint8_t>(random() % 5 == 0 ? random() : 0x5C);
    }
    cases.push_back(noise);
    cases.push_back(skewed);
  }
  for (const Bytes& bytes : cases) {
    const Bytes packed = Packed(bytes);
    Bytes unpacked;
    ASSERT_TRUE(UnpackBytes(packed.data(), packed.size(), bytes.size(), unpacked)) << bytes.size();
    EXPECT_EQ(unpacked, bytes);
  }
  // What repeats packs small; what is noise grows by a few bytes at most.
  EXPECT_LT(Packed(Bytes(5000, 0xFF)).size(), 120u);
  Bytes noise(20'000);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  EXPECT_LT(Packed(noise).size(), noise.size() + noise.size() / 50);
}

TEST(BytePacker, RefusesPackedBytesThatDoNotHoldTheLength) {
  Bytes text;
  for (int i = 0; i < 400; ++i) text.push_back(static_cast<uint8_t>("replay"[i % 6]));
  const Bytes packed = Packed(text);
  Bytes out;
  // Cut short, run on, or asked for more or fewer bytes than it holds.
  EXPECT_FALSE(UnpackBytes(packed.data(), packed.size() - 1, text.size(), out));
  Bytes longer = packed;
  longer.push_back(0);
  EXPECT_FALSE(UnpackBytes(longer.data(), longer.size(), text.size(), out));
  EXPECT_FALSE(UnpackBytes(packed.data(), packed.size(), text.size() * 50, out));
  EXPECT_FALSE(UnpackBytes(packed.data(), packed.size(), 1, out));
  EXPECT_FALSE(UnpackBytes(packed.data(), 4, 1, out));
  EXPECT_FALSE(UnpackBytes(packed.data(), packed.size(), 0, out));
  EXPECT_TRUE(UnpackBytes(nullptr, 0, 0, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace vextron
