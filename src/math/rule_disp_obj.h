// The set label of a math object: "{ Algebra }" beside an equation that is
// a member of the set Algebra. It sits among the object's display parts and
// refers to the rule (TRuleObj) that pairs the set with the object's
// display-free expression.
//
// What always holds:
// - a label always has a rule, and the rule's label is this label;
// - the label owns its rule while no file's rule list does: a rule list
//   takes the rule over when it lists it (AddRule, CollectRules) and gives
//   it back when it lets it go (RemoveRule, the emptying in CollectRules,
//   the end of the list). A label that dies while its rule is listed
//   leaves the rule to the list; a listed rule whose label is gone dies
//   when the list lets it go. So every rule has exactly one owner and no
//   label ever refers to a freed rule;
// - the expression and the set of a listed rule are never changed in
//   place: SetOwner and SetSet on a listed rule first take it off its
//   file's list with RemoveRule (which takes the expression out of every
//   set and tells the application window), and the caller adds it again
//   after its duplicate check. The edit path therefore runs: RemoveRule
//   when the object leaves the document, the edit, then SetOwner, the
//   duplicate check and AddRule when it comes back; running SetOwner on a
//   listed rule does the first step itself.
// - the label's own x is its column (the rule-label position control sets
//   it with MoveTo or SetX); placing it with SetPos moves it only up and
//   down, and the owner's layout ignores it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/math_disp_obj.h"
#include "math/part_kinds.h"
#include "math/rule_obj.h"

namespace tavlin {

class TRuleDispObj : public TMathDispObj, public TRuleMarkerPart {
public:
  // Files up to this version store a legacy name number in place of the
  // set name; files before FirstLegacyShortVersion 3 bytes more after it.
  static constexpr int16_t LastLegacyNumberVersion = 1050;
  static constexpr int16_t FirstLegacyShortVersion = 1043;

  // The blank label that loading fills: set 0 and no expression.
  TRuleDispObj();
  ~TRuleDispObj() override;
  TRuleDispObj(const TRuleDispObj&) = delete;
  TRuleDispObj& operator=(const TRuleDispObj&) = delete;

  // A label for owner in style: a new rule of set 0 holding owner's
  // expression, and no caption until SetSet.
  static std::unique_ptr<TRuleDispObj> Create(TMathObj& owner, TStyleObj* style);
  // A label for a copy of source's object: source's display settings and
  // set, owner's expression, a rule of its own.
  static std::unique_ptr<TRuleDispObj> CreateCopy(const TRuleDispObj& source, TMathObj& owner);

  // The math part record, then the set name. Legacy numbers that the name
  // list cannot translate make the file unreadable (ObjStrError).
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  TMathOnlyObj* GetExpr() const { return Rule->Expr.get(); }
  int16_t GetSetID() const { return Rule->SetID; }
  TRuleObj& GetRule() const { return *Rule; }
  TMathObj* GetOwner() const { return Owner; }
  const std::string& GetCaption() const { return Caption; }

  // Rebuilds the expression from owner.
  void SetOwner(TMathObj& owner) override;
  // An unknown number gives set 0; the caption follows.
  void SetSet(int16_t number);
  // The label's column; its height and anchor stay.
  void SetX(int32_t x);
  // Debug builds: aborts when the rules above on the label's rule and who
  // owns it are broken (persist/invariant.h). Loading, the changes of
  // owner and set and the rule list's taking over and giving back end
  // with it.
  void CheckInvariants() const;

  // ---- TRuleMarkerPart
  std::unique_ptr<TMathDispObj> CopyFor(TMathObj& owner) const override;
  void Unlink() override { Owner = nullptr; }

  // ---- Display operations
  // Labels are copied only with their objects (CreateCopy): none.
  std::unique_ptr<TDisplayObj> CloneMe() const override { return nullptr; }
  // Keeps the label's own x.
  void SetPos(int32_t x, int32_t y, TAnchor anchor) override;
  // An explicit move: x too.
  void MoveTo(int32_t x, int32_t y, TAnchor anchor) override;
  int32_t Layout(TDC& dc) override;
  // Draws nothing when the paint information hides rule marks.
  void Paint(TDC& dc, TPaintInfo& info) override;
  bool SameNotation(const TMathDispObj& other) const override { return false; }

private:
  friend class TFileRules;

  TRuleDispObj(const TRuleDispObj& source, TMathObj& owner);
  explicit TRuleDispObj(TStyleObj* style);

  // A rule list takes the rule over, or gives it back.
  void RuleListed() {
    (void)HeldRule.release();
    CheckInvariants();
  }
  void RuleUnlisted() {
    HeldRule.reset(Rule);
    CheckInvariants();
  }
  // A listed rule leaves its list before it changes.
  void Unlist();

  TMathObj* Owner = nullptr;
  TRuleObj* Rule = nullptr;
  // The rule while no list holds it.
  std::unique_ptr<TRuleObj> HeldRule;
  std::string Caption;
};

}  // namespace tavlin
