// What the bundle tests share: the player's files as the programs write
// them, and a bundle assembled by hand, byte by byte as the format's page
// lays it out, so a writer's fault cannot hide a reader's.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/carry/files_bundle.h"
#include "host/replay/replay_file.h"
#include "tests/replay/replay_fixtures.h"

namespace vextron::testing {

// The first score file the build ships: what a fresh player folder holds.
inline std::string ShippedScoreFile() {
  std::ifstream in(std::string(VEXTRON_BINARY_DIR) + "/SCORES1.VEX", std::ios::binary);
  if (!in) throw std::runtime_error("the build's SCORES1.VEX is missing");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string TinyReplayBytes() {
  const Bytes bytes = EncodeReplay(TinyReplay());
  return std::string(bytes.begin(), bytes.end());
}

// Three score files and two replays, as a bundle keeps them.
inline std::vector<BundleFile> PlayerFiles() {
  return {{"SCORES1.VEX", ShippedScoreFile()},
          {"SCORES2.VEX", ShippedScoreFile()},
          {"SCORES3.VEX", ShippedScoreFile()},
          {"replays/2027-01-04_05-10-22_ACE_12340.vxr", TinyReplayBytes()},
          {"replays/2027-01-04_06-00-00_ACE_900.vxr", TinyReplayBytes()}};
}

// Names and bytes as given, with a checksum that matches whatever they are.
inline std::string Assembled(const std::vector<std::pair<std::string, std::string>>& files,
                             uint64_t version = 1) {
  Bytes body;
  PutVarint(body, files.size());
  for (const auto& [name, bytes] : files) {
    PutBlob(body, name);
    PutBlob(body, bytes);
  }
  Bytes out = {0x89, 'V', 'X', 'B', '\r', '\n', 0x1A, '\n'};
  PutVarint(out, version);
  PutVarint(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
  const uint32_t crc = Crc32(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return std::string(out.begin(), out.end());
}

// `bytes` with its last four bytes made the checksum of the rest.
inline std::string Rechecked(std::string bytes) {
  const size_t end = bytes.size() - 4;
  const uint32_t crc = Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), end);
  for (int i = 0; i < 4; ++i) bytes[end + i] = static_cast<char>(crc >> (8 * i));
  return bytes;
}

inline std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace vextron::testing
