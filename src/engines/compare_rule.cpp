// Trying rules and building right sides; the control words of right sides
// are in compare_rule_words.cpp.
#include "engines/compare_rule.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "display/math_name_list.h"
#include "engines/compare_rule_helpers.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "math/matrix_only_obj.h"
#include "persist/small_stack.h"
#include "support/scoped_value.h"

namespace tavlin {

// A step builds a few frames deep: room for them at once rather than by
// doubling.
TCompareRule::TCompareRule(TMathEngine& engine, TMathEngList& engList) : Engine(engine), EngList(engList) {
  Frames.reserve(16);
}

TCompareRule::~TCompareRule() = default;

void TCompareRule::Reset() {
  TComparison::Reset();
  Dests.reset();
  Results.reset();
  InCondition = 0;
  IsClear = 0;
  Literal = 0;
  DestIsRule = 0;
}

bool TCompareRule::TryRule(const TMathOnlyObj* expr, const TMathOnlyObj* rule) {
  Results.reset();
  // A missing expression or rule also answers true, with Results null, so callers must look at
  // Results to learn whether the rule fired.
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
  // Ends at the first alternative for which TryAssertion answers true. That includes a missing one
  // or one that is no assertion, so nothing after it is tried.
  for (;;) {
    const TMathOnlyObj* alternative = pending.back();
    pending.pop_back();
    if (alternative && alternative->NameID == elseID) {
      // The second parameter goes in first so that the first is popped next: "Else"("Else"(a, b),
      // c) tries a, b, c.
      pending.push_back(alternative->GetParam(2));
      pending.push_back(alternative->GetParam(1));
      continue;
    }
    if (TryAssertion(expr, alternative)) return true;
    if (pending.empty()) return false;
    // The failed attempt may have bound variables before it failed, and the next pattern must
    // start with none. IsClear needs no reset because TryAssertion sets it for each assertion.
    ResetBindings();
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
  // The match must come first: the condition is built from the variables that it binds.
  const bool matched = pattern->NameID == names.WithID
                           ? Match(expr, pattern->GetParam(1)) && CheckCondition(pattern->GetParam(2))
                           : Match(expr, pattern);
  if (!matched) return false;
  const TMathOnlyObj* side = rule->GetParam(2);
  const TMathOnlyObj* matchedPattern = pattern->NameID == names.WithID ? pattern->GetParam(1) : pattern;
  // Taking is decided only now, after the condition was built from the same bindings, and only if
  // expr itself is the spent expression.
  TScopedValue take(TakeBindings, uint8_t{Spent == expr && side && MayTakeBindings(*matchedPattern, *side)});
  Results = BuildRight(side);
  return true;
}

// A cheap filter that may answer true for a rule that then fails to match, but looks no deeper
// than the first parameter. It binds nothing and builds nothing, so it can run before a comparison
// is used.
bool TCompareRule::MayFire(const TMathOnlyObj& expr, const TMathOnlyObj& rule) {
  const TMathNameList& names = *NameList;
  // One pair of the match as its first step takes it: false when it fails
  // there.
  auto mayPair = [&names](const TMathOnlyObj& e, const TMathOnlyObj& p) {
    if (e.IsVariable || p.IsVariable) return true;
    if (e.NameID == names.NumID && p.NameID == names.NumID) return true;
    return e.NameID == p.NameID;
  };
  TSmallStack<const TMathOnlyObj*> pending;
  pending.push_back(&rule);
  while (!pending.empty()) {
    const TMathOnlyObj* alternative = pending.pop_back();
    if (alternative->NameID == names.ElseID) {
      // A missing alternative ends the rule there without a result.
      if (!alternative->Left) continue;
      if (alternative->Right) pending.push_back(alternative->Right.get());
      pending.push_back(alternative->Left.get());
      continue;
    }
    if (alternative->NameID != names.AssertID && alternative->NameID != names.ClearAssertID) continue;
    const TMathOnlyObj* pattern = alternative->Left.get();
    if (pattern && pattern->NameID == names.WithID) pattern = pattern->Left.get();
    if (!pattern || !mayPair(expr, *pattern)) continue;
    // With a variable on either side, or a pattern without parameters, there is no first parameter
    // to compare, so the rule has to be tried.
    if (expr.IsVariable || pattern->IsVariable || !pattern->Left) return true;
    // A pattern F(a, b) has two parameters and F(x) one, so this alternative is passed over and
    // the next one is looked at.
    if (!expr.Left || expr.ParamCount() != pattern->ParamCount()) continue;
    if (mayPair(*expr.Left, *pattern->Left)) return true;
  }
  return false;
}

// Walks the pattern, then the side. For a side such as F(x, x) the answer is false: the first x
// would take the bound part and leave nothing for the second.
bool TCompareRule::MayTakeBindings(const TMathOnlyObj& pattern, const TMathOnlyObj& side) {
  TSmallStack<const TMathOnlyObj*> pending;
  pending.push_back(&pattern);
  while (!pending.empty()) {
    const TMathOnlyObj* node = pending.pop_back();
    if (node->Matrix || (node->IsVariable && node->Left)) return false;
    for (int i = 1; const TMathOnlyObj* param = node->GetParam(i); ++i) pending.push_back(param);
  }
  const int16_t numID = NameList->NumID;
  // A side with more variables than this copies them all.
  std::array<int16_t, 16> seen;
  std::size_t count = 0;
  pending.push_back(&side);
  while (!pending.empty()) {
    const TMathOnlyObj* node = pending.pop_back();
    if (node->Matrix) return false;
    // The same test as in StartRebuild: a number node without a value stands for a bound part just
    // as a variable does.
    if (node->IsVariable || (node->NameID == numID && !node->Value)) {
      const auto end = seen.begin() + static_cast<std::ptrdiff_t>(count);
      // Only the first count slots are filled, so the search stops there. A seventeenth different
      // variable finds the array full and gives false.
      if (count == seen.size() || std::find(seen.begin(), end, node->NameID) != end) return false;
      seen[count++] = node->NameID;
    }
    for (int i = 1; const TMathOnlyObj* param = node->GetParam(i); ++i) pending.push_back(param);
  }
  return true;
}

// Every expression the condition builds into must pass. A missing condition, or one that builds
// into nothing, gives an empty set and so holds.
bool TCompareRule::CheckCondition(const TMathOnlyObj* condition) {
  TSetPtr built;
  {
    // The flag covers the build alone and keeps StartBuild from computing destinations, which
    // belong to the right side.
    TScopedValue inCondition(InCondition, uint8_t{1});
    built = BuildResults(condition, nullptr);
  }
  for (int i = 0; i < built->Count(); ++i)
    if (!EngList.ApplyEngine(*static_cast<TMathOnlyObj*>(built->At(i)), NameList->WithID)) return false;
  return true;
}

TSetPtr TCompareRule::BuildRight(const TMathOnlyObj* side) {
  if (!Literal) side = WithoutParenth(side);
  return BuildResults(side, nullptr);
}

// Runs the innermost frame until it gives a set, then hands that set to the frame below. Null
// means that a part was pushed and must be built first, so a step without results has to return an
// empty set, not null.
TSetPtr TCompareRule::BuildResults(const TMathOnlyObj* node, TMathEngDef* extraDef) {
  // The build walks only the frames it pushes, above any it finds.
  const std::size_t base = Frames.size();
  PushBuild(node, extraDef);
  TSetPtr built;
  try {
    while (Frames.size() > base) {
      TSetPtr results = ResumeBuild(Frames.back(), std::exchange(built, nullptr));
      if (!results) continue;
      Frames.pop_back();
      built = std::move(results);
    }
  } catch (...) {
    // Literal is what it was before the first "ConstExpr" still open.
    for (std::size_t i = Frames.size(); i-- > base;)
      if (Frames[i].Step == TBuildFrame::TStep::Literal) Literal = Frames[i].Saved;
    while (Frames.size() > base) Frames.pop_back();
    // Frames below base are still there; they belong to the build that was under way when this one
    // began.
    throw;
  }
  return built;
}

// Adding a frame can move the vector's storage, so a caller must store its Step and other fields
// first and not touch its frame reference afterwards. With rebuild set, the node skips the control
// words and destinations of StartBuild.
void TCompareRule::PushBuild(const TMathOnlyObj* node, TMathEngDef* extraDef, bool rebuild) {
  Frames.emplace_back(node, extraDef, rebuild ? TBuildFrame::TStep::Rebuild : TBuildFrame::TStep::Start);
}

TSetPtr TCompareRule::StartBuild(TBuildFrame& frame) {
  const TMathOnlyObj* node = frame.Node;
  if (!node) return MakeSet(0);
  const TMathNameList& names = *NameList;
  if (!Dests) DestIsRule = node->IsAssertion() ? 1 : 0;
  // These words return before ComputeDests is reached, so meeting one does not yet fix the
  // destinations.
  if (!Literal) {
    const int16_t id = node->NameID;
    if (id == names.ElseID) return ElseResults(frame, nullptr);
    if (id == names.UsingRulesID || id == names.UsingFactsID) return UsingResults(frame, nullptr);
    if (id == names.PrevHighlightID) return PrevHighlightResults();
    if (id == names.SetListID) return SetListResults(node->GetParam(1), node->GetParam(2));
  }
  // Only the first node to get here sets the destinations; its parts find Dests present. The frame
  // must keep the returned node, since later steps read frame.Node and would otherwise rebuild the
  // "ToSet" itself.
  if (!InCondition && !Dests) node = frame.Node = ComputeDests(node);
  if (!Literal && (node->NameID == names.EngineCallID || node->NameID == names.EngCallDefID)) {
    if (node->ParamCount() != 2) {
      EngList.Report(RunError("Object definition error: An engine call object must have exactly 2 parameters",
                              EngineCallParamsHelp));
      return MakeSet(0);
    }
    // The argument is built before the call, which ResumeBuild makes once the results are in.
    frame.Step = TBuildFrame::TStep::Arguments;
    PushBuild(WithoutParenth(node->GetParam(2)), nullptr);
    return nullptr;
  }
  if (node->NameID == names.ConstExprID && node->Left) {
    // Saving the old value matters when one "ConstExpr" lies inside another: the inner one goes
    // back to 1, the outer one to 0.
    frame.Saved = Literal;
    Literal = 1;
    frame.Step = TBuildFrame::TStep::Literal;
    PushBuild(node->Left.get(), nullptr, true);
    return nullptr;
  }
  return StartRebuild(frame);
}

TSetPtr TCompareRule::ResumeBuild(TBuildFrame& frame, TSetPtr built) {
  using TStep = TBuildFrame::TStep;
  switch (frame.Step) {
    case TStep::Start:
      // A frame not yet started starts below.
      break;
    case TStep::Rebuild: return StartRebuild(frame);
    case TStep::Param: return ParamBuilt(frame, std::move(built));
    case TStep::Cell: return CellBuilt(frame, std::move(built));
    case TStep::ElseFirst:
    case TStep::ElseSecond: return ElseResults(frame, std::move(built));
    case TStep::UsingSet:
    case TStep::UsingExpr: return UsingResults(frame, std::move(built));
    case TStep::Arguments: return EngineCallResults(*frame.Node, std::move(built), frame.ExtraDef);
    // The word itself drops out: the results of its content are passed on unchanged.
    case TStep::Literal: Literal = frame.Saved; return built;
  }
  return StartBuild(frame);
}

// Combines the parameter's alternatives with the elements so far. For F(a, b) with two
// alternatives for a and three for b, a leaves 2 elements; b's first alternative goes into both,
// and the other two make 2 × 2 = 4 copies.
TSetPtr TCompareRule::ParamBuilt(TBuildFrame& frame, TSetPtr built) {
  TSetObj& results = *frame.Elements;
  // One parameter without results leaves the whole node without any.
  if (built->Count() == 0) {
    ReleaseMembers(results);
    return std::move(frame.Elements);
  }
  const int i = frame.Param;
  auto element = [&results](int j) { return static_cast<TMathOnlyObj*>(results.At(j)); };
  // The last element takes the first alternative itself, so a chain of
  // single results is built without copying it at every level.
  TNodePtr first(static_cast<TMathOnlyObj*>(built->TakeAt(0)));
  const int count = results.Count();
  for (int j = 0; j < count - 1; ++j) element(j)->GetParam(i)->ReplaceWith(TMathOnlyObj::Duplicate(*first));
  element(count - 1)->GetParam(i)->ReplaceWith(std::move(first));
  if (built->Count() > 0) {
    TSetPtr more = MakeSet(0);
    for (int k = 0; k < built->Count(); ++k) {
      const auto* alternative = static_cast<const TMathOnlyObj*>(built->At(k));
      for (int j = 0; j < count; ++j) {
        TNodePtr copy = TMathOnlyObj::Duplicate(*element(j));
        copy->GetParam(i)->ReplaceWith(TMathOnlyObj::Duplicate(*alternative));
        AddResult(*more, std::move(copy));
      }
    }
    // The copies join only after the loops, which read the elements and must not meet the new
    // ones.
    MoveMembers(results, *more);
  }
  ++frame.Param;
  return NextParam(frame);
}

// Unlike a parameter, a cell never multiplies the elements: alternatives after the first are not
// used.
TSetPtr TCompareRule::CellBuilt(TBuildFrame& frame, TSetPtr built) {
  TSetObj& results = *frame.Elements;
  if (built->Count() == 0) {
    ReleaseMembers(results);
    return std::move(frame.Elements);
  }
  // The first alternative goes into every element that has a matrix.
  const auto* first = static_cast<const TMathOnlyObj*>(built->At(0));
  for (int e = 0; e < results.Count(); ++e)
    if (const TMatrixOnlyObj* other = static_cast<TMathOnlyObj*>(results.At(e))->Matrix.get())
      if (TMathOnlyObj* target = other->At(frame.Row, frame.Column))
        target->ReplaceWith(TMathOnlyObj::Duplicate(*first));
  const TMatrixOnlyObj* matrix = static_cast<TMathOnlyObj*>(results.At(frame.Element))->Matrix.get();
  // Goes row by row: in a matrix of 2 rows and 3 columns, (1, 3) is followed by (2, 1). After (2,
  // 3) the row becomes 3, which NextCell takes as the end of this element.
  if (++frame.Column > matrix->Columns) {
    frame.Column = 1;
    ++frame.Row;
  }
  return NextCell(frame);
}

TSetPtr TCompareRule::StartRebuild(TBuildFrame& frame) {
  const TMathOnlyObj& node = *frame.Node;
  const TMathNameList& names = *NameList;
  frame.Elements = MakeSet(0);
  // A number that has a value is copied like an ordinary node.
  const bool substitute = Bindings && (node.IsVariable || (node.NameID == names.NumID && !node.Value));
  // Each parameter of a copy of the node itself is replaced by its build.
  TNodePtr made = !substitute    ? TMathOnlyObj::DuplicateNode(node)
                  : TakeBindings ? Bindings->Take(node)
                                 : Bindings->Substitute(node);
  // The release follows the insertion so that made still owns the node if Insert throws.
  frame.Elements->Insert(made.get());
  (void)made.release();  // the set's member now
  frame.Param = 1;
  return NextParam(frame);
}

TSetPtr TCompareRule::NextParam(TBuildFrame& frame) {
  const auto* first = static_cast<const TMathOnlyObj*>(frame.Elements->At(0));
  for (; const TMathOnlyObj* param = frame.Node->GetParam(frame.Param); ++frame.Param) {
    // A substituted node can have fewer parameters than the rule's node. Those are skipped,
    // because ParamBuilt needs an existing parameter to replace.
    if (!first->GetParam(frame.Param)) continue;
    frame.Step = TBuildFrame::TStep::Param;
    PushBuild(param, nullptr);
    return nullptr;
  }
  frame.Element = 0;
  frame.Row = frame.Column = 1;
  return NextCell(frame);
}

// Each cell is built once per element that has a matrix, and its first
// alternative goes into every element.
TSetPtr TCompareRule::NextCell(TBuildFrame& frame) {
  const TSetObj& results = *frame.Elements;
  for (; frame.Element < results.Count(); ++frame.Element, frame.Row = frame.Column = 1) {
    const TMatrixOnlyObj* matrix = static_cast<const TMathOnlyObj*>(results.At(frame.Element))->Matrix.get();
    if (!matrix || matrix->Columns < 1 || frame.Row > matrix->Rows) continue;
    frame.Step = TBuildFrame::TStep::Cell;
    // The cell comes from the element's own matrix. It stays in place while it is built, as
    // CellBuilt replaces it only afterwards.
    PushBuild(matrix->At(frame.Row, frame.Column), nullptr);
    return nullptr;
  }
  return std::move(frame.Elements);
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
      if (list->NameID != names.CommaID) {
        add(list->NameID);
        // The innermost name ends the chain; going on would read its own first parameter as
        // another set.
        break;
      }
      if (list->Right) add(list->Right->NameID);
    }
    node = node->Left.get();
  }
  // Otherwise, and for a list that names no set: "Rule" for an assertion,
  // else "Result".
  if (!Dests) add(node->IsAssertion() ? names.RuleID : names.ResultID);
  // Read from the finished list, so a "ToSet" that names "Rule" sets the flag even when its
  // expression is no assertion.
  DestIsRule = Dests->HasDest(names.RuleID) ? 1 : 0;
  return node;
}

}  // namespace tavlin
