// The text notation of display-free expressions: the prefix form that the
// command line, rule scripts and tests write and read.
//
//   Add(Mult(2, x), 4)      a name with its parameters in parentheses
//   ?x                      a pattern variable
//   [[1, 2], [3, 4]]        a matrix, row by row
//   "a b"(1)                a name that is not an identifier, quoted
//   12.50  3  -0.25         numbers in the program's own format ("." always)
//   x{2}                    a style code other than 0 (0 to 7)
//   f#1(x)                  a notation version other than 0
//   0.3333333333333333:2    a number shown with 2 decimals; 2.5:w a whole-number
//                           display of a value that is not whole
//   2.5:s  2.5:s3           a number of the scientific kind (format 2), with the
//                           decimals its digits imply or with 3
//
// Printing gives the shortest text that parses back into an equal tree:
// numbers are written with the fewest digits that read back as the same
// extended real and their display format added only when the digits do
// not imply it. The parser never
// recurses: nesting is kept on its own stack, bounded by MaxExprDepth.
#pragma once

#include <string>
#include <string_view>

#include "math/math_obj.h"
#include "math/math_only_obj.h"

namespace tavlin {

// A syntax error; the message names the 1-based character position.
class EExprSyntax : public Exception {
public:
  EExprSyntax(std::size_t position, const std::string& problem);
  std::size_t Position;
};

// A name with parameters that the running object list has no notation for
// gets a plain functional notation, f(a, b), so every parsed tree converts
// to a displayable equation.
TNodePtr ParseExpr(std::string_view text);
std::string PrintExpr(const TMathOnlyObj& node);

// Whether text needs no quotes as a name.
bool IsPlainName(std::string_view text);

}  // namespace tavlin
