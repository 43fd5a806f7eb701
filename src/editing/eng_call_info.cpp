// One engine keystroke: the highlighted nodes it runs on, one engine run
// for each, and what becomes of the results.
#include "editing/eng_call_info.h"

#include "display/math_name_list.h"
#include "display/set_obj.h"
#include "editing/block_highlight.h"
#include "editing/edit_view.h"
#include "engines/dest_obj.h"
#include "engines/math_eng_list.h"
#include "math/math_obj.h"
#include "persist/cursor_list.h"
#include "support/clock.h"

namespace tavlin {

namespace {

bool IsLeaf(const TMathObj& node) {
  return node.ParamSlotCount() == 0;
}

// Target's highlighted node, moved on to the first box inside it.
TMathObj* NodeToHighlight(TMathObj& target) {
  TMathObj* node = target.FindInState(TDisplayState::Selected);
  if (TMathObj* box = node ? node->FirstPlaceholder() : nullptr) return box;
  return node;
}

}  // namespace

TEngCallInfo::TEngCallInfo(int16_t engineID, TMathEngList& engineList) : EngineID(engineID), EngineList(engineList) {}

// Nodes only refers to nodes of the target; the copy and the saved state
// are the call's own.
TEngCallInfo::~TEngCallInfo() = default;

void TEngCallInfo::SetTarget(TMathObj& equation, TMathObj* node) {
  Target = &equation;
  Node = node;
  SavedState = equation.FindHighlight(TDisplayState::Selected);
  Nodes.clear();
  std::vector<TMathDispObj*> parts;
  equation.CollectInState(parts, TDisplayState::Selected);
  for (TMathDispObj* part : parts)
    if (auto* highlighted = dynamic_cast<TMathObj*>(part)) Nodes.push_back(highlighted);
}

void TEngCallInfo::SelectEntry(std::size_t i) {
  Copy.reset();
  Subject = nullptr;
  if (i >= Nodes.size()) return;
  Node = Nodes[i];
  TMathObj* subject = Node;
  if (BackspaceKey && subject->IsPlaceholder() && Target)
    if (auto* parent = dynamic_cast<TMathObj*>(Target->FindOwnerOf(subject))) subject = parent;
  Subject = subject;
  AppendCandidate = TypedChar != 0 && IsLeaf(*Subject);
  Copy = TMathOnlyObj::FromMathObj(*Subject);
  Copy->ClearVariables();
}

bool TEngCallInfo::RunCall(TBlockHighlightObj& highlight) {
  const int64_t start = TickCount();
  const THourglass hourglass;
  struct TElapsed {
    TEngCallInfo& Call;
    int64_t Start;
    ~TElapsed() { Call.ElapsedMs = TickCount() - Start; }
  } elapsed{*this, start};
  EngineList.Abort = 0;
  ChoiceOpened = false;
  bool changed = false;
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    SelectEntry(i);
    changed = RunEntry(highlight) || changed;
  }
  highlight.ShowCompletion(AppendCandidate && Node && IsLeaf(*Node));
  if (changed && !ChoiceOpened && Target) {
    (void)EngineList.ApplyAuto(*Target);
    Node = NodeToHighlight(*Target);
  }
  return changed;
}

bool TEngCallInfo::RunEntry(TBlockHighlightObj& highlight) {
  if (!Copy || !Subject || !Target) return false;
  // Without engines for the key the typed name may still grow.
  TSetPtr results;
  if (EngineList.FindEngine(EngineID)) {
    EngineList.CallDepth = 0;
    TDepthScope<int> running(EngineList.RunDepth);
    results.reset(EngineList.CallEngine(*Copy, EngineID, nullptr));
  }
  if (!results) results.reset(NewSet(NameList->ResultID));
  return OfferResults(highlight, *results);
}

bool TEngCallInfo::OfferResults(TBlockHighlightObj& highlight, TSetObj& results) {
  if (AppendCandidate && Subject) {
    // A plain name grows by the node's own typing, which beeps beyond
    // MaxName; a number or a notation has no name to grow.
    auto longer = std::unique_ptr<TMathObj>(static_cast<TMathObj*>(Subject->CloneMe().release()));
    if (longer->IsPlain() && longer->TypeChar(static_cast<char>(TypedChar)))
      results.Insert(TMathOnlyObj::FromMathObj(*longer).release());
    else
      highlight.ShowCompletion(false);
  } else {
    highlight.ShowCompletion(false);
  }
  if (results.Count() >= 2) {
    if (!highlight.View) return false;
    ChoiceOpened = true;
    highlight.OfferChoice(results, *Target, *Subject);
    return true;
  }
  if (results.Count() == 1) {
    const auto* result = static_cast<const TMathOnlyObj*>(results.At(0));
    // Beyond the depth budget the result is refused: nothing changed.
    if (!Target->ReplaceTarget(Subject, result->ToMathObj(false))) return false;
    // The node replaced is gone: what the target now highlights stands in.
    Node = Subject = nullptr;
    Copy.reset();
    return true;
  }
  highlight.ShowCompletion(false);
  return false;
}

TMathObj* TEngCallInfo::Finish() {
  if (Target && SavedState) Node = dynamic_cast<TMathObj*>(Target->SelectAt(SavedState.get()));
  SavedState.reset();
  return Node;
}

}  // namespace tavlin
