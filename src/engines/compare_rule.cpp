// Trying rules and building right sides; the control words of right sides
// are in compare_rule_words.cpp.
#include "engines/compare_rule.h"

#include <vector>

#include "display/math_name_list.h"
#include "engines/compare_rule_helpers.h"
#include "engines/math_eng_list.h"
#include "math/matrix_only_obj.h"

namespace tavlin {

void TCompareRule::Reset() {
  TComparison::Reset();
  Dests.reset();
  Results.reset();
  InCondition = 0;
  IsClear = 0;
  Literal = 0;
  DestIsRule = 0;
}

// True does not mean that Results is set: a null expr or rule, or a rule that is no assertion,
// also gives true and leaves Results null. A right side that built to nothing leaves an empty set
// instead.
bool TCompareRule::TryRule(const TMathOnlyObj* expr, const TMathOnlyObj* rule) {
  Results.reset();
  if (!expr || !rule) return true;
  // The walk over alternatives keeps its stack out of this frame, which
  // every nested engine call passes through.
  return rule->NameID == NameList->ElseID ? TryAlternatives(expr, rule) : TryAssertion(expr, rule);
}

bool TCompareRule::TryAlternatives(const TMathOnlyObj* expr, const TMathOnlyObj* rule) {
  const int16_t elseID = NameList->ElseID;
  // "Else"(A, B) tries B only when A is an assertion that failed; nested
  // alternatives are tried in order, the next on top.
  std::vector<const TMathOnlyObj*> pending{rule};
  // For "Else"("Else"(A, B), C) the stack holds C and "Else"(A, B), then C, B and A, so the tries
  // run A, B, C. Parameter 2 is pushed first because the last one pushed is the next one popped.
  for (;;) {
    const TMathOnlyObj* alternative = pending.back();
    pending.pop_back();
    if (alternative && alternative->NameID == elseID) {
      pending.push_back(alternative->GetParam(2));
      pending.push_back(alternative->GetParam(1));
      continue;
    }
    // A pattern that matched ends the walk even when its right side gave no results. So does a
    // missing alternative, for which TryAssertion returns true.
    if (TryAssertion(expr, alternative)) return true;
    if (pending.empty()) return false;
    // A pattern may have matched and only its condition failed, so its bindings are still there.
    // The next alternative must start without them, or its variables would already be bound.
    Bindings.reset();
    Dests.reset();
    InCondition = 0;
    Literal = 0;
    DestIsRule = 0;
    Results.reset();
  }
}

bool TCompareRule::TryAssertion(const TMathOnlyObj* expr, const TMathOnlyObj* rule) {
  const TMathNameList& names = *NameList;
  if (!rule || (rule->NameID != names.AssertID && rule->NameID != names.ClearAssertID)) return true;
  IsClear = rule->NameID == names.ClearAssertID ? 1 : 0;
  const TMathOnlyObj* pattern = rule->GetParam(1);
  if (!pattern) return true;
  // Match comes first because it makes the bindings that the condition is built with; after a
  // failed match the condition is not built at all.
  const bool matched = pattern->NameID == names.WithID
                           ? Match(expr, pattern->GetParam(1)) && CheckCondition(pattern->GetParam(2))
                           : Match(expr, pattern);
  if (!matched) return false;
  Results = BuildRight(rule->GetParam(2));
  return true;
}

// Each expression the condition builds into must get a result from the engine "With", and the
// first that gets none decides. A "With" without a second parameter builds an empty set and so
// holds.
bool TCompareRule::CheckCondition(const TMathOnlyObj* condition) {
  TSetPtr built;
  {
    // The flag keeps BuildResults from computing destinations here. Dests would otherwise be set
    // by the condition, and the right side built afterwards would not compute its own.
    TRestore inCondition(InCondition, uint8_t{1});
    built = BuildResults(condition, nullptr);
  }
  for (int i = 0; i < built->Count(); ++i)
    if (!EngList.ApplyEngine(*static_cast<TMathOnlyObj*>(built->At(i)), NameList->WithID)) return false;
  return true;
}

TSetPtr TCompareRule::BuildRight(const TMathOnlyObj* side) {
  // One layer only: "Parenth"("Parenth"(x)) is built as "Parenth"(x).
  if (!Literal) side = WithoutParenth(side);
  return BuildResults(side, nullptr);
}

TSetPtr TCompareRule::BuildResults(const TMathOnlyObj* node, TMathEngDef* extraDef) {
  if (!node || EngList.Abort) return MakeSet(0);
  TBuildScope depth(EngList);
  const TMathNameList& names = *NameList;
  // Provisional: ComputeDests settles the flag once the destinations are known. The control words
  // below are handled before that.
  if (!Dests) DestIsRule = node->IsAssertion() ? 1 : 0;
  if (!Literal) {
    const int16_t id = node->NameID;
    // "Else" is handled ahead of ComputeDests, so that each alternative can name its own
    // destinations with a "ToSet".
    if (id == names.ElseID) return ElseResults(*node);
    if (id == names.UsingRulesID || id == names.UsingFactsID) return UsingResults(*node);
    if (id == names.PrevHighlightID) return PrevHighlightResults();
    if (id == names.SetListID) return SetListResults(node->GetParam(1), node->GetParam(2));
  }
  // Only the outermost node finds Dests unset. Its parameters are built with Dests in place, so a
  // "ToSet" deeper inside is rebuilt like any other object.
  if (!InCondition && !Dests) node = ComputeDests(node);
  // The test follows ComputeDests, which may have replaced node by the expression of a "ToSet";
  // that way "ToSet"("EngineCall"(...), s) still makes its call.
  if (!Literal && (node->NameID == names.EngineCallID || node->NameID == names.EngCallDefID))
    return EngineCallResults(*node, extraDef);
  // The "ConstExpr" itself disappears and its content is rebuilt with Literal set. Variables
  // inside are still substituted, since Rebuild does that whatever the flag says.
  if (node->NameID == names.ConstExprID && node->Left) {
    TRestore literal(Literal, uint8_t{1});
    return Rebuild(*node->Left);
  }
  return Rebuild(*node);
}

const TMathOnlyObj* TCompareRule::ComputeDests(const TMathOnlyObj* node) {
  const TMathNameList& names = *NameList;
  Literal = 0;
  auto add = [this](int16_t name) {
    if (Dests)
      Dests->AddDest(name);
    else
      Dests = NewDest(0, name);
  };
  if (node->NameID == names.ToSetID && node->Right) {
    // "ToSet"(E, "Comma"("Comma"(s1, s2), s3)) sends to s3, s2, s1.
    for (const TMathOnlyObj* list = node->Right.get(); list; list = list->Left.get()) {
      // A plain name instead of a "Comma" is the last one, so "ToSet"(E, s) sends to s alone.
      if (list->NameID != names.CommaID) {
        add(list->NameID);
        break;
      }
      if (list->Right) add(list->Right->NameID);
    }
    node = node->Left.get();
  }
  // Otherwise, and for a list that names no set: "Rule" for an assertion,
  // else "Result".
  if (!Dests) add(node->IsAssertion() ? names.RuleID : names.ResultID);
  // The destinations decide here, not the form of node: an expression that is no assertion but is
  // sent to "Rule" sets the flag too.
  DestIsRule = Dests->HasDest(names.RuleID) ? 1 : 0;
  return node;
}

// With f(x, y), where x builds to a1, a2 and y to b1, b2, the set grows from one element to f(a1,
// y), f(a2, y) and then to f(a1, b1), f(a2, b1), f(a1, b2), f(a2, b2). The node passed in is left
// unchanged; the work is done on copies.
TSetPtr TCompareRule::Rebuild(const TMathOnlyObj& node) {
  const TMathNameList& names = *NameList;
  TSetPtr results = MakeSet(0);
  const bool substitute = Bindings && (node.IsVariable || (node.NameID == names.NumID && !node.Value));
  results->Insert((substitute ? Bindings->Substitute(node) : TMathOnlyObj::Duplicate(node)).release());

  auto element = [&results](int j) { return static_cast<TMathOnlyObj*>(results->At(j)); };
  for (int i = 1; const TMathOnlyObj* param = node.GetParam(i); ++i) {
    // Substitution may have put an object with fewer parameters in place of node. Testing element
    // 0 is enough, as the others are copies of it that differ only in the content of their
    // parameters.
    if (!element(0)->GetParam(i)) continue;
    TSetPtr alternatives = BuildResults(param, nullptr);
    // No alternative for one parameter means no combination at all, so a failed engine call deep
    // in a right side takes the whole expression with it.
    if (alternatives->Count() == 0) {
      ReleaseMembers(*results);
      return results;
    }
    const auto* first = static_cast<const TMathOnlyObj*>(alternatives->At(0));
    const int count = results->Count();
    // The first alternative goes into the existing elements, a separate duplicate for each because
    // each owns its parameters.
    for (int j = 0; j < count; ++j) element(j)->GetParam(i)->ReplaceWith(TMathOnlyObj::Duplicate(*first));
    if (alternatives->Count() > 1) {
      // The further alternatives go into copies of the first count elements. With 2 elements and 3
      // alternatives, 4 copies are added, which makes 6.
      TSetPtr more = MakeSet(0);
      for (int k = 1; k < alternatives->Count(); ++k) {
        const auto* alternative = static_cast<const TMathOnlyObj*>(alternatives->At(k));
        for (int j = 0; j < count; ++j) {
          TNodePtr copy = TMathOnlyObj::Duplicate(*element(j));
          copy->GetParam(i)->ReplaceWith(TMathOnlyObj::Duplicate(*alternative));
          AddResult(*more, std::move(copy));
        }
      }
      MoveMembers(*results, *more);
    }
  }

  // Each cell is built once per element that has a matrix, and its first
  // alternative goes into every element.
  for (int j = 0; j < results->Count(); ++j) {
    const TMatrixOnlyObj* matrix = element(j)->Matrix.get();
    if (!matrix) continue;
    for (int r = 1; r <= matrix->Rows; ++r) {
      for (int c = 1; c <= matrix->Columns; ++c) {
        TSetPtr cell = BuildResults(matrix->At(r, c), nullptr);
        // A cell that builds to nothing empties the whole set, as a parameter does; a missing cell
        // counts as such, since a null node builds to nothing.
        if (cell->Count() == 0) {
          ReleaseMembers(*results);
          return results;
        }
        const auto* first = static_cast<const TMathOnlyObj*>(cell->At(0));
        for (int e = 0; e < results->Count(); ++e)
          if (const TMatrixOnlyObj* other = element(e)->Matrix.get())
            if (TMathOnlyObj* target = other->At(r, c)) target->ReplaceWith(TMathOnlyObj::Duplicate(*first));
      }
    }
  }
  return results;
}

}  // namespace tavlin
