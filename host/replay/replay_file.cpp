/*
 * Turns a Replay into the bytes of one file and back. The file is a magic, a format version, a
 * body length, the body and a CRC-32; the body holds seven sections in a fixed order, each behind
 * its own length. EncodeReplay makes the record streams and AssembleReplay frames them, a step a
 * recorder can take alone with streams it built itself. DecodeReplay goes the other way and checks
 * the frame and the checksum before it parses a section. Faults met while reading arrive as
 * ReadFault and leave as ReplayError, with the file and the place named.
 */
#include "host/replay/replay_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "host/replay/byte_packer.h"
#include "host/replay/replay_records.h"
#include "services/os/os.h"
#include "services/os/utf8_path.h"

namespace vextron {
namespace {

// As PNG's: a file sent as text, or cut at a zero byte or a Ctrl-Z, shows at once.
constexpr std::array<uint8_t, 8> kMagic = {0x89, 'V', 'X', 'R', '\r', '\n', 0x1A, '\n'};

// The writer cuts or skips what goes past these limits, and the reader refuses it. Lowering one
// makes files written under the old limit unreadable.
constexpr size_t kMaxBuildBytes = 128;
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxFiles = kMaxReplayFiles;
constexpr size_t kMaxFileBytes = kMaxReplayFileBytes;
// The largest value the three claim bits can make (1 + 2 + 4). ReadClaim refuses anything above
// it, so a fourth bit needs this raised as well.
constexpr uint64_t kClaimFlags = 7;
// Bits of the start section's one byte. With kStartHash set, the digest follows that byte; without
// it, nothing does.
constexpr uint8_t kStartCaps = 1, kStartNum = 2, kStartHash = 4;

// The body's sections, in the order they come.
enum Section { kBuild, kClaim, kStart, kFiles, kClockReads, kInputs, kJoystick, kSections };
// Indexed by Section, so both lists must keep the same order; the names end up in the error
// messages.
constexpr std::array<const char*, kSections> kSectionNames = {
    "the build",       "the claim",  "the start",   "the files",
    "the clock reads", "the inputs", "the joystick"};

std::string_view Capped(std::string_view text, size_t most) {
  return text.substr(0, std::min(text.size(), most));
}

// The length in front lets the reader fence off a section before parsing it, so a bad record
// cannot run into the next one.
void PutSection(Bytes& body, const Bytes& content) {
  PutVarint(body, content.size());
  body.insert(body.end(), content.begin(), content.end());
}

// The files and the streams go packed: their unpacked length, then the packed bytes.
void PutPackedSection(Bytes& body, const Bytes& content, Bytes& scratch) {
  // The scratch buffer is emptied first, so `content` must be a different buffer.
  scratch.clear();
  PutVarint(scratch, content.size());
  PackBytes(content.data(), content.size(), scratch);
  PutSection(body, scratch);
}

// Only ASCII letters are folded: "ace.dat" equals "ACE.DAT", while other bytes must match exactly.
bool SameNameAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The fields have no tags, so their order here must be the order AssembleReplay writes them in.
// The ranges match its clamps for the mode, slot, level and length.
void ReadClaim(ByteReader& in, ReplayClaim& claim) {
  claim.recordedAt = in.Signed(INT64_MIN / 2, INT64_MAX / 2, "a date");
  claim.playerName = in.Blob(kMaxNameBytes, "a name");
  claim.controlMode = static_cast<int>(in.Varint(255, "a control mode"));
  claim.slot = static_cast<int>(in.Varint(255, "a slot"));
  claim.score = static_cast<int>(in.Signed(INT32_MIN, INT32_MAX, "a score"));
  claim.level = static_cast<int>(in.Varint(255, "a level"));
  claim.lengthMicros = static_cast<int64_t>(in.Varint(kMaxMicros, "a length"));
  const uint64_t flags = in.Varint(kClaimFlags, "flags");
  claim.ended = flags & 1;
  claim.enteredScoreFile = flags & 2;
  claim.filesInexact = flags & 4;
}

void ReadStart(ByteReader& in, Replay& replay) {
  const uint8_t flags = in.Byte();
  // Three bits are defined, so 7 is the largest valid byte; an unknown bit is refused rather than
  // ignored, since it could mean data that this reader would misplace.
  if (flags > 7) in.Damaged("start bits " + std::to_string(flags));
  replay.capsLock = flags & kStartCaps;
  replay.numLock = flags & kStartNum;
  if (flags & kStartHash) {
    Sha256Digest digest;
    std::memcpy(digest.data(), in.Take(digest.size()), digest.size());
    replay.spriteFileHash = digest;
  }
}

void ReadFiles(ByteReader& in, std::vector<ReplayFileContents>& files) {
  const uint64_t count = in.Varint(kMaxFiles, "a count of files");
  for (uint64_t i = 0; i < count; ++i) {
    ReplayFileContents file;
    file.name = in.Blob(kMaxNameBytes, "a file name");
    if (!PlainFileName(file.name)) in.Damaged("a file name that is no plain name");
    for (const ReplayFileContents& other : files) {
      // FilesRecords never writes two names that differ only in case, so such a pair means damage.
      if (SameNameAnyCase(other.name, file.name)) in.Damaged("the file " + file.name + " twice");
    }
    file.bytes = in.Blob(kMaxFileBytes, "a file");
    files.push_back(std::move(file));
  }
}

// Both directions start the input codec from these locks: EncodeReplay gives them to the
// InputWriter and ReadSection to ReadInputs. They must agree for the inputs to come back as
// written.
KeyModifiers StartLocks(const Replay& replay) {
  KeyModifiers locks;
  locks.capsLock = replay.capsLock;
  locks.numLock = replay.numLock;
  return locks;
}

// Must name exactly the sections AssembleReplay writes with PutPackedSection; a mismatch would
// read packed bytes as records.
bool Packed(int section) { return section == kFiles || section == kInputs || section == kJoystick; }

void ReadSection(int section, ByteReader& packed, Replay& replay) {
  Bytes unpacked;
  // A plain section is read through this copy. A packed one replaces it below with a reader over
  // the unpacked bytes, under the same part name, so that faults still name the section.
  ByteReader in = packed;
  if (Packed(section)) {
    // The stated length is bounded at 4 MiB before anything is unpacked, so a damaged number
    // cannot ask for a huge buffer.
    const uint64_t length = packed.Varint(kMaxReplayBytes, "an unpacked length");
    const size_t size = packed.Left();
    if (!UnpackBytes(packed.Take(size), size, static_cast<size_t>(length), unpacked)) {
      packed.Damaged("packed bytes that do not unpack");
    }
    in = ByteReader(unpacked.data(), unpacked.size(), packed.part());
  }
  switch (section) {
    case kBuild: {
      if (in.Left() > kMaxBuildBytes)
        in.Damaged("a build name of " + std::to_string(in.Left()) + " bytes");
      const size_t length = in.Left();
      replay.build.assign(reinterpret_cast<const char*>(in.Take(length)), length);
      break;
    }
    case kClaim: ReadClaim(in, replay.claim); break;
    case kStart: ReadStart(in, replay); break;
    case kFiles: ReadFiles(in, replay.files); break;
    case kClockReads: ReadClockReads(in, replay.clockReads); break;
    // Needs the locks that kStart has already put into the replay, so the start section must come
    // before the inputs.
    case kInputs: ReadInputs(in, StartLocks(replay), replay.inputs); break;
    case kJoystick: ReadJoystick(in, replay.joystick); break;
  }
  // A section must be used up exactly; leftover bytes mean that the writer and this reader
  // disagree about its records.
  if (!in.AtEnd()) in.Damaged(std::to_string(in.Left()) + " bytes left over");
}

// Throws ReplayError, which the handlers for ReadFault do not catch, so it can be called inside
// their try blocks and still reach the caller with its own message.
[[noreturn]] void Refuse(std::string_view fileName, std::string_view reason) {
  throw ReplayError(std::string(fileName) + ": " + std::string(reason));
}

// Where a file that ends early ends: the section it ends in.
[[noreturn]] void RefuseTruncated(std::string_view fileName, const uint8_t* body,
                                  size_t available) {
  // Walks the section lengths over what is there. With 15 bytes, a build of 5 takes 6 with its
  // length byte; a claim length of 20 then takes one more and finds 8 left, so the file is
  // "truncated in the claim". If all seven sections fit, the cut is in the checksum.
  ByteReader in(body, available, "");
  for (int section = 0; section < kSections; ++section) {
    try {
      const uint64_t size = in.Varint();
      if (size > in.Left()) Refuse(fileName, std::string("truncated in ") + kSectionNames[section]);
      in.Take(static_cast<size_t>(size));
    } catch (const ReadFault&) {
      Refuse(fileName, std::string("truncated in ") + kSectionNames[section]);
    }
  }
  Refuse(fileName, "truncated in the checksum");
}

}  // namespace

bool PlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.front() == '.') return false;
  for (char c : name) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
    // refuse them as control characters. This test also stops a zero byte before strchr, which
    // would find it as the list's terminator.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  return true;
}

// Takes only the build, claim, locks and sprite hash from `replay`. Its files, clock reads, inputs
// and joystick vectors are ignored in favour of `streams`, so a caller must have encoded them
// there.
void AssembleReplay(const Replay& replay, const ReplayStreams& streams, Bytes& out) {
  Bytes body, part;
  part.assign(replay.build.begin(),
              replay.build.begin() + std::min(replay.build.size(), kMaxBuildBytes));
  PutSection(body, part);

  const ReplayClaim& claim = replay.claim;
  part.clear();
  PutSigned(part, claim.recordedAt);
  PutBlob(part, Capped(claim.playerName, kMaxNameBytes));
  // Clamped before the cast: a mode of -1 is written as 0 instead of a huge unsigned number, and
  // 300 as 255, the most ReadClaim accepts.
  PutVarint(part, static_cast<uint64_t>(std::clamp(claim.controlMode, 0, 255)));
  PutVarint(part, static_cast<uint64_t>(std::clamp(claim.slot, 0, 255)));
  PutSigned(part, claim.score);
  PutVarint(part, static_cast<uint64_t>(std::clamp(claim.level, 0, 255)));
  PutVarint(part, static_cast<uint64_t>(std::clamp<int64_t>(claim.lengthMicros, 0, kMaxMicros)));
  // These bit values are the ones ReadClaim tests, and must change together with it.
  PutVarint(part, (claim.ended ? 1 : 0) | (claim.enteredScoreFile ? 2 : 0) |
                      (claim.filesInexact ? 4 : 0));
  PutSection(body, part);

  part.clear();
  PutByte(part, static_cast<uint8_t>((replay.capsLock ? kStartCaps : 0) |
                                     (replay.numLock ? kStartNum : 0) |
                                     (replay.spriteFileHash ? kStartHash : 0)));
  if (replay.spriteFileHash) {
    part.insert(part.end(), replay.spriteFileHash->begin(), replay.spriteFileHash->end());
  }
  PutSection(body, part);

  // The order must be that of Section, because nothing in the body says which section is which.
  // `part` has been written out by now and serves as scratch space.
  PutPackedSection(body, streams.files, part);
  PutSection(body, streams.clockReads);
  PutPackedSection(body, streams.inputs, part);
  PutPackedSection(body, streams.joystick, part);

  out.assign(kMagic.begin(), kMagic.end());
  PutVarint(out, kReplayFormatVersion);
  PutVarint(out, body.size());
  out.insert(out.end(), body.begin(), body.end());
  // Covers everything so far, the magic and header included, and so must be taken before the
  // checksum's own bytes are added.
  const uint32_t crc = Crc32(out.data(), out.size());
  // Lowest byte first: 0x11223344 goes out as 44 33 22 11. DecodeReplay puts it together the same
  // way.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
}

// Leaves out what ReadFiles would refuse, so that one odd file does not make the whole replay
// unreadable. Of names equal but for case, the first stays. An empty list still gives a count of
// 0, which the reader needs; an empty stream would not do.
Bytes FilesRecords(const std::vector<ReplayFileContents>& files) {
  std::vector<const ReplayFileContents*> kept;
  for (const ReplayFileContents& file : files) {
    if (kept.size() == kMaxFiles || !PlainFileName(file.name) || file.name.size() > kMaxNameBytes ||
        file.bytes.size() > kMaxFileBytes) {
      continue;
    }
    bool twice = false;
    for (const ReplayFileContents* other : kept) {
      twice = twice || SameNameAnyCase(other->name, file.name);
    }
    if (!twice) kept.push_back(&file);
  }
  Bytes records;
  PutVarint(records, kept.size());
  for (const ReplayFileContents* file : kept) {
    PutBlob(records, file->name);
    PutBlob(records, file->bytes);
  }
  return records;
}

Bytes EncodeReplay(const Replay& replay) {
  ReplayStreams streams;
  streams.files = FilesRecords(replay.files);
  // Each writer lives for its whole stream and is fed in the order of the vector; the recorder
  // uses the same writers as the game runs.
  ClockWriter clock;
  for (const ClockRead& read : replay.clockReads) clock.Append(streams.clockReads, read);
  InputWriter inputs(StartLocks(replay));
  for (const StampedInput& input : replay.inputs) inputs.Append(streams.inputs, input);
  JoystickWriter joystick;
  for (const JoystickChange& change : replay.joystick) joystick.Append(streams.joystick, change);
  Bytes out;
  AssembleReplay(replay, streams, out);
  return out;
}

Replay DecodeReplay(const uint8_t* data, size_t size, std::string_view fileName) {
  if (size > kMaxReplayBytes) {
    Refuse(fileName, "oversized: " + std::to_string(size) +
                         " bytes, and no replay is larger than " + std::to_string(kMaxReplayBytes));
  }
  // Compares as much of the magic as the file has, so a file of only its first three bytes is
  // called truncated, not foreign. An empty file would match trivially and is therefore refused by
  // its size.
  const size_t magicSeen = std::min(size, kMagic.size());
  if (size == 0 || std::memcmp(data, kMagic.data(), magicSeen) != 0)
    Refuse(fileName, "not a replay file");
  if (size < kMagic.size()) Refuse(fileName, "truncated in the header");

  ByteReader header(data + kMagic.size(), size - kMagic.size(), "the header");
  uint64_t version = 0, declared = 0;
  try {
    version = header.Varint();
    if (version == 0) Refuse(fileName, "damaged in the header: format version 0");
    // Checked before the body length is read, so nothing after the version is interpreted by this
    // format's rules when the file is of a newer one.
    if (version > kReplayFormatVersion) {
      Refuse(fileName, "made by a newer VEXTRON (replay format " + std::to_string(version) +
                           "; this one reads format " + std::to_string(kReplayFormatVersion) + ")");
    }
    declared = header.Varint();
  } catch (const ReadFault& fault) {
    Refuse(fileName, fault.kind == ReadFault::Kind::Truncated ? "truncated in the header"
                                                              : "damaged in the header");
  }
  // Bounding the length here also keeps the `declared + 4` below from wrapping around.
  if (declared > kMaxReplayBytes) {
    Refuse(fileName, "damaged in the header: a body of " + std::to_string(declared) + " bytes");
  }
  // What the header reader has left starts at the body, since the two varints before it vary in
  // size.
  const size_t bodyStart = size - header.Left();
  const uint8_t* body = data + bodyStart;
  const size_t available = header.Left();
  // The 4 is the checksum. For a body of 100 bytes, exactly 104 must be left: 103 is truncated,
  // and 105 has a byte after its end.
  if (available < declared + 4) RefuseTruncated(fileName, body, available);
  if (available > declared + 4) {
    Refuse(fileName,
           "damaged: " + std::to_string(available - declared - 4) + " bytes after its end");
  }
  const size_t checked = bodyStart + static_cast<size_t>(declared);
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(data[checked + i]) << (8 * i);
  if (Crc32(data, checked) != stored) Refuse(fileName, "damaged: its checksum does not match");

  Replay replay;
  ByteReader sections(body, static_cast<size_t>(declared), "the body");
  for (int section = 0; section < kSections; ++section) {
    const char* name = kSectionNames[section];
    try {
      const uint64_t length = sections.Varint();
      if (length > sections.Left())
        Refuse(fileName, std::string("damaged in ") + name + ": its length runs past the body");
      ByteReader in(sections.Take(static_cast<size_t>(length)), static_cast<size_t>(length), name);
      ReadSection(section, in, replay);
    } catch (const ReadFault& fault) {
      // The file's length and checksum have already matched, so a record that runs out here is a
      // damaged record, not a file cut short, and the message says so.
      if (fault.kind == ReadFault::Kind::Truncated) {
        Refuse(fileName, std::string("damaged in ") + name + ": a record cut short");
      }
      Refuse(fileName, "damaged in " + fault.what);
    }
  }
  if (!sections.AtEnd()) Refuse(fileName, "damaged: bytes after the last section");
  return replay;
}

Replay ReadReplayFile(const std::filesystem::path& path) {
  const std::string name = os::Utf8FromPath(path.filename());
  // A pipe, a device or a folder in the replay's place is refused unopened,
  // so a watch or a check can never hang on it.
  const os::SmallFile file = os::ReadSmallFile(os::Utf8FromPath(path), kMaxReplayBytes);
  // Refuse does not return, so the first two cases cannot fall through.
  switch (file.status) {
    case os::SmallFile::Status::Missing: Refuse(name, "no such file");
    case os::SmallFile::Status::Refused: Refuse(name, "not read (" + file.reason + ")");
    case os::SmallFile::Status::Read: break;
  }
  return DecodeReplay(Bytes(file.bytes.begin(), file.bytes.end()), name);
}

}  // namespace vextron
