#include "host/replay/replay_file.h"

#include <gtest/gtest.h>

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

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// The tiny replay as docs/replay-format.md lays it out, byte by byte:
//   895658520d0a1a0a        magic
//   01 4f                   format 1, a body of 79 bytes
//   05 312e302e30           the build "1.0.0"
//   13 80c8ceb40d 03414345 01 02 e8c001 03 e0c65b 03
//                           the claim: 1800000000, "ACE", keyboard, slot 2,
//                           12340, level 3, 1.5 s, ended and in a score file
//   01 01                   the start: Caps Lock on, no sprite digest
//   12 01 0c56455854524f4e412e444154 03310d0a
//                           one file: VEXTRONA.DAT, "1\r\n"
//   05 c801 0a 14 2c        a clock read at 200 us: 05:10:22
//   14 00 e0a712 14         Left at 0.3 s (the start's Caps Lock)
//      21 a0f736 09 0179    "y" 0.9 s later, Shift and Caps Lock
//      0a 00 01             pad A down, same microsecond, the next intake
//      04 e0a712            the window closed 0.3 s later
//   05 00 01                the stick answers at its first sample,
//      59                   x 10 lower two samples on,
//      ff 03                button 1 down seven samples on
//   d160ff6c                CRC-32 of all before it
constexpr std::string_view kTinyHex =
    "895658520d0a1a0a014f05312e302e301380c8ceb40d034143450102e8c00103e0c65b03010112010c56455854"
    "524f4e412e44415403310d0a05c8010a142c1300e0a7121421a0f7360901790a000104e0a71205000159ff03d1"
    "60ff6c";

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
    EXPECT_TRUE(SameInput(a.inputs[i].event, b.inputs[i].event)) << "input " << i;
  }
  EXPECT_EQ(a.joystick, b.joystick);
}

TEST(ReplayFile, TheTinyReplayIsTheseBytes) {
  const Bytes golden = FromHex(kTinyHex);
  EXPECT_EQ(EncodeReplay(TinyReplay()), golden);
  ExpectSame(DecodeReplay(golden, "TINY.vxr"), TinyReplay());
}

TEST(ReplayFile, EveryKindOfRecordComesBackAsItWent) {
  const Bytes bytes = EncodeReplay(FullReplay());
  const Replay decoded = DecodeReplay(bytes, "FULL.vxr");
  ExpectSame(decoded, FullReplay());
  EXPECT_EQ(EncodeReplay(decoded), bytes);
}

TEST(ReplayFile, WhatNeverReachesTheMachineIsNotWritten) {
  Replay replay = TinyReplay();
  InputEvent focus, click;
  focus.type = InputEvent::Type::FocusLost;
  click.type = InputEvent::Type::Click;
  replay.inputs.insert(replay.inputs.begin() + 1, {{400'000, 0, focus}, {500'000, 0, click}});
  EXPECT_EQ(EncodeReplay(replay), EncodeReplay(TinyReplay()));
}

std::string RefusalOf(const Bytes& bytes) {
  try {
    DecodeReplay(bytes, "REPLAY.vxr");
  } catch (const ReplayError& refused) {
    return refused.what();
  }
  return "taken";
}

// Offsets in the tiny file (see its layout above).
constexpr size_t kBody = 10, kClaim = 16, kStart = 36, kFiles = 38, kClock = 57, kInputs = 63,
                 kJoystick = 83, kChecksum = 89;

TEST(ReplayFile, EndingEarlyIsTruncatedWhereItEnds) {
  const Bytes golden = FromHex(kTinyHex);
  const struct {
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
      {kInputs + 19, "truncated in the inputs"},
      {kJoystick + 5, "truncated in the joystick"},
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
    EXPECT_NE(RefusalOf(cut).find("REPLAY.vxr: "), std::string::npos) << length;
  }
}

TEST(ReplayFile, AChangedByteIsDamageAnywhere) {
  const Bytes golden = FromHex(kTinyHex);
  for (size_t at = 0; at < golden.size(); ++at) {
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
         b.insert(b.begin() + kStart, 0);
         b[kClaim] += 1;
         b[9] += 1;
       },
       true, "damaged in the claim: 1 bytes left over"},
      {"unknown claim flags", [](Bytes& b) { b[kClaim + 19] = 8; }, true,
       "damaged in the claim: flags of 8 (at most 7)"},
      {"unknown start bits", [](Bytes& b) { b[kStart + 1] = 9; }, true,
       "damaged in the start: start bits 9"},
      {"a file named with a folder", [](Bytes& b) { b[kFiles + 3] = '/'; }, true,
       "damaged in the files: a file name that is no plain name"},
      {"a hidden file", [](Bytes& b) { b[kFiles + 3] = '.'; }, true,
       "damaged in the files: a file name that is no plain name"},
      {"seventeen files", [](Bytes& b) { b[kFiles + 1] = 17; }, true,
       "damaged in the files: a count of files of 17 (at most 16)"},
      {"a record kind never written", [](Bytes& b) { b[kInputs + 1] = 0x05; }, true,
       "damaged in the inputs: record kind 5"},
      {"a key beyond the keys", [](Bytes& b) { b[kInputs + 5] = 42; }, true,
       "damaged in the inputs: key number 42"},
      {"a button beyond the buttons", [](Bytes& b) { b[kInputs + 13] = 0xca; }, true,
       "damaged in the inputs: button number 12"},
      {"unknown modifier bits", [](Bytes& b) { b[kInputs + 10] = 0x29; }, true,
       "damaged in the inputs: modifier bits 41"},
      {"a stick beyond its travel",
       [](Bytes& b) {
         b[kJoystick + 3] = 0x01;  // the whole reading follows
         b.insert(b.begin() + kJoystick + 4, {0x09, 121});
         b[kJoystick] += 2;
         b[9] += 2;
       },
       true, "damaged in the joystick: an axis reading of 121 (at most 100)"},
      {"unknown joystick bits", [](Bytes& b) { b[kJoystick + 2] = 0x41; }, true,
       "damaged in the joystick: joystick bits 65"},
  };
  for (const auto& c : cases) {
    Bytes bytes = FromHex(kTinyHex);
    c.change(bytes);
    if (c.reseal) Reseal(bytes);
    EXPECT_EQ(RefusalOf(bytes), std::string("REPLAY.vxr: ") + c.message) << c.what;
  }
}

TEST(ReplayFile, AnOversizedFileIsRefusedUnread) {
  Bytes big = FromHex(kTinyHex);
  big.resize(kMaxReplayBytes + 1);
  EXPECT_EQ(RefusalOf(big),
            "REPLAY.vxr: oversized: 4194305 bytes, and no replay is larger than 4194304");
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("oversized-" + std::to_string(::getpid()) + ".vxr");
  std::filesystem::resize_file((std::ofstream(path), path), kMaxReplayBytes + 1);
  try {
    ReadReplayFile(path);
    ADD_FAILURE() << "taken";
  } catch (const ReplayError& refused) {
    EXPECT_EQ(std::string(refused.what()), path.filename().string() +
                                               ": oversized: 4194305 bytes, and no replay is "
                                               "larger than 4194304");
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vextron
