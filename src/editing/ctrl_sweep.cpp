// The drop at the end of a Ctrl-sweep: the earlier selection's parts go
// into the placeholders of the swept parts, or the "CtrlClick" engine
// combines each swept part with them.
#include <functional>

#include "display/math_name_list.h"
#include "display/set_obj.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/edit_view.h"
#include "editing/mouse_highlight.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "math/part_kinds.h"
#include "persist/key_list.h"

namespace tavlin {

namespace {

// Calls visit for obj and everything below it, in tree order: the object,
// then its slots and matrix elements in part order.
void VisitTree(TMathObj& obj, const std::function<void(TMathObj&)>& visit) {
  visit(obj);
  for (int i = 0; i < obj.PartCount(); ++i) {
    TMathDispObj* part = obj.Part(i);
    if (auto* slot = dynamic_cast<TMathObj*>(part))
      VisitTree(*slot, visit);
    else if (auto* matrix = dynamic_cast<TMatrixPart*>(part))
      matrix->ForEachElement([&](TMathObj& element) { VisitTree(element, visit); });
  }
}

std::vector<TMathObj*> BoxesIn(TMathObj& target) {
  std::vector<TMathObj*> boxes;
  VisitTree(target, [&](TMathObj& obj) {
    if (obj.IsPlaceholder()) boxes.push_back(&obj);
  });
  return boxes;
}

std::vector<TMathObj*> MathParts(const std::vector<TMathDispObj*>& parts) {
  std::vector<TMathObj*> found;
  for (TMathDispObj* part : parts)
    if (auto* obj = dynamic_cast<TMathObj*>(part)) found.push_back(obj);
  return found;
}

// A plain copy of an earlier part, for one placeholder.
std::unique_ptr<TMathObj> FillingOf(const TMathObj& source) {
  std::unique_ptr<TMathObj> copy = TMathObj::CopyFrom(source, -1);
  copy->SetMarked(false);
  copy->Deselect();
  return copy;
}

}  // namespace

// The swept parts of one equation of the range.
struct TMouseHighlightObj::TDropTarget {
  TMathObj* Equation;
  std::vector<TMathObj*> Parts;
};

// What a drop works on, gathered while both selections show.
struct TMouseHighlightObj::TDrop {
  std::vector<TDropTarget> Targets;
  std::size_t BoxCount = 0;
  // The earlier parts in document order, for the placeholders.
  std::vector<TMathObj*> Sources;
  // Display-free copies of them, for the engine.
  TSetPtr Previous;
};

void TMouseHighlightObj::EndCtrlSweep(uint8_t shift) {
  std::unique_ptr<THighlightUndo> pending = std::move(PendingUndo);
  std::unique_ptr<TDrop> drop;
  if ((shift & ssCtrl) && pending && SavedHighlight->HasMathHighlight(0, TDisplayState::Marked)) drop = CollectDrop();
  // The earlier selection is the selection again before anything changes,
  // so that the undo records keep no secondary highlight.
  SetMode(SavedHighlight->Mode);
  if (!drop) return;
  TUndoStack* stack = Document.UndoStack.get();
  if (stack) stack->Push(std::move(pending));
  // A drop that changed nothing leaves no undo step.
  if (!ApplyDrop(*drop) && stack) stack->DropLast();
}

std::unique_ptr<TMouseHighlightObj::TDrop> TMouseHighlightObj::CollectDrop() {
  auto drop = std::make_unique<TDrop>();
  for (TDisplayObj* item : RangeItems()) {
    auto* equation = dynamic_cast<TMathObj*>(item);
    if (!equation) continue;
    std::vector<TMathDispObj*> swept;
    equation->CollectInState(swept, TDisplayState::Selected);
    TDropTarget target{equation, MathParts(swept)};
    for (TMathObj* part : target.Parts) drop->BoxCount += BoxesIn(*part).size();
    drop->Targets.push_back(std::move(target));
  }
  drop->Sources = MathParts(SavedHighlight->GetHighlighted(TDisplayState::Marked));
  // One placeholder takes the first earlier part; several take them in
  // turn.
  if (drop->BoxCount == 1 && drop->Sources.size() > 1) drop->Sources.resize(1);
  if (drop->BoxCount == 0) drop->Previous = SavedHighlight->GetHighlightedSet(TDisplayState::Marked);
  return drop;
}

bool TMouseHighlightObj::ApplyDrop(TDrop& drop) {
  TMathEngList* engines = FileUse ? FileUse->Engines.get() : nullptr;
  if (engines) engines->Abort = 0;
  bool any = false;
  for (TDropTarget& target : drop.Targets) {
    TMathObj& equation = *target.Equation;
    if (target.Parts.empty()) {
      equation.Invalidate(DC, TRepaintMargin::Object);
      continue;
    }
    auto undo = std::make_unique<TExprUndo>(equation, uaFurther);
    bool changed = false;
    for (TMathObj* part : target.Parts) {
      if (drop.BoxCount > 0)
        changed = FillBoxes(equation, *part, drop.Sources) || changed;
      else if (engines && drop.Previous)
        changed = RunCtrlClick(*engines, equation, *part, *drop.Previous) || changed;
    }
    if (!changed) continue;
    Record(std::move(undo));
    Changed(equation);
    any = true;
  }
  return any;
}

bool TMouseHighlightObj::FillBoxes(TMathObj& equation, TMathObj& target, std::vector<TMathObj*>& sources) {
  bool changed = false;
  for (TMathObj* box : BoxesIn(target)) {
    if (sources.empty()) break;
    const TMathObj& source = *sources.front();
    if (sources.size() > 1) sources.erase(sources.begin());
    changed = equation.ReplaceTarget(box, FillingOf(source)) || changed;
  }
  return changed;
}

bool TMouseHighlightObj::RunCtrlClick(TMathEngList& engines, TMathObj& equation, TMathObj& target,
                                      const TSetObj& previous) {
  bool changed = false;
  for (int i = 0; i < previous.Count(); ++i) {
    engines.PrevHighlight = static_cast<const TMathOnlyObj*>(previous.At(i));
    TNodePtr expr = TMathOnlyObj::FromMathObj(target);
    TRunResult result = engines.RunEngine(*expr, NameList->CtrlClickID);
    engines.PrevHighlight = nullptr;
    ShowRunMessages(result);
    if (result.End != TRunEnd::Results) continue;
    const TSetObj& results = *result.Results;
    const auto* last = static_cast<const TMathOnlyObj*>(results.At(results.Count() - 1));
    changed = equation.ReplaceTarget(&target, last->ToMathObj(false)) || changed;
  }
  return changed;
}

void TMouseHighlightObj::Changed(TMathObj& equation) {
  if (FileUse) {
    FileUse->Modified = 1;
    if (FileUse->Engines) ShowRunMessages(FileUse->Engines->ApplyAuto(equation));
  }
  Document.Relayout(equation, TLayoutKind::Layout, uaFurther);
  if (View) View->RefreshDetails();
}

}  // namespace tavlin
