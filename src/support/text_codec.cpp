/*
 * Translates between bytes and code points with one table for 0x80..0x9F, while every other byte
 * equals its code point. The single-character functions hold that rule and the string functions
 * apply it character by character. The case tables combine it with Qt's case rules and are built
 * on first use.
 */
#include "support/text_codec.h"

#include <array>

namespace tavlin {

namespace {

// 0x80..0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char16_t Windows1252Char(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return HighControls[byte - 0x80];
  return byte;
}

std::optional<uint8_t> Windows1252Byte(char32_t codePoint) {
  // Code points 0x80..0x9F must go through the table: U+0081 is found there, but U+0080 has no
  // byte, since byte 0x80 is the euro sign.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<uint8_t>(codePoint);
  for (size_t i = 0; i < HighControls.size(); ++i)
    if (HighControls[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

QString FromWindows1252(std::string_view bytes) {
  // Every byte decodes to a single UTF-16 unit, so the length is known beforehand.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char c : bytes) *out++ = QChar(Windows1252Char(static_cast<uint8_t>(c)));
  return text;
}

std::string ToWindows1252(const QString& text, char replacement) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t codePoint = text[i].unicode();
    // A surrogate without its partner is looked up alone, has no byte and becomes the replacement.
    if (QChar::isHighSurrogate(codePoint) && i + 1 < n && text[i + 1].isLowSurrogate()) {
      codePoint = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    const std::optional<uint8_t> byte = Windows1252Byte(codePoint);
    bytes.push_back(byte ? static_cast<char>(*byte) : replacement);
  }
  return bytes;
}

namespace {

// One table of 256 bytes per mapping, made from Qt's case rules.
std::array<char, 256> CaseTable(bool upper) {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const QChar c(Windows1252Char(static_cast<uint8_t>(b)));
    const std::optional<uint8_t> byte = Windows1252Byte((upper ? c.toUpper() : c.toLower()).unicode());
    // Byte 0xFF uppercases to U+0178 and so to 0x9F; 0xB5 uppercases to U+039C, which has no byte,
    // and stays 0xB5.
    table[b] = static_cast<char>(byte ? *byte : b);
  }
  return table;
}

}  // namespace

char UpperCase1252(char c) {
  static const std::array<char, 256> table = CaseTable(true);
  // The cast keeps bytes from 0x80 up from becoming negative indices where char is signed.
  return table[static_cast<uint8_t>(c)];
}

char LowerCase1252(char c) {
  static const std::array<char, 256> table = CaseTable(false);
  return table[static_cast<uint8_t>(c)];
}

}  // namespace tavlin
