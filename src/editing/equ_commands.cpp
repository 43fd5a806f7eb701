// TEquHighlightObj: engine keystrokes and runs on the equation, the choice
// list of their results, the format commands, and the object and matrix
// dialogs.
#include <functional>
#include <memory>

#include "display/format_cmd.h"
#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/edit_view.h"
#include "editing/eng_call_info.h"
#include "editing/equ_highlight.h"
#include "editing/selection_undo.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "persist/errors.h"

namespace tavlin {

bool TEquHighlightObj::EngineKey(uint16_t shortcut, uint8_t ch) {
  if (!Editing()) return TAlignHighlightObj::EngineKey(shortcut, ch);
  const bool begun = BeginEdit(uaEditEquation);
  // Without engines of its own the file still extends names.
  TMathEngList none;
  TMathEngList& engines = Engines() ? *Engines() : none;
  TEngCallInfo call(engines.EngineForKey(shortcut), engines);
  if (ch == vkBack)
    call.BackspaceKey = true;
  else if (ch != ' ')
    call.TypedChar = ch;
  return RunInEdit(call, begun);
}

bool TEquHighlightObj::RunInEdit(TEngCallInfo& call, bool begun) {
  // An engine's error passes on to the window with the group kept: an
  // entry before it may have changed the equation.
  const bool changed = RunOnEquation(call);
  if (!changed) DiscardEdit(begun);
  return changed;
}

bool TEquHighlightObj::RunOnEquation(TEngCallInfo& call) {
  if (!Equation) return false;
  const TLRect before = Equation->GetBounds();
  call.SetTarget(*Equation, Current);
  const bool changed = call.RunCall(*this);
  if (!changed) return false;
  if (!ChoicePending() && Equation) {
    MoveToPlaceholder();
    Changed = true;
    EquationChanged(before);
  }
  return true;
}

bool TEquHighlightObj::RunEngines(TEngCallInfo& call) {
  if (!Editing()) return TAlignHighlightObj::RunEngines(call);
  return RunInEdit(call, BeginEdit(uaEditEquation));
}

// ---------------------------------------------------------------------------
// The choice list

void TEquHighlightObj::OfferChoice(const TSetObj& results, TMathObj& owner, TMathObj& node) {
  ChoiceOwner = &owner;
  ChoiceNode = &node;
  // The group of the keystroke waits for the choice on top of the stack.
  TUndoStack* stack = Document.UndoStack.get();
  ChoiceGroup = stack ? stack->Top() : nullptr;
  ChoiceDepth = stack ? stack->GetCount() : 0;
  TAlignHighlightObj::OfferChoice(results, owner, node);
}

void TEquHighlightObj::ChoiceDismissed() {
  TUndoStack* stack = Document.UndoStack.get();
  const bool waiting =
      ChoiceOwner && stack && ChoiceGroup && stack->Top() == ChoiceGroup && stack->GetCount() == ChoiceDepth;
  ForgetChoice();
  // Without a choice the keystroke changed nothing: its group goes.
  if (waiting) stack->DropLast();
}

void TEquHighlightObj::ForgetChoice() {
  ChoiceOwner = ChoiceNode = nullptr;
  ChoiceGroup = nullptr;
  ChoiceDepth = 0;
}

void TEquHighlightObj::Choose(const TMathOnlyObj& result) {
  TMathObj* owner = ChoiceOwner;
  TMathObj* node = ChoiceNode;
  ForgetChoice();
  // The list may outlive what it was opened for: the owner is asked for
  // by identity before anything of it is touched.
  if (!owner || !Holds(owner) || owner->LevelOf(node) == 0) return;
  std::unique_ptr<TMathObj> replacement = result.ToMathObj(false);
  replacement->RebindStyle(Document.GetStyles());
  ReplaceObject(*owner, *node, std::move(replacement));
}

void TEquHighlightObj::ReplaceObject(TMathObj& owner, TMathObj& old, std::unique_ptr<TMathObj> replacement) {
  ForgetChoice();
  if (Document.IndexOf(&owner) < 0 || owner.LevelOf(&old) == 0 || !replacement) return;
  const TLRect before = owner.GetBounds();
  if (!owner.ReplaceTarget(&old, std::move(replacement))) return;
  if (TMathEngList* engines = Engines(); engines && EngineOptions->UseAutoRules) {
    ShowRunMessages(engines->ApplyAuto(owner));
    if (View) View->RefreshDetails();
  }
  if (Mode != THighlightMode::Equation || &owner != Equation) {
    DC.InvalidateLRect(before, true);
    owner.LayoutValid = 0;
    Document.Relayout(owner, TLayoutKind::Layout, uaFurther);
    owner.Invalidate(DC, TRepaintMargin::Object);
    return;
  }
  MoveToPlaceholder();
  Changed = true;
  EquationChanged(before);
}

void TEquHighlightObj::MoveToPlaceholder() {
  TMathObj* node = Equation->FindInState(TDisplayState::Selected);
  if (!node) node = Equation;
  TMathObj* box = node->FirstPlaceholder();
  MoveCurrent(box ? box : node);
}

void TEquHighlightObj::FollowJump(TLPoint point) {
  if (Mode == THighlightMode::Equation && CanComplete()) {
    ShowCompletion(true);
    return;
  }
  TAlignHighlightObj::FollowJump(point);
}

// ---------------------------------------------------------------------------
// Moving and formatting

void TEquHighlightObj::MoveEquation(const std::function<void()>& move) {
  // The equation is taken out while it moves, so the document keeps its
  // order; the selection's range follows it.
  Equation->Invalidate(DC, TRepaintMargin::Object);
  if (Document.UndoStack) Document.UndoStack->Push(std::make_unique<TMoveUndo>(*Equation, uaFurther));
  std::unique_ptr<TDisplayObj> out = Document.UndoDelete(*Equation, TInsertMode::Restored);
  move();
  Document.UndoInsert(*Equation, TInsertMode::Restored);
  (void)out.release();
  AnchorIndex = FirstIndex = LastIndex = static_cast<int16_t>(Document.IndexOf(Equation));
  SelCount = 1;
  AnchorObj = Equation;
  Equation->Invalidate(DC, TRepaintMargin::Object);
  LayoutValid = 0;
}

void TEquHighlightObj::MoveTo(int32_t x, int32_t y, TAnchor anchor) {
  // A drag keeps the equation (mode DragMove): it moves in place as well,
  // not as the copy of its highlighted part.
  const bool dragging = Mode == THighlightMode::DragMove && Equation && Document.IndexOf(Equation) >= 0;
  if (!dragging && !Editing()) {
    TAlignHighlightObj::MoveTo(x, y, anchor);
    return;
  }
  MoveEquation([&] { Equation->MoveTo(x, y, anchor); });
}

void TEquHighlightObj::ApplyFormat(const TFormatCmdObj& command) {
  if (!Editing()) {
    TAlignHighlightObj::ApplyFormat(command);
    return;
  }
  BeginEdit(uaEditEquation, false);
  // Moves (classes 0 and 1) take the whole equation; the others the
  // highlighted node's font or style.
  if (command.Command == TFormatCommand::MoveRight || command.Command == TFormatCommand::MoveLeft) {
    MoveEquation([&] { Equation->ApplyFormat(command); });
    return;
  }
  const TLRect before = Equation->GetBounds();
  if (Document.UndoStack) Document.UndoStack->Push(std::make_unique<TExprUndo>(*Equation, uaFurther));
  Current->ApplyFormat(command);
  Changed = true;
  EquationChanged(before);
}

// ---------------------------------------------------------------------------
// Dialogs

bool TEquHighlightObj::EditObject(TDefaults& defaults) {
  if (!Equation || !Current) return false;
  if (Equation->FindRuleMarker()) throw Exception("TEquKeyObj.EditObject: Attempt to edit a rule");
  std::unique_ptr<TMathObj> copy = CloneOf(*Current);
  if (!View || !View->EditObjectDefinition(*copy, defaults)) return false;
  const TLRect before = Equation->GetBounds();
  const bool begun = BeginEdit(uaEditEquation);
  if (!Equation->ReplaceTarget(Current, std::move(copy))) {
    DiscardEdit(begun);
    return false;
  }
  Current->SetSelected(true);
  Changed = true;
  EquationChanged(before);
  return true;
}

namespace {

// The first node holding a matrix that is highlighted as a whole: node
// itself, or one found among the highlighted nodes of a matrix's elements,
// depth first.
TMathObj* HighlightedMatrix(TMathObj* node) {
  if (!node) return nullptr;
  auto* matrix = dynamic_cast<TMatrixPart*>(node->GetMatrix());
  if (!matrix) return nullptr;
  if (node->State == TDisplayState::Selected) return node;
  TMathObj* found = nullptr;
  matrix->ForEachElement([&](TMathObj& element) {
    if (!found) found = HighlightedMatrix(element.FindInState(TDisplayState::Selected));
  });
  return found;
}

}  // namespace

void TEquHighlightObj::EditMatrix() {
  if (Mode != THighlightMode::Equation || !Equation || !View) return;
  TMathObj* matrix = HighlightedMatrix(Current);
  if (!matrix) return;
  const TMathObj& box = FileUse ? *FileUse->Defaults->DefBox : *Document.GetDefaults().DefBox;
  const TLRect before = Equation->GetBounds();
  const bool begun = BeginEdit(uaEditEquation);
  if (!View->EditMatrix(*matrix, box)) {
    DiscardEdit(begun);
    return;
  }
  Changed = true;
  EquationChanged(before);
}

}  // namespace tavlin
