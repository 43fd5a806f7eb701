// The classic symbol-font encoding: which character each 8-bit code of the
// system's symbol face stands for.
//
// The symbol face ("Orbeck Math") is not installed on Linux. Its codes
// follow the classic symbol-font layout (a is alpha, p is pi, 0xB3 is
// greater-or-equal ...), so text in it is drawn by mapping every code to
// its Unicode character and drawing with a face that has the glyphs
// (SymbolDrawFace). The writers use the same table for RTF and HTML output.
// Codes the encoding leaves empty map to no character.
#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

namespace tavlin {

inline constexpr char SymbolFaceName[] = "Orbeck Math";
inline constexpr char SymbolDrawFace[] = "DejaVu Sans";

// True for the faces whose text is in the symbol encoding: the system's own
// symbol face and the classic "Symbol" (case-insensitive).
bool IsSymbolFace(std::string_view faceName);

// The character of a code, 0 when the code is empty in the encoding.
char16_t SymbolToUnicode(uint8_t code);

// A text in the symbol encoding as Qt text; empty codes become U+FFFD, so
// the text keeps one character per byte.
QString SymbolTextToUnicode(std::string_view bytes);

}  // namespace tavlin
