/*
 * Turns a list of files into one checksummed block of bytes and back, and decides which names such
 * a block may carry. The bytes run: magic, format version, body length, body, then a four-byte CRC
 * over all before it; the body is a file count followed by a name and contents for each file.
 * EncodeBundle and DecodeBundle apply the same limits on names, repeats and sizes, so a change to
 * one needs the same change in the other. Refusals leave as a BundleError.
 */
#include "host/carry/files_bundle.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "host/replay/replay_file.h"
#include "host/replay/replay_folder.h"

namespace vextron {
namespace {

// As the replay's, so a file sent as text or cut at a Ctrl-Z shows at once.
constexpr std::array<uint8_t, 8> kMagic = {0x89, 'V', 'X', 'B', '\r', '\n', 0x1A, '\n'};
constexpr std::string_view kReplayPrefix = "replays/";

[[noreturn]] void Refuse(const std::string& reason) { throw BundleError(reason); }

// A name that is no score file's gets the replay limit, so callers run CarriedFileName first.
size_t MostBytes(std::string_view name) {
  return ScoreFileMode(name) != 0 ? kMaxScoreFileBytes : kMaxReplayBytes;
}

// A name for a message: printable ASCII as it is, the rest as \xNN.
std::string Shown(std::string_view name) {
  std::string shown = "'";
  for (char c : name.substr(0, std::min<size_t>(name.size(), 40))) {
    // char may be signed; without the cast a byte such as 0xE9 would be negative and kHex would be
    // indexed out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '\'') {
      shown += c;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown + (name.size() > 40 ? "...'" : "'");
}

}  // namespace

int ScoreFileMode(std::string_view name) {
  for (int mode = 1; mode <= 3; ++mode) {
    const char expected[] = {'S', 'C', 'O', 'R', 'E', 'S', static_cast<char>('0' + mode),
                             '.', 'V', 'E', 'X'};
    // The array has no terminating zero, so sizeof gives exactly the 11 characters to compare.
    if (name == std::string_view(expected, sizeof expected)) return mode;
  }
  return 0;
}

std::string_view ReplayFileNameIn(std::string_view name) {
  if (!name.starts_with(kReplayPrefix)) return {};
  const std::string_view file = name.substr(kReplayPrefix.size());
  const std::string_view extension = kReplayExtension;
  // The size test demands at least one character before the extension.
  if (file.size() <= extension.size() || !file.ends_with(extension) || !PlainFileName(file)) {
    return {};
  }
  return file;
}

bool CarriedFileName(std::string_view name) {
  return name.size() <= kMaxBundleNameBytes &&
         (ScoreFileMode(name) != 0 || !ReplayFileNameIn(name).empty());
}

void SortBundle(std::vector<BundleFile>& files) {
  std::sort(files.begin(), files.end(), [](const BundleFile& a, const BundleFile& b) {
    const int modeA = ScoreFileMode(a.name), modeB = ScoreFileMode(b.name);
    // Score files go before replays; within each group names compare byte by byte, so "a10" comes
    // before "a2".
    if ((modeA != 0) != (modeB != 0)) return modeA != 0;
    return a.name < b.name;
  });
}

Bytes EncodeBundle(const std::vector<BundleFile>& files) {
  if (files.size() > kMaxBundleFiles) {
    Refuse(std::to_string(files.size()) + " files, and a bundle holds at most " +
           std::to_string(kMaxBundleFiles));
  }
  Bytes body;
  PutVarint(body, files.size());
  std::set<std::string_view> names;
  for (const BundleFile& file : files) {
    if (!CarriedFileName(file.name)) Refuse("no file of the player's is named " + Shown(file.name));
    if (!names.insert(file.name).second) Refuse("the file " + file.name + " twice");
    if (file.bytes.size() > MostBytes(file.name)) {
      Refuse(file.name + ": " + std::to_string(file.bytes.size()) + " bytes, more than " +
             std::to_string(MostBytes(file.name)));
    }
    PutBlob(body, file.name);
    PutBlob(body, file.bytes);
  }
  Bytes out(kMagic.begin(), kMagic.end());
  PutVarint(out, kBundleFormatVersion);
  PutVarint(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
  if (out.size() + 4 > kMaxBundleBytes) {
    Refuse("the files take " + std::to_string(out.size()) + " bytes, and a bundle holds at most " +
           std::to_string(kMaxBundleBytes));
  }
  // Taken before the CRC is appended, so it covers the magic and header as well as the body. It
  // goes out low byte first: 0x11223344 becomes 44 33 22 11.
  const uint32_t crc = Crc32(out.data(), out.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return out;
}

std::vector<BundleFile> DecodeBundle(const uint8_t* data, size_t size) {
  if (size > kMaxBundleBytes) {
    Refuse("oversized: " + std::to_string(size) + " bytes, and no bundle is larger than " +
           std::to_string(kMaxBundleBytes));
  }
  // Comparing just the bytes present tells a cut file from a foreign one: three bytes that match
  // the magic's start are truncated, while an empty input, which would match trivially, is refused
  // as no bundle.
  const size_t magicSeen = std::min(size, kMagic.size());
  if (size == 0 || std::memcmp(data, kMagic.data(), magicSeen) != 0) {
    Refuse("not a VEXTRON files bundle");
  }
  if (size < kMagic.size()) Refuse("truncated in the header");

  ByteReader header(data + kMagic.size(), size - kMagic.size(), "the header");
  uint64_t version = 0, declared = 0;
  try {
    version = header.Varint();
    if (version == 0) Refuse("damaged in the header: format version 0");
    if (version > kBundleFormatVersion) {
      Refuse("made by a newer VEXTRON (files format " + std::to_string(version) +
             "; this one reads format " + std::to_string(kBundleFormatVersion) + ")");
    }
    declared = header.Varint();
  } catch (const ReadFault& fault) {
    Refuse(fault.kind == ReadFault::Kind::Truncated ? "truncated in the header"
                                                    : "damaged in the header");
  }
  const size_t available = header.Left();
  // This must come before the sums below: a declared length near the top of 64 bits would wrap
  // when 4 is added and pass as tiny.
  if (declared > kMaxBundleBytes) {
    Refuse("damaged in the header: a body of " + std::to_string(declared) + " bytes");
  }
  // The rest must be exactly body plus CRC. With 100 declared, 103 bytes left is truncated and 110
  // means 6 stray ones.
  if (available < declared + 4) Refuse("truncated: it ends before its last file");
  if (available > declared + 4) {
    Refuse("damaged: " + std::to_string(available - declared - 4) + " bytes after its end");
  }
  const size_t checked = size - 4;
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(data[checked + i]) << (8 * i);
  if (Crc32(data, checked) != stored) Refuse("damaged: its checksum does not match");

  std::vector<BundleFile> files;
  ByteReader body(data + size - 4 - declared, static_cast<size_t>(declared), "the body");
  try {
    const uint64_t count = body.Varint(kMaxBundleFiles, "a count");
    // Owns its strings, unlike the set of views in EncodeBundle, because file is moved into the
    // list while later names are still compared.
    std::set<std::string> names;
    for (uint64_t n = 0; n < count; ++n) {
      BundleFile file;
      file.name = body.Blob(kMaxBundleNameBytes, "a name");
      if (!CarriedFileName(file.name)) {
        Refuse("damaged: a file named " + Shown(file.name) + ", which is no file of the player's");
      }
      if (!names.insert(file.name).second) Refuse("damaged: the file " + file.name + " twice");
      file.bytes = body.Blob(MostBytes(file.name), file.name);
      files.push_back(std::move(file));
    }
  } catch (const ReadFault& fault) {
    // The checksum already matched, so running out of bytes here means the lengths inside the body
    // do not add up, and it is reported as damage rather than truncation.
    Refuse(fault.kind == ReadFault::Kind::Truncated ? "damaged: a file cut short"
                                                    : "damaged in " + fault.what);
  }
  if (!body.AtEnd()) Refuse("damaged: bytes after the last file");
  return files;
}

}  // namespace vextron
