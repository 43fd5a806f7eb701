// What the reader and the writer of the notation text (notation_text.h)
// share: the default style of each kind of part, the default pen, and the
// quoting of names and texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlin {

inline constexpr char NotationStyleName[] = "Param";
inline constexpr char SlotStyleName[] = "Param";
inline constexpr char StringStyleName[] = "Symbols";
inline constexpr char LineStyleName[] = "Lines";
inline constexpr uint8_t DefaultPen = 2;

// The sheet's styles that every sheet makes by name when asked: "Param",
// "Symbols", "Lines", "Text" and the symbol face's.
bool IsSpecialStyleName(std::string_view name);

// A text in double quotes; '"' and '\' escaped with '\', other bytes below
// 0x20 and from 0x7F up as \xNN.
std::string QuotedText(std::string_view text);
// The name as it is when it is an identifier, else QuotedText.
std::string QuotedName(std::string_view name);

}  // namespace tavlin
