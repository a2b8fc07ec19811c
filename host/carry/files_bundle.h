// The player's files as one file (docs/files-bundle.md) to carry between
// machines and between the window and the browser: the score files and the
// replays, each a name and its bytes. Encode writes one, Decode reads one
// and refuses, with BundleError, anything it cannot vouch for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/replay/byte_codec.h"

namespace vextron {

constexpr int kBundleFormatVersion = 1;
constexpr const char* kBundleExtension = ".vxb";
// A player's files are a few hundred kilobytes; these bound what a reader
// takes on trust.
constexpr size_t kMaxBundleBytes = size_t{64} << 20;
constexpr size_t kMaxBundleFiles = 8192;
constexpr size_t kMaxBundleNameBytes = 128;
// A score file is 730 bytes as the game writes it; an edited one may be longer.
constexpr size_t kMaxScoreFileBytes = size_t{1} << 20;

struct BundleFile {
  std::string name;  // "SCORES1.VEX" or "replays/NAME.vxr"
  std::string bytes;
  friend bool operator==(const BundleFile&, const BundleFile&) = default;
};

// The reason alone ("damaged: its checksum does not match"); the caller
// names the bundle.
class BundleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "SCORES1.VEX".."SCORES3.VEX": which score file, else 0.
int ScoreFileMode(std::string_view name);
// "replays/NAME.vxr" with NAME a plain file name: the replay's file name, else "".
std::string_view ReplayFileNameIn(std::string_view name);
// One of the two: no folder but replays/, no "..", no absolute path.
bool CarriedFileName(std::string_view name);

// The score files first (by mode), then the replays by name.
void SortBundle(std::vector<BundleFile>& files);
// Throws BundleError for a name that is not carried, a file twice, too many
// files or bytes: a bundle only ever holds what a reader takes back.
Bytes EncodeBundle(const std::vector<BundleFile>& files);
std::vector<BundleFile> DecodeBundle(const uint8_t* data, size_t size);
inline std::vector<BundleFile> DecodeBundle(const Bytes& bytes) {
  return DecodeBundle(bytes.data(), bytes.size());
}

}  // namespace vextron
