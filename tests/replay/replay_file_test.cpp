/*
 * Pins the replay format to one small file written out in hex, and checks both directions:
 * encoding gives exactly these bytes, and decoding gives back the same replay. The refusal tests
 * start from that file or from its unpacked streams, change one thing, and compare the whole
 * message that DecodeReplay throws as a ReplayError. Changes to the finished bytes exercise the
 * header, lengths and checksum; changes to the streams are packed and sealed again, so that they
 * reach the checks on single records. The last test works on disk and looks at what ReadReplayFile
 * does with things that are no small regular file. A change to the format means changing the hex,
 * the stream listings and the offsets together.
 */
#include "host/replay/replay_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/replay/replay_fixtures.h"

namespace vextron {
namespace {

using testing::FullReplay;
using testing::Reseal;
using testing::TinyReplay;

// Turns two digits at a time into one byte, so "c801" gives 0xc8 and 0x01. An odd digit at the end
// is dropped without a word, so the listings must hold whole bytes.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// The tiny replay as docs/replay-format.md lays it out, byte by byte:
//   895658520d0a1a0a        magic
//   01 5f                   format 1, a body of 95 bytes
//   05 312e302e30           the build "1.0.0"
//   13 80c8ceb40d 03414345 01 02 e8c001 03 e0c65b 03
//                           the claim: 1800000000, "ACE", keyboard, slot 2,
//                           12340, level 3, 1.5 s, ended and in a score file
//   01 01                   the start: Caps Lock on, no sprite digest
//   18 12 00010c5245...     the files, 18 bytes packed into 23: one file,
//                           VEXTRONA.DAT, "1\r\n" (kFilesRecords)
//   05 c801 0a 14 2c        a clock read at 200 us: 05:10:22
//   18 13 0000e299...       the inputs, 19 bytes packed into 23 (kInputRecords)
//   0a 05 00000220...       the joystick, 5 bytes packed into 9 (kJoystickRecords)
//   8594d260                CRC-32 of all before it
constexpr std::string_view kTinyHex =
    "895658520d0a1a0a015f05312e302e301380c8ceb40d034143450102e8c00103e0c65b030101181200010c5245"
    "5854524f4e412e44415c2f2aabb42028000005c8010a142c18130000e29916569736613ecb993d737bd97384df"
    "bee363000a0500000220b7457488008594d260";
// Its streams unpacked:
//   01 0c56455854524f4e412e444154 03310d0a
//                           one file: VEXTRONA.DAT, "1\r\n"
constexpr std::string_view kFilesRecords =
    "010c56455854524f4e412e444154"
    "03310d0a";
//   00 e0a712 14            Left at 0.3 s (the start's Caps Lock)
//   21 a0f736 09 0179       "y" 0.9 s later, Shift and Caps Lock
//   0a 00 01                pad A down, same microsecond, the next intake
//   04 e0a712               the window closed 0.3 s later
constexpr std::string_view kInputRecords =
    "00e0a71214"
    "21a0f736090179"
    "0a0001"
    "04e0a712";
//   00 01                   the stick answers at its first sample,
//   59                      x 10 lower two samples on,
//   ff 03                   button 1 down seven samples on
constexpr std::string_view kJoystickRecords =
    "0001"
    "59"
    "ff03";

// Compares field by field so that a failure names the field or the input's index. The sizes are
// asserted before the loops because both lists are read with the same index; a failed assertion
// leaves this function only, not the test that called it.
void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.build, b.build);
  EXPECT_EQ(a.claim, b.claim);
  EXPECT_EQ(a.capsLock, b.capsLock);
  EXPECT_EQ(a.numLock, b.numLock);
  EXPECT_EQ(a.spriteFileHash, b.spriteFileHash);
  EXPECT_EQ(a.files, b.files);
  ASSERT_EQ(a.clockReads.size(), b.clockReads.size());
  for (size_t i = 0; i < a.clockReads.size(); ++i) {
    EXPECT_EQ(a.clockReads[i].micros, b.clockReads[i].micros);
    EXPECT_EQ(a.clockReads[i].time.hours, b.clockReads[i].time.hours);
    EXPECT_EQ(a.clockReads[i].time.minutes, b.clockReads[i].time.minutes);
    EXPECT_EQ(a.clockReads[i].time.seconds, b.clockReads[i].time.seconds);
  }
  ASSERT_EQ(a.inputs.size(), b.inputs.size());
  for (size_t i = 0; i < a.inputs.size(); ++i) {
    EXPECT_EQ(a.inputs[i].micros, b.inputs[i].micros) << "input " << i;
    EXPECT_EQ(a.inputs[i].point, b.inputs[i].point) << "input " << i;
    EXPECT_EQ(a.inputs[i].earlier, b.inputs[i].earlier) << "input " << i;
    EXPECT_TRUE(SameInput(a.inputs[i].event, b.inputs[i].event)) << "input " << i;
  }
  EXPECT_EQ(a.joystick, b.joystick);
}

// The tiny replay from its streams as listed, packed.
Bytes TinyWith(std::string_view files, std::string_view inputs, std::string_view joystick) {
  // The three arguments are unpacked records in hex, which AssembleReplay packs and frames. The
  // build, the claim and the start come from TinyReplay(), so a test can spoil one stream and
  // leave the rest valid.
  ReplayStreams streams;
  streams.files = FromHex(files);
  // The one clock read stays fixed. c8 01 is 72 + 1 * 128 = 200 microseconds; 0a 14 2c are 10, 20
  // and 44, twice the 5, 10 and 22 of the time.
  streams.clockReads = FromHex("c8010a142c");
  streams.inputs = FromHex(inputs);
  streams.joystick = FromHex(joystick);
  Bytes bytes;
  AssembleReplay(TinyReplay(), streams, bytes);
  return bytes;
}

TEST(ReplayFile, TheTinyReplayIsTheseBytes) {
  const Bytes golden = FromHex(kTinyHex);
  EXPECT_EQ(EncodeReplay(TinyReplay()), golden);
  // Ties the stream listings to the golden bytes. The record tests below depend on it: their
  // unchanged streams are known to make a valid file, so a refusal comes from the change.
  EXPECT_EQ(TinyWith(kFilesRecords, kInputRecords, kJoystickRecords), golden);
  ExpectSame(DecodeReplay(golden, "TINY.vxr"), TinyReplay());
}

TEST(ReplayFile, EveryKindOfRecordComesBackAsItWent) {
  const Bytes bytes = EncodeReplay(FullReplay());
  const Replay decoded = DecodeReplay(bytes, "FULL.vxr");
  ExpectSame(decoded, FullReplay());
  // Encoding the decoded replay again also catches a difference in something written to the file
  // that ExpectSame does not compare.
  EXPECT_EQ(EncodeReplay(decoded), bytes);
}

TEST(ReplayFile, WhatNeverReachesTheMachineIsNotWritten) {
  Replay replay = TinyReplay();
  InputEvent focus, click;
  focus.type = InputEvent::Type::FocusLost;
  click.type = InputEvent::Type::Click;
  // Both events fall between Left at 300,000 us and "y" at 1,200,000 us. Times are stored as
  // distances, so the writer must still measure "y" from Left, as 900,000; measured from the
  // dropped click it would be 700,000 and the bytes would differ.
  replay.inputs.insert(replay.inputs.begin() + 1, {{400'000, 0, focus}, {500'000, 0, click}});
  EXPECT_EQ(EncodeReplay(replay), EncodeReplay(TinyReplay()));
}

// Gives the refusal's text, or "taken" when the bytes were accepted. Only ReplayError is caught,
// so an exception of another type fails the test by itself.
std::string RefusalOf(const Bytes& bytes) {
  try {
    DecodeReplay(bytes, "REPLAY.vxr");
  } catch (const ReplayError& refused) {
    return refused.what();
  }
  return "taken";
}

// Offsets in the tiny file (see its layout above).
constexpr size_t kBody = 10, kClaim = 16, kStart = 36, kFiles = 38, kClock = 63, kInputs = 69,
                 kJoystick = 94, kChecksum = 105;

TEST(ReplayFile, EndingEarlyIsTruncatedWhereItEnds) {
  const Bytes golden = FromHex(kTinyHex);
  const struct {
    // The number of bytes kept, so the byte at this offset is the first one gone. kClaim - 1 keeps
    // 15 bytes and loses the last character of the build; kInputs keeps all the clock reads and
    // nothing of the inputs.
    size_t length;
    const char* message;
  } cases[] = {
      {0, "not a replay file"},
      {3, "truncated in the header"},
      {8, "truncated in the header"},
      {9, "truncated in the header"},
      {kBody, "truncated in the build"},
      {kClaim - 1, "truncated in the build"},
      {kClaim + 5, "truncated in the claim"},
      {kStart + 1, "truncated in the start"},
      {kFiles + 4, "truncated in the files"},
      {kClock + 3, "truncated in the clock reads"},
      {kInputs, "truncated in the inputs"},
      {kInputs + 24, "truncated in the inputs"},
      {kJoystick + 10, "truncated in the joystick"},
      {kChecksum, "truncated in the checksum"},
      {kChecksum + 3, "truncated in the checksum"},
  };
  for (const auto& c : cases) {
    const Bytes cut(golden.begin(), golden.begin() + static_cast<ptrdiff_t>(c.length));
    EXPECT_EQ(RefusalOf(cut), std::string("REPLAY.vxr: ") + c.message) << c.length << " bytes";
  }
  // And every other length is refused too.
  for (size_t length = 0; length < golden.size(); ++length) {
    const Bytes cut(golden.begin(), golden.begin() + static_cast<ptrdiff_t>(length));
    // Asks only for a refusal, not for which one: "taken" does not contain the file's name, so
    // finding the name is enough.
    EXPECT_NE(RefusalOf(cut).find("REPLAY.vxr: "), std::string::npos) << length;
  }
}

TEST(ReplayFile, AChangedByteIsDamageAnywhere) {
  const Bytes golden = FromHex(kTinyHex);
  for (size_t at = 0; at < golden.size(); ++at) {
    // The lowest and the highest bit of each byte. The highest also marks a number that goes on in
    // the next byte: the body length 5f becomes df and draws the byte after it into the length. A
    // CRC-32 notices any single changed bit, so no position may pass.
    for (uint8_t flip : {0x01, 0x80}) {
      Bytes damaged = golden;
      damaged[at] ^= flip;
      EXPECT_NE(RefusalOf(damaged), "taken") << "byte " << at << " ^ " << int{flip};
    }
  }
}

// Changes that keep the checksum right: what only the reader's own checks catch.
TEST(ReplayFile, RefusesWhatItCannotVouchFor) {
  using Change = std::function<void(Bytes&)>;
  const struct {
    const char* what;
    Change change;
    // Whether the checksum is made right again after the change. It is left alone where the
    // checksum itself is the damage, or where the message expected shows a refusal on other
    // grounds.
    bool reseal;
    const char* message;
  } cases[] = {
      {"another magic", [](Bytes& b) { b[1] = 'W'; }, false, "not a replay file"},
      {"a newer format", [](Bytes& b) { b[8] = 2; }, true,
       "made by a newer VEXTRON (replay format 2; this one reads format 1)"},
      {"format 0", [](Bytes& b) { b[8] = 0; }, true, "damaged in the header: format version 0"},
      {"a wrong checksum", [](Bytes& b) { b[kChecksum] ^= 1; }, false,
       "damaged: its checksum does not match"},
      {"bytes after the end", [](Bytes& b) { b.push_back(0); }, false,
       "damaged: 1 bytes after its end"},
      {"a body longer than any",
       [](Bytes& b) {
         // Spreads the body length over four bytes, 80 80 c0 02: seven bits each, lowest first,
         // give 64 * 16,384 + 2 * 2,097,152 = 5,242,880. That is more than kMaxReplayBytes, and it
         // is refused for the number alone, though the file is barely longer than before.
         b[9] = 0x80;
         b.insert(b.begin() + 10, {0x80, 0xc0, 0x02});
       },
       false, "damaged in the header: a body of 5242880 bytes"},
      {"a claim running past the body", [](Bytes& b) { b[kClaim] = 0x7f; }, true,
       "damaged in the claim: its length runs past the body"},
      {"a name longer than its claim", [](Bytes& b) { b[kClaim + 6] = 60; }, true,
       "damaged in the claim: a record cut short"},
      {"a claim with bytes left over",
       [](Bytes& b) {
         // Puts a zero behind the claim's last byte and counts it in both lengths, the claim's 19
         // to 20 and the body's 95 to 96. Without both, the reader would lose its place and report
         // something else. Each length stays below 128 and so still fits in one byte.
         b.insert(b.begin() + kStart, 0);
         b[kClaim] += 1;
         b[9] += 1;
       },
       true, "damaged in the claim: 1 bytes left over"},
      {"unknown claim flags", [](Bytes& b) { b[kClaim + 19] = 8; }, true,
       "damaged in the claim: flags of 8 (at most 7)"},
      {"unknown start bits", [](Bytes& b) { b[kStart + 1] = 9; }, true,
       "damaged in the start: start bits 9"},
      {"an unpacked length the packed bytes do not hold", [](Bytes& b) { b[kInputs + 1] = 0x7f; },
       true, "damaged in the inputs: packed bytes that do not unpack"},
      {"packed bytes beyond what they hold", [](Bytes& b) { b[kJoystick + 1] = 1; }, true,
       "damaged in the joystick: packed bytes that do not unpack"},
  };
  for (const auto& c : cases) {
    Bytes bytes = FromHex(kTinyHex);
    c.change(bytes);
    // Must follow the change, since the checksum covers the changed bytes.
    if (c.reseal) Reseal(bytes);
    EXPECT_EQ(RefusalOf(bytes), std::string("REPLAY.vxr: ") + c.message) << c.what;
  }
}

// Records that a writer never makes, in streams packed as a writer packs them.
TEST(ReplayFile, RefusesRecordsItCannotVouchFor) {
  const std::string files(kFilesRecords), inputs(kInputRecords), joystick(kJoystickRecords);
  // Overwrites whole bytes at a byte offset, two hex digits each, and keeps the length when the
  // bytes lie within the stream. with(inputs, 4, "2a") replaces digits 8 and 9, the 14 that stands
  // for Left, and yields key number 42. The string is taken by value, so the shared listing stays
  // as it was.
  auto with = [](std::string hex, size_t at, std::string_view bytes) {
    return hex.replace(at * 2, bytes.size(), bytes);
  };
  const struct {
    const char* what;
    // Each case spoils one stream and passes the other two unchanged. Offsets count bytes of the
    // unpacked listing: in the inputs, byte 0 is the first record's kind, byte 9 the modifiers of
    // "y", byte 10 the length of its text and byte 12 the pad's button.
    std::string files, inputs, joystick;
    const char* message;
  } cases[] = {
      {"a file named with a folder", with(files, 2, "2f"), inputs, joystick,
       "damaged in the files: a file name that is no plain name"},
      {"a hidden file", with(files, 2, "2e"), inputs, joystick,
       "damaged in the files: a file name that is no plain name"},
      {"seventeen files", with(files, 0, "11"), inputs, joystick,
       "damaged in the files: a count of files of 17 (at most 16)"},
      {"one file twice", "02" + files.substr(2) + files.substr(2), inputs, joystick,
       "damaged in the files: the file VEXTRONA.DAT twice"},
      {"a file's bytes left over", files + "00", inputs, joystick,
       "damaged in the files: 1 bytes left over"},
      {"a record kind never written", files, with(inputs, 0, "06"), joystick,
       "damaged in the inputs: record kind 6"},
      {"a moment for the window's close", files,
       inputs.substr(0, inputs.size() - 8) + "051004e0a712", joystick,
       "damaged in the inputs: a moment record before a record of kind 4"},
      {"a moment with nothing after it", files, inputs + "0501", joystick,
       "damaged in the inputs: a moment record at the end"},
      {"an empty moment", files, "0500" + inputs, joystick,
       "damaged in the inputs: an empty moment record"},
      {"a key beyond the keys", files, with(inputs, 4, "2a"), joystick,
       "damaged in the inputs: key number 42"},
      {"a button beyond the buttons", files, with(inputs, 12, "ca"), joystick,
       "damaged in the inputs: button number 12"},
      {"unknown modifier bits", files, with(inputs, 9, "29"), joystick,
       "damaged in the inputs: modifier bits 41"},
      {"an empty text", files, with(inputs, 10, "00"), joystick,
       "damaged in the inputs: an empty text"},
      {"a key record cut short", files, inputs + "00e0", joystick,
       "damaged in the inputs: a record cut short"},
      {"a stick beyond its travel", files, inputs, "000979",
       "damaged in the joystick: an axis reading of 121 (at most 100)"},
      // x 0, then 8 lower
      {"a sweep beyond the travel", files, inputs, "00090060",
       "damaged in the joystick: an axis reading of -8"},
      {"unknown joystick bits", files, inputs, "0041", "damaged in the joystick: joystick bits 65"},
  };
  for (const auto& c : cases) {
    // TinyWith packs the records and writes lengths and checksum to match, so the earlier checks
    // pass and the message has to come from reading the records.
    EXPECT_EQ(RefusalOf(TinyWith(c.files, c.inputs, c.joystick)),
              std::string("REPLAY.vxr: ") + c.message)
        << c.what;
  }
}

TEST(ReplayFile, AnOversizedFileIsRefusedUnread) {
  Bytes big = FromHex(kTinyHex);
  // One byte over the limit, filled up with zeros. The beginning is still the valid tiny file, so
  // the message shows that the size is judged before the bytes left after its end.
  big.resize(kMaxReplayBytes + 1);
  EXPECT_EQ(RefusalOf(big),
            "REPLAY.vxr: oversized: 4194305 bytes, and no replay is larger than 4194304");
}

// What lies in a replay's place is looked at before it is opened: none of
// these may hang the reader or be read whole.
TEST(ReplayFile, OnlyASmallRegularFileIsRead) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path folder =
      fs::temp_directory_path() / ("replay-places-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The comma first creates the empty file through a temporary stream, then hands its path to
  // resize_file, which needs a file that exists. Growing it this way reaches 4,194,305 bytes
  // without writing them out.
  fs::resize_file((std::ofstream(folder / "big.vxr"), folder / "big.vxr"), kMaxReplayBytes + 1);
  // Nobody opens this pipe for writing, so an ordinary open for reading would wait without end.
  ASSERT_EQ(::mkfifo((folder / "pipe.vxr").c_str(), 0600), 0);
  fs::create_directory(folder / "folder.vxr");
  const struct {
    const char* name;
    // The messages carry the file's name alone, without its folder, so they do not depend on where
    // the temporary folder lies.
    const char* message;
  } cases[] = {
      {"big.vxr", "big.vxr: not read (it is larger than 4096 KiB)"},
      {"pipe.vxr", "pipe.vxr: not read (it is a named pipe, not a file)"},
      {"folder.vxr", "folder.vxr: not read (it is a folder, not a file)"},
      {"missing.vxr", "missing.vxr: no such file"},
  };
  for (const auto& c : cases) {
    try {
      ReadReplayFile(folder / c.name);
      // Records the failure and lets the loop go on to the remaining places and to the clean-up
      // after it.
      ADD_FAILURE() << c.name << " taken";
    } catch (const ReplayError& refused) {
      EXPECT_EQ(std::string(refused.what()), c.message);
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vextron
