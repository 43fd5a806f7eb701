// The text form of notations: one notation per entry, so that the notations
// of a library can be written, reviewed and versioned as text beside its
// rule scripts.
//
//   # a comment (a line whose first non-blank character is '#')
//   style Big face="Times New Roman" size=18
//   notation Div
//     1 slot scale=0.8 own=7 parent=2:1 offset=0,-4
//     2 line 40,0 links=1h,3h min=19,0
//     3 slot scale=0.8 own=1 parent=2:7 offset=0,4
//     baseline 2
//
// An entry opens with "notation NAME" (a quoted name when it is not an
// identifier) and the object's own style and flags; its part lines follow,
// numbered from 1 in drawing order: strings ("+" in a style, with the flag
// "follows" when the string takes the object's bold, italic and underline),
// lines (the vector from start to end point), parameter slots (with the
// scale of their content) and the display of a matrix's elements. Every part may name its parent and the
// parent's anchor ("parent=2:1"), its own anchor, its offset from the
// parent's anchor point and, without a parent, its position. Strings and
// lines may name the parts they grow with (links=1h,3v: horizontally with
// part 1, vertically with part 3) and the reference extent they grow from
// ("min=W,H"; computed from the placeholder slots when left out). Styles
// other than the sheet's "Param", "Symbols", "Lines", "Text" and the symbol
// face's are declared with "style" lines before their first use. A key
// left out has its default, and the writer leaves out every default, so
// reading what was written gives the same notation and the same text.
//
// What always holds: every parent and link target is a part of the same
// notation, parents form no cycle, and a notation written by
// WriteNotation reads back SameDefinition to the one written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "math/math_obj.h"
#include "persist/errors.h"

namespace tavlin {

class TStyleList;

class ENotationText : public Exception {
public:
  using Exception::Exception;
};

// Whether text is a notation text: its first line that is neither blank
// nor a comment opens a notation or declares a style.
bool IsNotationText(std::string_view text);

// Parses every entry; styles are found in sheet, declared ones made or
// updated there. source names the text in errors: ENotationText
// "source:line: problem".
std::vector<std::unique_ptr<TMathObj>> ParseNotations(std::string_view text, std::string_view source,
                                                      TStyleList& sheet);

// Whether every part of notation has a kind in the text form.
bool CanWriteNotation(const TMathObj& notation);
// One entry, ending with a newline. ENotationText for a part the text form
// has no kind for (a number display).
std::string WriteNotation(const TMathObj& notation);
// The style lines of the styles that notations use beyond the sheet's
// special ones, then every notation, separated by blank lines.
std::string WriteNotations(const std::vector<const TMathObj*>& notations);

// When path is a readable notation text of at most MaxNotationTextSize
// bytes, registers every notation in the running object list (in the
// list's own styles) and returns true; false, registering nothing, for any
// other file. ENotationText for a faulty notation text.
bool ReadNotationFile(const std::string& path);

inline constexpr std::size_t MaxNotationTextSize = 16 * 1024 * 1024;

}  // namespace tavlin
