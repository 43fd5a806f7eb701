/*
 * Applies one engine over and over to a private copy of an expression until it settles. Run makes
 * the copy and hands it to RebuildNode, which walks it from the top down, while ApplyAt runs the
 * engine once at a node and swaps in its last result. They share the engine list of the run: its
 * Abort flag ends the loops here, and its RebuildDepth counts the nested frames.
 */
#include "engines/math_rebuild.h"

#include "display/math_name_list.h"
#include "engines/dest_obj.h"
#include "engines/details.h"
#include "engines/engine_call.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "math/matrix_only_obj.h"
#include "support/message_box.h"

namespace tavlin {

void StopInfiniteLoop(TMathEngList& engList) {
  MessageDlg("Processing error - Infinite loop detected", TMsgKind::Error,
             TMsgButtons(TMsgButton::OK) | TMsgButton::Help, InfiniteLoopHelp);
  engList.Abort = 1;
}

TMathRebuild::TMathRebuild(TMathEngDef& definition, TMathEngDef* extraDef, TMathEngList& engList)
    : TMember(definition.NameID), Definition(definition), ExtraDef(extraDef), EngList(engList) {}

void TMathRebuild::Run(const TMathOnlyObj& expr, TSetObj& results) {
  TDetailScope detail([&] { return std::make_unique<TDetails>(TDetails::RebuildCall, Definition.NameID, &expr); });
  TNodePtr work = TMathOnlyObj::Duplicate(expr);
  try {
    Changed = RebuildNode(*work) ? 1 : 0;
  } catch (const RebuildOverflow& overflow) {
    MessageDlg("Overflow occured during processing, original expression will be retained", TMsgKind::Error,
               TMsgButtons(TMsgButton::OK) | TMsgButton::Help, overflow.HelpContext);
    Overflowed = 1;
    Changed = 0;
  }
  // An interrupted rebuild may have rewritten only part of the expression.
  if (EngList.Abort) Changed = 0;
  if (!Changed) return;
  // The plain pointer is taken first, because work is empty once the set has accepted the copy. If
  // Add refuses it, work still owns and frees it.
  const TMathOnlyObj* result = work.get();
  if (results.Add(work.get())) work.release();
  detail.Close(result);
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

bool TMathRebuild::RebuildNode(TMathOnlyObj& node) {
  if (EngList.RebuildDepth >= TMathEngList::MaxRebuildDepth) throw RebuildOverflow();
  TDepthScope depth(EngList.RebuildDepth);
  bool changed = false;
  for (int round = 0; !EngList.Abort; ++round) {
    if (round == TMathEngList::MaxRebuildRounds) {
      // Rules that undo each other would go on for ever.
      StopInfiniteLoop(EngList);
      break;
    }
    const bool nodeChanged = ApplyAt(node);
    changed = changed || nodeChanged;
    // Round 0 goes inside even when the engine left the node alone. A later round runs because
    // something inside changed, so an unchanged node then means that it has settled.
    if (round > 0 && !nodeChanged) break;
    bool inside = false;
    // The call stands to the left of || so that the remaining parameters are still rebuilt after
    // one of them has changed.
    for (int i = 1; TMathOnlyObj* param = node.GetParam(i); ++i) inside = RebuildNode(*param) || inside;
    if (const TMatrixOnlyObj* matrix = node.Matrix.get())
      for (int r = 1; r <= matrix->Rows; ++r)
        for (int c = 1; c <= matrix->Columns; ++c)
          if (TMathOnlyObj* cell = matrix->At(r, c)) inside = RebuildNode(*cell) || inside;
    if (!inside) break;
    changed = true;
  }
  return changed;
}

}  // namespace tavlin
