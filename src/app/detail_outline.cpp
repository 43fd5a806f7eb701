/*
 * Prints a tree of calculation details depth first, one caption line per step. WriteLevel writes a
 * record, then asks IsInteresting about each child before going down to it, so branches without a
 * rule result are left out. The root is written without that test.
 */
#include "app/detail_outline.h"

#include <string>

#include "display/math_name_list.h"
#include "engines/details.h"
#include "math/expr_text.h"

namespace tavlin {

namespace {

std::string NameText(int16_t nameID) {
  const std::string* name = NameList->NameOf(nameID);
  return name ? *name : std::string();
}

// The record's class is tested before Kind, which only tells apart the engine records that remain.
std::string Caption(const TDetails& record) {
  std::string expr = record.Expr ? PrintExpr(*record.Expr) : std::string();
  if (auto* set = dynamic_cast<const TSetCompDetails*>(&record))
    return std::string(set->FactMode ? "Compare to facts in set {" : "Compare to rules in set {") +
           NameText(record.NameID) + "}";
  if (auto* rule = dynamic_cast<const TRuleCompDetails*>(&record)) {
    std::string text = rule->RuleExpr ? PrintExpr(*rule->RuleExpr) : std::string();
    // A rule without a result can still be listed when a rule below it fired; its line then has no
    // "gives" part.
    return record.Result ? text + " gives " + PrintExpr(*record.Result) : text;
  }
  switch (record.Kind) {
    case TDetailKind::RebuildCall: return "Rebuild engine \"" + NameText(record.NameID) + "\" on " + expr;
    case TDetailKind::Preparation: return "Validate engine \"" + NameText(record.NameID) + "\"";
    default: return "Engine \"" + NameText(record.NameID) + "\" on " + expr;
  }
}

// A step is worth showing when a rule fired in it or below it.
bool IsInteresting(const TDetails& record) {
  if (dynamic_cast<const TRuleCompDetails*>(&record) && record.Result) return true;
  for (int i = 0; i < record.ChildCount(); ++i)
    if (IsInteresting(*record.Child(i))) return true;
  return false;
}

void WriteLevel(const TDetails& record, int depth, std::ostream& out) {
  // Depth 2 gives four blanks.
  out << std::string(2 * static_cast<std::size_t>(depth), ' ') << Caption(record) << "\n";
  for (int i = 0; i < record.ChildCount(); ++i)
    if (IsInteresting(*record.Child(i))) WriteLevel(*record.Child(i), depth + 1, out);
}

}  // namespace

void WriteDetailOutline(const TDetails& record, std::ostream& out) {
  WriteLevel(record, 0, out);
}

}  // namespace tavlin
