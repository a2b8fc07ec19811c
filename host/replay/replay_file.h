// The replay file (docs/replay-format.md): Encode writes one, Decode reads one
// and refuses, with ReplayError, anything it cannot vouch for: another kind of
// file, a newer format, a truncated, oversized or damaged one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/replay/byte_codec.h"
#include "host/replay/replay.h"

namespace vextron {

constexpr int kReplayFormatVersion = 1;
// No replay is larger: a 10-minute game takes a few kilobytes.
constexpr size_t kMaxReplayBytes = size_t{4} << 20;
// A replay keeps at most this many files, each of at most this size.
constexpr size_t kMaxReplayFiles = 16;
constexpr size_t kMaxReplayFileBytes = size_t{1} << 20;

// "REPLAY.vxr: truncated in the inputs": the file's name and the reason.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Bytes EncodeReplay(const Replay& replay);
// `fileName` names the file in the messages.
Replay DecodeReplay(const uint8_t* data, size_t size, std::string_view fileName);
inline Replay DecodeReplay(const Bytes& bytes, std::string_view fileName) {
  return DecodeReplay(bytes.data(), bytes.size(), fileName);
}
// Reads and decodes a file, named in the messages by its file name.
Replay ReadReplayFile(const std::filesystem::path& path);

// The parts of a replay a recorder keeps as bytes as it goes, unpacked.
struct ReplayStreams {
  Bytes files, clockReads, inputs, joystick;
};
// The files section's records of `files` (at most 16, plain names only).
Bytes FilesRecords(const std::vector<ReplayFileContents>& files);
// The whole file from the build, claim and start of `header` and the
// streams: what EncodeReplay and the recorder write.
void AssembleReplay(const Replay& header, const ReplayStreams& streams, Bytes& out);

// A file name may go into a scratch folder as it is: a plain name, no folders.
bool PlainFileName(std::string_view name);

}  // namespace vextron
