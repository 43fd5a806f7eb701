// Small pieces that building right sides shares between its two files: the
// frame of a node being built and result-set chores.
#pragma once

#include <cstdint>
#include <memory>

#include "display/math_name_list.h"
#include "display/set_obj.h"
#include "engines/compare_rule.h"
#include "engines/math_eng_def.h"
#include "math/math_only_obj.h"
#include "persist/collection.h"
#include "persist/errors.h"

namespace tavlin {

// One node of a right side being built, and what it waits for.
struct TCompareRule::TBuildFrame {
  enum class TStep : uint8_t {
    // The node is built from the start, or rebuilt (substituted and its
    // parts built) from the start.
    Start,
    Rebuild,
    // Waiting for parameter Param, or for the cell at Row and Column of
    // element Element.
    Param,
    Cell,
    // "Else": waiting for the first or the second alternative.
    ElseFirst,
    ElseSecond,
    // "UsingRules"/"UsingFacts": waiting for a set of the list, or for
    // the expression.
    UsingSet,
    UsingExpr,
    // An engine call waiting for its arguments.
    Arguments,
    // "ConstExpr" waiting for its content, built literally.
    Literal,
  };

  TBuildFrame(const TMathOnlyObj* node, TMathEngDef* extraDef, TStep step)
      : Node(node), ExtraDef(extraDef), Step(step) {}

  const TMathOnlyObj* Node;
  TMathEngDef* ExtraDef;
  TStep Step;
  // "Else": its destinations were not set when it was met. "ConstExpr":
  // Literal before it.
  uint8_t Saved = 0;
  // "UsingRules"/"UsingFacts": the part of the list still to build, and
  // the temporary definition, which ends with the frame.
  const TMathOnlyObj* Rest = nullptr;
  std::unique_ptr<TMathEngDef> Extra;
  // Rebuild: the elements so far.
  TSetPtr Elements;
  int Param = 1;
  int Element = 0;
  int Row = 1;
  int Column = 1;
};

// The content of one outer "Parenth".
inline const TMathOnlyObj* WithoutParenth(const TMathOnlyObj* node) {
  return node && node->NameID == NameList->ParenthID && node->Left ? node->Left.get() : node;
}

// Adds node unless an equal member is there (then node is released).
inline void AddResult(TSetObj& set, TNodePtr node) {
  if (set.Add(node.get())) node.release();
}

// Appends every member of from to to (no duplicate test) and empties from;
// all or nothing, so that no member ends up in both.
inline void MoveMembers(TSetObj& to, TSetObj& from) {
  if (to.Count() + from.Count() > MaxCollectionSize)
    throw EListError("TCompareRule.BuildResults - More results than a set holds");
  to.AddAll(&from);
  from.Clear();
}

}  // namespace tavlin
