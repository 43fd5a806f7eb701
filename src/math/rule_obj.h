// A rule or fact: the stored pairing of a set name with a display-free
// expression, which belongs to that set in every document that uses the
// file holding it.
//
// Who owns a rule: the file's rule list (TFileRules) while it lists it,
// otherwise the set label that made it (TRuleDispObj), otherwise whoever
// holds it (a loader, a TRuleList). `Expr` may be a member of set lists
// (they refer to it, never copy it) only while a file's rule list holds the
// rule, and the rule list takes it out of every such set before the rule
// leaves the list, so a set never refers to an expression that is gone. A
// listed rule's `Expr` and `SetID` change only through its label, which
// takes the rule off its list first (rule_disp_obj.h).
#pragma once

#include <cstdint>

#include "math/math_only_obj.h"
#include "persist/stream_list.h"

namespace tavlin {

class TFileRules;
class TRuleDispObj;

class TRuleObj : public TStreamObject {
public:
  // The blank rule that loading fills: set number 0, no expression.
  TRuleObj() = default;
  TRuleObj(int16_t setID, TNodePtr expr) : Expr(std::move(expr)), SetID(setID) {}
  // The same set and a copy of the expression (none stays none); the copy
  // belongs to no label and no list.
  TRuleObj(const TRuleObj& source);
  TRuleObj& operator=(const TRuleObj&) = delete;

  // The set name as the name list holds it (registered on loading), then
  // the expression by Put.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  TRuleDispObj* GetLabel() const { return Label; }
  // The file whose rule list holds the rule; none while none does.
  TFileRules* GetListedIn() const { return ListedIn; }

  TNodePtr Expr;
  int16_t SetID = 0;

private:
  friend class TFileRules;
  friend class TRuleDispObj;

  TRuleDispObj* Label = nullptr;
  TFileRules* ListedIn = nullptr;
};

}  // namespace tavlin
