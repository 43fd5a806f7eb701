// Calculation details as an indented text outline: what `tavlin run
// --details` prints.
//
// The outline shows what the details window shows by default: each engine
// call, rebuild and preparation with its expression, and below it only the
// steps that led somewhere (the sets in which a rule fired and the rules
// that fired, each with " gives " and its first result). Every level is
// indented by two blanks more than its parent.
#pragma once

#include <ostream>

namespace tavlin {

class TDetails;

void WriteDetailOutline(const TDetails& record, std::ostream& out);

}  // namespace tavlin
