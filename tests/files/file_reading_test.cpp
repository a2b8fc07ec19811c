// Reading items and lines from crafted files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "services/files.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::TempWorkDir;

// One read and what it must give: a value, or the error it must raise.
struct Read {
  // Selects which of the three FileTable reads RunReads calls for this step.
  enum class As { Integer, String, Line } as;
  // Must hold an int for Integer and a string for String and Line, because RunReads compares the
  // whole variant. A step that expects an error carries only a placeholder here, which is never
  // compared.
  std::variant<int, std::string> value;
  // Empty when the read must succeed; otherwise the code the RuntimeError must carry.
  std::optional<ErrorCode> error;
};

Read Int(int v) { return {Read::As::Integer, v, std::nullopt}; }
Read Str(std::string v) { return {Read::As::String, std::move(v), std::nullopt}; }
Read Line(std::string v) { return {Read::As::Line, std::move(v), std::nullopt}; }
Read IntFails(ErrorCode e) { return {Read::As::Integer, 0, e}; }
Read StrFails(ErrorCode e) { return {Read::As::String, std::string(), e}; }
Read LineFails(ErrorCode e) { return {Read::As::Line, std::string(), e}; }

struct Case {
  const char* what;
  std::string bytes;
  // Performed in order on one open file, so each read starts where the one before it stopped.
  std::vector<Read> reads;
};

// Writes the case's bytes to a new directory, opens them as file 1 and performs the reads. The
// ASSERTs return from this function only, so a failing case stops its own reads while the calling
// test goes on to the next case.
void RunReads(const Case& c) {
  SCOPED_TRACE(c.what);
  TempWorkDir dir(false);
  dir.WriteFile("ITEMS.DAT", c.bytes);
  MachineClock clock;
  FileTable files(clock);
  files.OpenTextFile("ITEMS.DAT", FileMode::Input, 1);
  for (size_t i = 0; i < c.reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    const Read& read = c.reads[i];
    std::variant<int, std::string> got;
    try {
      switch (read.as) {
        case Read::As::Integer: got = files.ReadItemInteger(1); break;
        case Read::As::String: got = files.ReadItemString(1); break;
        case Read::As::Line: got = files.ReadFileLine(1); break;
      }
    } catch (const RuntimeError& error) {
      // An error nobody expected ends the case, since the file position after it would make later
      // reads meaningless.
      ASSERT_TRUE(read.error.has_value()) << "unexpected " << error.what();
      EXPECT_EQ(error.code(), *read.error);
      // Skips the value check but not the remaining reads: an expected error leaves the file open
      // for the next step.
      continue;
    }
    // Reached only when the read returned normally, so an expected error that never came is caught
    // here.
    ASSERT_FALSE(read.error.has_value()) << "no error raised";
    // Variant equality compares the type held as well as the content, so the integer 12 never
    // equals the string "12".
    EXPECT_EQ(got, read.value);
  }
}

// Longer than the 255-character limit on one read, so it must come back as pieces of 255 and 45.
const std::string k300(300, 'A');

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Rounding comes before the range
// check, so 32767.4 is still 32767 while 32767.5 becomes 32768 and overflows. For 3.5E the numeric
// part 3.5 rounds to 4.
TEST(ReadItem, FollowsTheItemRules) {
  // Literals are split after \x1a because a hex escape would swallow a following digit or letter
  // from A to F. Bytes holding zeros need the explicit length, as a string built from a plain
  // literal stops at the first zero.
  const Case cases[] = {
      {"integer after two blanks, next item on the following line",
       "  -22332\r\n7\r\n",
       {Int(-22332), Int(7), IntFails(ErrorCode::InputPastEnd)}},
      {"padded name: inner blanks kept, outer ones not",
       "   JO SMITH           \r\nNEXT\r\n",
       {Str("JO SMITH"), Str("NEXT")}},
      {"quoted strings keep blanks and commas; the comma after is skipped",
       "\"  A, B  \" , X\r\n\"OPEN",
       {Str("  A, B  "), Str("X"), Str("OPEN")}},
      {"commas and blanks separate integers",
       "1,2, 3 ,4 5\r\n",
       {Int(1), Int(2), Int(3), Int(4), Int(5)}},
      {"commas end strings", "a b , c\r\n", {Str("a b"), Str("c")}},
      {"CR without LF, and a lone LF, end lines", "12\r34\n56", {Int(12), Int(34), Int(56)}},
      {"an empty line is an empty string", "\r\nX\r\n", {Str(""), Str("X")}},
      {"the end-of-file byte ends the file",
       "1\r\n\x1a"
       "2\r\n",
       {Int(1), IntFails(ErrorCode::InputPastEnd)}},
      {"the end-of-file byte ends an item",
       "AB\x1a"
       "CD",
       {Str("AB"), StrFails(ErrorCode::InputPastEnd)}},
      {"items stop at 255 characters",
       k300 + "\r\n",
       {Str(k300.substr(0, 255)), Str(k300.substr(255))}},
      {"numbers round to the nearest integer",
       "2.5,-2.5,1.49,1e2,75E-2,.6,3.,-0\r\n",
       {Int(3), Int(-3), Int(1), Int(100), Int(1), Int(1), Int(3), Int(0)}},
      {"the range ends at -32768 and 32767",
       "-32768,32767.4,32767.5\r\n",
       {Int(-32768), Int(32767), IntFails(ErrorCode::Overflow)}},
      {"65535 is no word", "65535\r\n", {IntFails(ErrorCode::Overflow)}},
      {"a huge exponent overflows", "1e400\r\n", {IntFails(ErrorCode::Overflow)}},
      {"a tiny exponent reads as 0", "1e-400\r\n", {Int(0)}},
      {"text that is no number gives its leading numeric part",
       "12AB,XYZ,3.5E,-Q\r\n",
       {Int(12), Int(0), Int(4), Int(0)}},
      {"an empty file has no item", "", {IntFails(ErrorCode::InputPastEnd)}},
      {"trailing blanks hold no item", "5   ", {Int(5), StrFails(ErrorCode::InputPastEnd)}},
      {"zero bytes are no characters of a string",
       std::string("A\0B \0,\"C\0D\"\r\n", 13),
       {Str("AB"), Str("CD")}},
  };
  for (const Case& c : cases) RunReads(c);
}

// Unlike an item read, a line read keeps outer blanks, commas and quotes. After an item it starts
// past the separator: once 12 is read, the line is "rest, of it" without the leading blank. A line
// of exactly 255 characters uses up its line end too, so no empty piece follows it.
TEST(ReadFileLine, GivesTheRestOfTheLineUnchanged) {
  const Case cases[] = {
      {"blanks, commas and quotes are kept",
       " a, \"b\" c \r\nsecond\nthird",
       {Line(" a, \"b\" c "), Line("second"), Line("third"), LineFails(ErrorCode::InputPastEnd)}},
      {"after an item, the rest of its line",
       "12 rest, of it\r\nX",
       {Int(12), Line("rest, of it"), Line("X")}},
      {"zero bytes are dropped", std::string("a\0b\r\n", 5), {Line("ab")}},
      {"empty lines", "\r\n\r\n", {Line(""), Line(""), LineFails(ErrorCode::InputPastEnd)}},
      {"long lines come in pieces of 255",
       k300 + "\r\nX",
       {Line(k300.substr(0, 255)), Line(k300.substr(255)), Line("X")}},
      {"a line of exactly 255 is one piece",
       k300.substr(0, 255) + "\r\nX",
       {Line(k300.substr(0, 255)), Line("X")}},
      {"the end-of-file byte", "A\r\n\x1a\r\n", {Line("A"), LineFails(ErrorCode::InputPastEnd)}},
  };
  for (const Case& c : cases) RunReads(c);
}

}  // namespace
}  // namespace vextron
