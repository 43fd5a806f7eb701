// The one codec between model text and Qt text.
//
// Model text is 8-bit Windows-1252, as the document files store it; Qt text
// is UTF-16. Every one of the 256 bytes decodes to exactly one character and
// encodes back to the same byte: the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the
// same number, so that no stored byte is ever lost on its way through Qt.
// Characters without a byte encode to the replacement character, one per
// code point (a surrogate pair counts once).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace tavlin {

QString FromWindows1252(std::string_view bytes);
std::string ToWindows1252(const QString& text, char replacement = '?');

// The character of one byte, and the byte of one code point (none when the
// code point has no byte).
char16_t Windows1252Char(uint8_t byte);
std::optional<uint8_t> Windows1252Byte(char32_t codePoint);

// The case mappings of the Windows-1252 letters (A-Z, the accented letters,
// S and Z caron, OE, Y diaeresis); a letter whose other case has no byte,
// and every other byte, maps to itself.
char UpperCase1252(char c);
char LowerCase1252(char c);

}  // namespace tavlin
