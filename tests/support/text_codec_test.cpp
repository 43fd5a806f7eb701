/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 text in both directions, and the
 * case mapping done directly on the bytes. Decoding gives each of the 256 bytes a character of its
 * own, so text read from bytes can be written back unchanged. Encoding can fail, and then puts one
 * replacement character in place of each character that has no byte.
 */
#include "support/text_codec.h"

#include <string>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because a byte-sized one would wrap at 255 and never end the loop.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(TextCodec, EveryByteRoundTripsThroughOneCharacter) {
  const QString text = FromWindows1252(AllBytes());
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(ToWindows1252(text), AllBytes());
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(Windows1252Byte(text[b].unicode()), b) << b;
    EXPECT_EQ(Windows1252Char(static_cast<uint8_t>(b)), text[b].unicode()) << b;
  }
}

TEST(TextCodec, DecodesTheWindowsRangeAndKeepsTheUndefinedBytes) {
  struct Row {
    uint8_t Byte;
    char16_t Char;
  };
  const Row rows[] = {
      {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
      {0x8F, 0x008F}, {0x90, 0x0090}, {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x009D},
      {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const Row& row : rows) EXPECT_EQ(Windows1252Char(row.Byte), row.Char) << int(row.Byte);
  EXPECT_EQ(FromWindows1252("caf\xE9 \x80"), QString::fromUtf8("café €"));
}

TEST(TextCodec, CharactersWithoutAByteBecomeOneReplacementEach) {
  // U+0080 is a C1 control that Windows-1252 spends on the euro sign.
  EXPECT_FALSE(Windows1252Byte(0x0080));
  EXPECT_FALSE(Windows1252Byte(0x0100));
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("a\u0080b\u03B1c")), "a?b?c");
  // This character takes two UTF-16 units but must yield a single replacement, here the caller's
  // own.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("x\U0001D400y"), '_'), "x_y");
  // A lone surrogate is one character without a byte.
  EXPECT_EQ(ToWindows1252(QString(QChar(0xD800)) + u'z'), "?z");
  EXPECT_EQ(ToWindows1252(QString()), "");
}

}  // namespace
TEST(TextCodec, CaseMappingsOfTheLetters) {
  const struct {
    // Several pairs are not 0x20 apart, such as 0xFF with 0x9F, so a fixed offset would not do.
    char lower, upper;
  } pairs[] = {{'q', 'Q'}, {'\xE9', '\xC9'}, {'\xFF', '\x9F'}, {'\x9A', '\x8A'}, {'\x9C', '\x8C'}, {'\xFE', '\xDE'}};
  for (auto [lower, upper] : pairs) {
    EXPECT_EQ(UpperCase1252(lower), upper) << int(uint8_t(lower));
    EXPECT_EQ(LowerCase1252(upper), lower) << int(uint8_t(upper));
  }
  // 0xD7 and 0xF7 are the multiplication and division signs; they lie 0x20 apart like letters but
  // must not be swapped.
  const char unchanged[] = {'\xDF', '\xB5', '\xD7', '\xF7', '1', '_', '\x95'};
  for (char c : unchanged) {
    EXPECT_EQ(UpperCase1252(c), c) << int(uint8_t(c));  // sharp s and micro have no capital of one byte
    EXPECT_EQ(LowerCase1252(c), c) << int(uint8_t(c));
  }
}

}  // namespace tavlin
