// Documents made from readable sources: a small description of the text,
// a rule script with the document's rules and engines, and the notations
// already registered in the running list. The program's library and its
// example documents are made this way, so that a change to them is a text
// diff.
//
//   # a comment
//   heading The standard library        a paragraph in the "Heading" style
//   text Select an expression and ...   a paragraph in the "Text" style
//   equation Add(x, 1)                  an equation on a line of its own
//   rules Simplification                every member of that set in the rule
//                                       script, in order, as an equation
//                                       labelled with the set
//
// The text is UTF-8; paragraphs hold it in the program's own encoding.
// Every member of the script is placed by some "rules" line; every engine
// of the script becomes an own engine of the document, each with a popup
// menu entry, in the order of the script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engines/rule_script.h"
#include "persist/errors.h"

namespace tavlin {

class TDocCollection;
class TFileUseObj;

class EDocumentSource : public Exception {
public:
  using Exception::Exception;
};

struct TSourceLine {
  enum class TKind { Heading, Text, Equation, Rules };
  TKind Kind = TKind::Text;
  std::string Content;
  int Line = 0;
};

// Raises EDocumentSource "source:line: problem".
std::vector<TSourceLine> ParseDocumentSource(std::string_view text, std::string_view source);

// Fills document, a new document of record, with lines, and record's engine
// list with the script's engines. The script's members are moved out.
// Raises EDocumentSource for a member that no line places, and the text
// notation's errors for a faulty equation.
void ComposeDocument(TFileUseObj& record, TDocCollection& document, const std::vector<TSourceLine>& lines,
                     TRuleScript& script, std::string_view source);

}  // namespace tavlin
