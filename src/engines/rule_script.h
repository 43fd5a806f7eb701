// Rule scripts: rules, facts and engines written as plain text, one per
// line, so that engines can be written, reviewed and versioned as text.
//
//   # a comment (a line whose first non-blank character is '#')
//   Algebra: Assert(Add(?u, 0), ?u)
//   Known: Equal(a, b)
//   engine Simplify rebuild rules=Algebra facts=Known key=Ctrl+Shift+S
//   engine Plus single rules=Sums key=+ menu=no
//
// A member line names its set, a colon and the expression in the text
// notation; it puts the expression into that set exactly as labelling an
// equation of a document does. An engine line gives the engine's name, its
// kind (single, multiple or rebuild) and, in any order, its rule sets and
// fact sets (comma-separated, tried in the order written), its keystroke
// as the program shows keystrokes, and menu=no for an engine that a
// document made from the script leaves out of its popup menu (one that only
// a key or other engines run). Every error names the source and line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engines/math_engine.h"
#include "math/math_only_obj.h"
#include "persist/errors.h"

namespace tavlin {

class TFileRules;
class TMathEngList;

class ERuleScript : public Exception {
public:
  using Exception::Exception;
};

struct TScriptMember {
  int16_t SetID = 0;
  TNodePtr Expr;
  int Line = 0;
};

struct TScriptEngine {
  int16_t NameID = 0;
  TEngineKind Kind = TEngineKind::SingleResult;
  std::vector<int16_t> RuleSets;
  std::vector<int16_t> FactSets;
  uint16_t Keystroke = 0;
  bool InMenu = true;
  int Line = 0;
};

struct TRuleScript {
  // Names the script in error messages.
  std::string Source;
  std::vector<TScriptMember> Members;
  std::vector<TScriptEngine> Engines;
};

// Parses a whole script; source names it in error messages. Raises
// ERuleScript "source:line: problem".
TRuleScript ParseRuleScript(std::string_view text, std::string_view source);
// Reads and parses a script file (at most MaxRuleScriptSize bytes).
TRuleScript ReadRuleScript(const std::string& path);

inline constexpr std::size_t MaxRuleScriptSize = 16 * 1024 * 1024;

// Builds what the script states, as loading a file builds it: its members
// become rules appended to rules, its engines definitions appended to
// engines, whose sets are found or made by name in rules' set list, which
// is then built from the file's own rules. The script's members are moved
// out. A member or engine that does not fit (a full collection) raises
// ERuleScript "source:line: problem".
void BuildRuleScript(TRuleScript& script, TFileRules& rules, TMathEngList& engines);

// The keystroke shown as text (ShortCutText), when it may be bound to an
// engine (a shortcut or typing key, or plain Backspace); 0 otherwise.
uint16_t KeystrokeFromText(std::string_view text);

}  // namespace tavlin
