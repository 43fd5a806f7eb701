#include "engines/math_rebuild.h"

#include <vector>

#include "display/math_name_list.h"
#include "engines/compare_rule_helpers.h"
#include "engines/dest_obj.h"
#include "engines/details.h"
#include "engines/engine_call.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "math/matrix_only_obj.h"
#include "support/scoped_value.h"

namespace tavlin {

// One node being rebuilt: its rounds so far, and where the walk inside it
// stands.
struct TMathRebuild::TFrame {
  explicit TFrame(TMathOnlyObj& node) : Node(&node) {}

  // Whether the node goes round for ever. Every round after the first does
  // the same with a node of the same form (apply the engine, stop when that
  // changes nothing, else rebuild inside), so a form that comes back at the
  // start of such a round comes back for ever. (The first round goes inside
  // even when the engine leaves the node alone, so its form may come back
  // in a rebuild that ends.) The form is compared with the one kept at the
  // start of round 2, 4, 8, ...: a long rebuild keeps few copies, and a
  // loop is found within twice the rounds it took to begin and go round.
  bool CameBack();
  // The next parameter, then the next matrix cell row by row; none when
  // every part was rebuilt in this round.
  TMathOnlyObj* NextPart();

  TMathOnlyObj* Node;
  int Round = 0;
  // The engine is applied at the node next; otherwise its parts are being
  // rebuilt.
  bool AtNode = true;
  // Anything at or below the node changed, in any round.
  bool Changed = false;
  // A part changed in this round.
  bool Inside = false;
  int Param = 1;
  int Row = 1;
  int Column = 1;
  // The form at the start of round KeptRound.
  TNodePtr Kept;
  int KeptRound = 0;
};

bool TMathRebuild::TFrame::CameBack() {
  if (Round < 2) return false;
  if (Kept && Kept->IsEqual(*Node)) return true;
  if (!Kept || Round == 2 * KeptRound) {
    Kept = TMathOnlyObj::Duplicate(*Node);
    KeptRound = Round;
  }
  return false;
}

TMathOnlyObj* TMathRebuild::TFrame::NextPart() {
  if (TMathOnlyObj* param = Node->GetParam(Param)) {
    ++Param;
    return param;
  }
  const TMatrixOnlyObj* matrix = Node->Matrix.get();
  while (matrix && Row <= matrix->Rows) {
    TMathOnlyObj* cell = matrix->At(Row, Column);
    if (++Column > matrix->Columns) {
      Column = 1;
      ++Row;
    }
    if (cell) return cell;
  }
  return nullptr;
}

TMathRebuild::TMathRebuild(TMathEngDef& definition, TMathEngDef* extraDef, TMathEngList& engList)
    : TMember(definition.NameID), Definition(definition), ExtraDef(extraDef), EngList(engList) {}

void TMathRebuild::Run(const TMathOnlyObj& expr, TSetObj& results, TMathOnlyObj* inPlace) {
  TDetailScope detail([&] { return std::make_unique<TDetails>(TDetailKind::RebuildCall, Definition.NameID, &expr); });
  TNodePtr copy = inPlace ? nullptr : TMathOnlyObj::Duplicate(expr);
  TMathOnlyObj* work = inPlace ? inPlace : copy.get();
  try {
    Changed = RebuildNode(*work) ? 1 : 0;
  } catch (const RebuildOverflow& overflow) {
    EngList.StopRun(TRunEnd::Limit, RunError(RebuildOverflowText, overflow.HelpContext));
    Overflowed = 1;
    Changed = 0;
  }
  // An interrupted rebuild may have rewritten only part of the expression.
  if (EngList.Abort) Changed = 0;
  if (!Changed) return;
  TNodePtr result = inPlace ? TMathOnlyObj::TakeOut(*inPlace) : std::move(copy);
  const TMathOnlyObj* added = result.get();
  if (results.Add(result.get())) (void)result.release();  // the set's member now
  detail.Close(added);
}

bool TMathRebuild::ApplyAt(TMathOnlyObj& node) {
  TSetPtr found = MakeSet(NameList->ResultID);
  TEngineCall call(Definition, ExtraDef, *found);
  call.Run(node, EngList);
  // A last result equal to the node counts as no change, which is what lets the rounds in
  // RebuildNode come to an end.
  if (!call.LastResult || call.LastResult->IsEqual(node)) return false;
  // The last result is the last member; the node takes it over.
  node.ReplaceWith(TNodePtr(static_cast<TMathOnlyObj*>(found->TakeAt(found->Count() - 1))));
  return true;
}

// The walk over the nodes being rebuilt, one inside the other. It says at
// which node the engine is to be applied next; applying it is left to the
// rebuild, so that the engine calls nest on the stack below a small frame.
class TMathRebuild::TWalk {
public:
  TWalk(TMathRebuild& rebuild, TMathOnlyObj& root) : Rebuild(rebuild), Depth(rebuild.Depth) { Enter(root); }

  // The node to apply the engine at; none when the walk is done.
  TMathOnlyObj* Next();
  // The engine was applied at the node that Next gave.
  void Applied(bool nodeChanged);
  bool Changed() const { return Result; }

private:
  void Enter(TMathOnlyObj& node);
  // Ends the innermost node; its change counts for the node around it.
  void Leave();

  TMathRebuild& Rebuild;
  // On every way out the rebuild's depth is what it was.
  TScopedValue<int16_t> Depth;
  std::vector<TFrame> Frames;
  bool Result = false;
};

void TMathRebuild::TWalk::Enter(TMathOnlyObj& node) {
  if (Rebuild.Depth >= TMathEngList::MaxRebuildDepth) throw RebuildOverflow();
  Frames.emplace_back(node);
  ++Rebuild.Depth;
}

void TMathRebuild::TWalk::Leave() {
  Result = Frames.back().Changed;
  Frames.pop_back();
  --Rebuild.Depth;
  if (!Frames.empty() && Result) Frames.back().Inside = true;
}

TMathOnlyObj* TMathRebuild::TWalk::Next() {
  while (!Frames.empty()) {
    TFrame& frame = Frames.back();
    if (frame.AtNode) {
      if (Rebuild.EngList.Abort) {
        Leave();
      } else if (frame.CameBack()) {
        // Rules that undo each other would go on for ever.
        Rebuild.EngList.StopRun(TRunEnd::Limit, InfiniteLoopMessage());
        Leave();
      } else {
        return frame.Node;
      }
    } else if (TMathOnlyObj* part = frame.NextPart()) {
      Enter(*part);
    } else if (!frame.Inside) {
      Leave();
    } else {
      frame.Changed = true;
      frame.AtNode = true;
      ++frame.Round;
    }
  }
  return nullptr;
}

void TMathRebuild::TWalk::Applied(bool nodeChanged) {
  TFrame& frame = Frames.back();
  frame.Changed = frame.Changed || nodeChanged;
  if (frame.Round > 0 && !nodeChanged) {
    Leave();
    return;
  }
  frame.AtNode = false;
  frame.Inside = false;
  frame.Param = frame.Row = frame.Column = 1;
}

bool TMathRebuild::RebuildNode(TMathOnlyObj& root) {
  TWalk walk(*this, root);
  while (TMathOnlyObj* node = walk.Next()) walk.Applied(ApplyAt(*node));
  return walk.Changed();
}

}  // namespace tavlin
