// The checks of what always holds for the expression model's classes
// (persist/invariant.h): each states the rules of its class's header.
#include <algorithm>
#include <cmath>
#include <vector>

#include "display/sym_obj.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/matrix_obj.h"
#include "math/rule_disp_obj.h"
#include "persist/invariant.h"

namespace tavlin {

namespace {

// The tolerance grows with a once a is beyond 1: a scale of 4 may differ by 4 * ScaleTolerance,
// one of 0.5 by ScaleTolerance itself.
bool SameScale(double a, double b) {
  return std::abs(a - b) <= TMathDispObj::ScaleTolerance * std::max(1.0, std::abs(a));
}

}  // namespace

bool TMathObj::HasHoldersScale(const TMathDispObj& part, double scale) {
  // A matrix display keeps a scale of its own (matrix_obj.h).
  if (dynamic_cast<const TMatrixPart*>(&part)) return true;
  // A slot's Scale already contains its own BaseScale, so the scale asked of it is compared
  // instead: under a holder at 2, a slot with BaseScale 0.5 has Scale 1 and RequestedScale 2.
  if (auto* slot = dynamic_cast<const TMathObj*>(&part)) return SameScale(slot->RequestedScale(), scale);
  return SameScale(part.Scale, scale);
}

void TMathObj::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  TAVLIN_INVARIANT(!Parts || Parts->GetCount() > 0, "TMathObj", "Parts never exists empty");
  TAVLIN_INVARIANT(BaseScale > 0, "TMathObj", "BaseScale is always positive");
  // The addresses are sorted so that the lookups below can be binary searches. A null pointer
  // passes isPart, since a parent, a link target and the baseline part may each be none.
  std::vector<const TDisplayObj*> parts;
  for (int i = 0; i < PartCount(); ++i) parts.push_back(Part(i));
  std::sort(parts.begin(), parts.end());
  auto isPart = [&](const TDisplayObj* p) { return !p || std::binary_search(parts.begin(), parts.end(), p); };
  TAVLIN_INVARIANT(isPart(BaselinePart), "TMathObj", "BaselinePart is a part of the same object or none");
  for (int i = 0; i < PartCount(); ++i) {
    const TMathDispObj* part = Part(i);
    TAVLIN_INVARIANT(HasHoldersScale(*part, Scale), "TMathObj",
                     "every part has the object's Scale (a slot: as the scale its holder asks for)");
    TAVLIN_INVARIANT(isPart(part->Parent), "TMathObj", "parents are parts of the same object or none");
    if (auto* sym = dynamic_cast<const TSymObj*>(part))
      for (int j = 0; j < sym->LinkCount(); ++j)
        TAVLIN_INVARIANT(isPart(sym->Link(j)->Target), "TMathObj",
                         "scale-link targets are parts of the same object or none");
    TAVLIN_INVARIANT(State != TDisplayState::Selected || part->State != TDisplayState::Selected, "TMathObj",
                     "a selection is one object: a selected object's parts are not selected");
  }
}

void TMatrixObj::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  TMatrixGrid::CheckInvariants();
  for (const TMathObj* element : ElementList()) {
    TAVLIN_INVARIANT(!element->Parent, "TMatrixObj", "the elements have no parent");
    TAVLIN_INVARIANT(State != TDisplayState::Selected || !element->HasState(TDisplayState::Selected), "TMatrixObj",
                     "the matrix's own state is selected only while no element is");
  }
}

void TFileRules::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  for (int i = 0; i < RuleCount(); ++i) {
    const TRuleObj* rule = RuleAt(i);
    TAVLIN_INVARIANT(rule && rule->GetListedIn() == this, "TFileRules", "a rule the list lists knows it");
    // A listed rule may be without a label; only a label that exists has to refer back to it.
    TAVLIN_INVARIANT(!rule->GetLabel() || &rule->GetLabel()->GetRule() == rule, "TFileRules",
                     "a listed rule's label refers to it");
  }
}

void TRuleDispObj::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  // Rule is tested before it is followed, and the ownership check after this one relies on it
  // being set.
  TAVLIN_INVARIANT(Rule && Rule->GetLabel() == this, "TRuleDispObj",
                   "a label always has a rule, and the rule's label is this label");
  // HeldRule is set exactly while GetListedIn() is null, and then it is the same object as Rule. A
  // listed rule with HeldRule still set fails here, and so does an unlisted one with HeldRule
  // empty.
  TAVLIN_INVARIANT(
      (HeldRule ? HeldRule.get() == Rule : true) && (HeldRule != nullptr) == (Rule->GetListedIn() == nullptr),
      "TRuleDispObj", "the label owns its rule while no file's rule list does");
}

}  // namespace tavlin
