// The text notation of display-free expressions: the prefix form that the
// command line, rule scripts and tests write and read.
//
//   Add(Mult(2, x), 4)      a name with its parameters in parentheses
//   ?x                      a pattern variable
//   [[1, 2], [3, 4]]        a matrix, row by row
//   "a b"(1)                a name that is not an identifier, quoted
//   12.50  3  -0.25         numbers in the program's own format ("." always)
//   x{0}                    a style code (0 to 7) other than the one typing
//                           gives (x{0} is an upright x, a typed x is italic)
//   f#1(x)                  a notation version other than the one that fits
//   0.3333333333333333:2    a number shown with 2 decimals; 2.5:w a whole-number
//                           display of a value that is not whole
//   2.5:s  2.5:s3           a number of the scientific kind (format 2), with the
//                           decimals its digits imply or with 3
//
// Parsed nodes take the style codes that typing the same names, numbers
// and operators gives (TypedStyleCode), so that rules written as text match
// typed equations. A node without a written version takes the notation of
// its name that fits it, one parameter slot for each parameter, version 0
// where it can (DefaultVersion), made when there is none; a written version
// stays, made when the name lacks it. Printing gives the shortest text that
// parses back into an equal tree: style codes and versions only where they
// differ from what the text without them gives, numbers with the fewest
// digits that read back as the same extended real and their display format
// only when the digits do not imply it. The parser never recurses: nesting
// is kept on its own stack, bounded by MaxExprDepth.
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

// A name that the running object list has no fitting notation for gets a
// plain one, the name alone or f(a, b), so every parsed tree converts to a
// displayable equation.
TNodePtr ParseExpr(std::string_view text);
std::string PrintExpr(const TMathOnlyObj& node);

// Whether text needs no quotes as a name.
bool IsPlainName(std::string_view text);

}  // namespace tavlin
