// The RTF font table and style sheet of a style sheet, and the pieces that
// paragraphs and the document writer use: escaped text, family keywords and
// style references.
//
// Output is plain 8-bit text on a TExportStream. Names and faces are
// escaped, so a backslash or brace in them never breaks the group
// structure. A style's entry states its size whenever it is not RTF's own
// default of 12 points, so every reader sees the sizes the document has.
// Writing the style sheet numbers the styles (RTFStyleNumber,
// RTFFontNumber) for the `WriteStyleRef` calls of the body that follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persist/object_stream.h"
#include "support/font_spec.h"

namespace tavlin {

class TStyleList;

// RTF's size when a style names none, in half-points.
inline constexpr int32_t RTFDefaultHalfPoints = 24;

// text with "\", "{" and "}" escaped.
std::string RTFEscaped(std::string_view text);

// The platform's pitch-and-family byte of a created font: the family in
// bits 4-7 (roman 1, swiss 2, modern 3, script 4, decorative 5, 0 unknown),
// bit 0 set for a variable pitch, bits 1 and 2 for an outline font. It is
// taken from the classification that the face's OS/2 table carries.
uint8_t PitchAndFamilyOf(const TFontSpec& font);
// "\froman" for 16..31, "\fswiss" 32..47, "\fmodern" 48..63, "\fscript"
// 64..79, "\fdecor" 80..95, else "\fnil".
const char* FamilyKeywordOf(uint8_t pitchAndFamily);

// "\deff", the font table of the sheet's distinct faces (in list order) and
// the style sheet with one entry per style. The default font is the face
// of the sheet's "Text" style, which is made when the sheet lacks it, so
// the body can refer to it.
void WriteFontTableAndStyleSheet(TExportStream& stream, TStyleList& sheet);

}  // namespace tavlin
