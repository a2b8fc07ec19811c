/*
 * Checks the SHA-256 and CRC-32 code against published values, and checks that feeding data in
 * pieces gives the same result as feeding it whole. Sha256Of takes a message in one go, while a
 * Sha256 object collects pieces through Add until Finish.
 */
#include "host/replay/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "host/replay/byte_codec.h"

namespace vextron {
namespace {

// FIPS 180-4's examples and the NIST test vectors.
TEST(Sha256, GivesTheStandardDigests) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
       "opqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HexOf(Sha256Of(c.message)), c.digest) << c.message.size() << " bytes";
  }
}

// Lengths about the 56-byte mark, where the length field moves to a block of its own.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  // Padding takes one byte and the length eight: 55 + 1 + 8 fills a block of 64 exactly, and 56
  // needs a second block. 119 and 120 are the same edge one block later.
  for (size_t length : {55, 56, 57, 63, 64, 65, 119, 120, 200}) {
    std::string message;
    for (size_t i = 0; i < length; ++i) message += static_cast<char>('a' + i * 7 % 26);
    // Pieces of 13 straddle the block boundaries, and pieces of 64 fill a block exactly.
    for (size_t cut : {size_t{1}, size_t{13}, size_t{64}}) {
      Sha256 pieces;
      for (size_t at = 0; at < length; at += cut) pieces.Add(message.substr(at, cut));
      EXPECT_EQ(pieces.Finish(), Sha256Of(message)) << length << " in pieces of " << cut;
    }
  }
  // A fixed digest for exactly one full block, because the loop above compares the code only with
  // itself.
  EXPECT_EQ(HexOf(Sha256Of(std::string(64, 'a'))),
            "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

TEST(Crc32, IsTheCrcOfZipAndPng) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
  // Continued over pieces.
  const auto* bytes = reinterpret_cast<const uint8_t*>(check.data());
  // The third argument is the CRC of the bytes so far: four bytes first, then the other five.
  EXPECT_EQ(Crc32(bytes + 4, 5, Crc32(bytes, 4)), 0xCBF43926u);
}

}  // namespace
}  // namespace vextron
