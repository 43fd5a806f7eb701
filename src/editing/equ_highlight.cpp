// TEquHighlightObj: entering and leaving equation mode, the highlighted
// node, layout, copying and the queries of menus and tool bar.
#include "editing/equ_highlight.h"

#include <algorithm>

#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/edit_view.h"
#include "editing/selection_undo.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "math/math_obj.h"
#include "support/message_loop.h"
#include "text/caret.h"

namespace tavlin {

namespace {

// Keeps the edited equation and its highlighted node in step with the document and with the
// highlight states stored in the expression tree. StartAt sets the two pointers, Editing validates
// them and reads Current from the tree again, and SetMode runs the automatic rules on pending
// changes before it clears them. An edit takes the old bounds, opens its undo group with
// BeginEdit, changes the tree, and ends in EquationChanged or, when nothing came of it,
// DiscardEdit. Outside equation mode many overrides hand over to TAlignHighlightObj.
bool KeepsEquation(THighlightMode mode) {
  return mode == THighlightMode::Equation || mode == THighlightMode::DragMove || mode == THighlightMode::CtrlSweep;
}

// A selected node wins over a marked one. Null when the equation has neither; Editing then selects
// the whole equation.
TMathObj* HighlightedNode(TMathObj& equation) {
  if (TMathObj* node = equation.FindInState(TDisplayState::Selected)) return node;
  return equation.FindInState(TDisplayState::Marked);
}

}  // namespace

// The clone points into the same equation tree but has no pending choice, as Assign does not take
// over the choice fields.
std::unique_ptr<TDisplayObj> TEquHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TEquHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  return clone;
}

// Current is looked up in the tree instead of copied, because the node the other highlight knew
// may have been replaced since. If the other highlight has no equation, or one the document no
// longer holds, Changed and both pointers are cleared.
void TEquHighlightObj::Assign(const TBaseHighlightObj& other) {
  TAlignHighlightObj::Assign(other);
  const auto* equ = dynamic_cast<const TEquHighlightObj*>(&other);
  // A saved selection may name an equation that has left the document.
  const bool present = equ && equ->Equation && Holds(equ->Equation);
  Changed = present && equ->Changed;
  Equation = present ? equ->Equation : nullptr;
  Current = Equation ? HighlightedNode(*Equation) : nullptr;
}

// ---------------------------------------------------------------------------
// Helpers of every edit

bool TEquHighlightObj::Editing() {
  if (Mode != THighlightMode::Equation || !Equation) return false;
  // This test has to precede HighlightedNode, which reads the tree. A pending choice is forgotten
  // together with the equation.
  if (Document.IndexOf(Equation) < 0) {
    Equation = Current = nullptr;
    ForgetChoice();
    return false;
  }
  Current = HighlightedNode(*Equation);
  // With nothing highlighted the whole equation becomes the target, and it is really selected,
  // since later steps test the node's state and not just the pointer.
  if (!Current) {
    Current = Equation;
    Equation->SetSelected(true);
    Equation->Invalidate(DC, TRepaintMargin::Object);
  }
  return true;
}

bool TEquHighlightObj::Holds(const TObject* obj) const {
  // Compares addresses of the document's own items, so a node inside an equation is not found.
  return std::find(Document.begin(), Document.end(), obj) != Document.end();
}

TMathEngList* TEquHighlightObj::Engines() const {
  return FileUse ? FileUse->Engines.get() : nullptr;
}

bool TEquHighlightObj::BeginEdit(uint8_t kind, bool exprUndo) {
  TUndoStack* stack = Document.UndoStack.get();
  if (!stack) return false;
  // A choice list still open loses its place: the edit changes what it
  // was opened for.
  ChoiceDismissed();
  // ChoiceDismissed has to run before this push: it drops the waiting group only while that is
  // still on top of the stack. When the push is refused, no equation record follows and the result
  // is false, so DiscardEdit leaves the stack alone.
  if (!stack->Push(std::make_unique<THighlightUndo>(*this, kind, Caret))) return false;
  if (exprUndo && Equation) stack->Push(std::make_unique<TExprUndo>(*Equation, uaFurther));
  return true;
}

void TEquHighlightObj::DiscardEdit(bool begun) {
  // begun must be what BeginEdit returned. After a false, DropLast would take the group of an
  // earlier edit.
  if (begun && Document.UndoStack) Document.UndoStack->DropLast();
}

// The caller reads before ahead of its change; afterwards the old box is lost, and an equation
// that shrank would leave its former edges on the screen.
void TEquHighlightObj::EquationChanged(const TLRect& before) {
  if (!Equation) return;
  DC.InvalidateLRect(before, true);
  Equation->LayoutValid = 0;
  Document.Relayout(*Equation, TLayoutKind::Layout, uaFurther);
  // The repaint below needs the new box, so the equation is laid out here if Relayout left it
  // invalid.
  if (!Equation->IsLayoutValid()) Equation->Layout(DC);
  Equation->Invalidate(DC, TRepaintMargin::Object);
  LayoutValid = 0;
}

bool TEquHighlightObj::IsPlaceholder(const TMathObj* node) const {
  return node && node->IsPlaceholder();
}

void TEquHighlightObj::RunAuto() {
  TMathEngList* engines = Engines();
  if (!Equation || !engines || !EngineOptions->UseAutoRules) return;
  const TLRect before = Equation->GetBounds();
  const TRunResult result = engines->ApplyAuto(*Equation);
  ShowRunMessages(result);
  // Only a run with results touches the highlight and layout. The rules may have replaced the node
  // Current named, so it is read from the tree again, with the whole equation as fallback.
  if (result.End == TRunEnd::Results) {
    Current = Equation->FindInState(TDisplayState::Selected);
    if (!Current) {
      Current = Equation;
      Equation->SetSelected(true);
    }
    EquationChanged(before);
  }
  ProcessMessages(TYieldMode::Now);
  if (View) View->RefreshDetails();
}

void TEquHighlightObj::RemoveEquation() {
  TMathObj* equation = Equation;
  equation->Invalidate(DC, TRepaintMargin::Object);
  // No automatic run is due any more for an equation that goes away.
  Changed = false;
  // The position is kept from before the deletion, so that caret mode begins where the equation
  // was being edited.
  const TPointObj at(Caret.X, Caret.Y);
  Forget(equation);
  Equation = Current = nullptr;
  // The deletion record holds the equation; without an undo stack it goes.
  std::unique_ptr<TDisplayObj> gone = Document.DeleteObject(equation, 0, uaFurther, TInsertMode::Restored);
  CaretModeAt(at.X, at.Y);
}

// ---------------------------------------------------------------------------
// Entering and leaving

void TEquHighlightObj::StartAt(TCharDispObj* obj) {
  auto* equation = dynamic_cast<TMathObj*>(obj);
  // Mode must already be Equation here; in another mode the equation is passed on to the base
  // class without becoming the edited one.
  if (Mode == THighlightMode::Equation && equation) {
    Equation = equation;
    Current = equation->FindInState(TDisplayState::Selected);
    if (!Current) {
      Current = equation;
      // A marked equation keeps its state; selecting it whole would overwrite that.
      if (!equation->HasState(TDisplayState::Marked)) {
        equation->SetSelected(true);
        equation->Invalidate(DC, TRepaintMargin::Object);
      }
    }
    const TLRect r = Current->GetBounds();
    Caret.MoveTo(r.Left, r.Top);
    // The caret hides while a node is the highlight.
    SelKind = TSelKind::Equation;
    Caret.SetMode(SelKind);
  }
  TAlignHighlightObj::StartAt(obj);
}

void TEquHighlightObj::SetMode(THighlightMode mode) {
  if (Equation && !Holds(Equation)) Equation = Current = nullptr;
  // Mode is still the old mode here; the base class gets the new one last. Going from Equation to
  // DragMove runs the automatic rules but keeps the equation, while going to a mode outside the
  // three also clears the highlight inside, both pointers, the choice and the completion list.
  if (KeepsEquation(Mode)) {
    if (Changed) RunAuto();
    // Cleared even when automatic rules are off, so that a second mode switch does not start
    // another run for the same edits.
    Changed = false;
    if (!KeepsEquation(mode)) {
      // Only a highlight on an inner node is removed; an equation highlighted as a whole is left
      // as it is.
      if (Equation && Current != Equation) Unhighlight();
      Equation = Current = nullptr;
      ChoiceDismissed();
      ShowCompletion(false);
    }
  }
  TAlignHighlightObj::SetMode(mode);
}

void TEquHighlightObj::Select(TCharDispObj* obj) {
  // Selecting the equation already being edited keeps the node highlighted inside it.
  if (Mode == THighlightMode::Equation && obj && obj == Equation) {
    Current = Equation->FindInState(TDisplayState::Selected);
    if (!Current) Current = Equation;
    Current->SetSelected(true);
    Equation->Invalidate(DC, TRepaintMargin::Object);
    return;
  }
  TAlignHighlightObj::Select(obj);
}

void TEquHighlightObj::MoveCurrent(TMathObj* node) {
  if (!Equation) return;
  // Without a target the highlight stays and is only painted again.
  if (!node) {
    if (Current) Current->Invalidate(DC, TRepaintMargin::Object);
    return;
  }
  TMathObj* old = Current;
  // The old highlight is cleared only when the node is not yet the selected one, so calling this
  // again for the same node leaves the states alone.
  if (node != Equation->FindInState(TDisplayState::Selected)) {
    Equation->Deselect();
    node->SetSelected(true);
  }
  // Without a valid layout or an old node the single boxes cannot be relied on, so the whole
  // equation is repainted.
  if (!Equation->IsLayoutValid() || !old) {
    Equation->Invalidate(DC, TRepaintMargin::Object);
  } else if (old->LevelOf(node) == 0 && node->LevelOf(old) == 0) {
    // Neither node contains the other, so both boxes need paint: moving from x to 2 in x+2
    // repaints x and 2. Moving from x to the whole sum repaints the sum alone, which covers x.
    old->Invalidate(DC, TRepaintMargin::Object);
    node->Invalidate(DC, TRepaintMargin::Object);
  } else {
    (old->LevelOf(node) > 0 ? old : node)->Invalidate(DC, TRepaintMargin::Object);
  }
  Current = node;
  const TLRect r = node->GetBounds();
  Caret.MoveTo(r.Left, r.Top);
}

// ---------------------------------------------------------------------------
// Geometry

int32_t TEquHighlightObj::Layout(TDC& dc) {
  if (!Equation) return TAlignHighlightObj::Layout(dc);
  // Kept because the result is the growth in height: going from 20 to 26 returns 6, and shrinking
  // gives a negative number.
  const int32_t oldHeight = Height;
  if (!Equation->IsLayoutValid()) Equation->Layout(dc);
  Bounds = Equation->GetBounds();
  Anchor = Equation->Anchor;
  X = Equation->GetX(Anchor);
  Y = Equation->GetY(Anchor);
  Width = Equation->Width;
  Height = Equation->Height;
  LayoutValid = 1;
  return Height - oldHeight;
}

TLRect TEquHighlightObj::GetFocusRect() {
  if (Mode == THighlightMode::Equation && Current) return Current->GetBounds();
  return TAlignHighlightObj::GetFocusRect();
}

// ---------------------------------------------------------------------------
// Copying

std::unique_ptr<TDisplayCollection> TEquHighlightObj::CollectionOf(std::unique_ptr<TMathObj> copy) {
  // The collection gets its own copy of the defaults and then owns it, so the styles the copy is
  // bound to below do not depend on the document.
  std::unique_ptr<TDefaults> defaults = Document.GetDefaults().Copy();
  auto collection = std::make_unique<TDisplayCollection>(defaults.get());
  collection->OwnDefaults = std::move(defaults);
  // A null copy yields an empty collection, not a null pointer.
  if (!copy) return collection;
  // Read first, while the copy still has the position it was cloned with; it is placed there again
  // once it has no parent.
  const TLRect r = copy->GetBounds();
  copy->Parent = nullptr;
  copy->Deselect();
  copy->RebindStyle(collection->GetStyles());
  copy->SetPos(r.Left, r.Top, TAnchor::TopLeft);
  copy->Layout(DC);
  collection->Add(std::move(copy));
  collection->RecomputeBottom();
  return collection;
}

std::unique_ptr<TDisplayCollection> TEquHighlightObj::CopySelection() {
  if (!Editing()) return TAlignHighlightObj::CopySelection();
  // For the whole equation the tree itself decides what its selected part is; an inner node is
  // simply cloned.
  if (Current == Equation) {
    std::unique_ptr<TDisplayObj> part = Equation->CopySelection(TDisplayState::Selected);
    return CollectionOf(std::unique_ptr<TMathObj>(dynamic_cast<TMathObj*>(part.release())));
  }
  std::unique_ptr<TMathObj> copy = CloneOf(*Current);
  copy->DetachRule();
  return CollectionOf(std::move(copy));
}

std::unique_ptr<TDisplayCollection> TEquHighlightObj::Cut() {
  const bool dragging = Mode == THighlightMode::DragMove;
  if ((Mode != THighlightMode::Equation && !dragging) || !Equation || !Current) return TAlignHighlightObj::Cut();
  // A drag takes the whole equation even when Current is a node inside it.
  if (Current == Equation || dragging) {
    std::unique_ptr<TDisplayCollection> copy = CollectionOf(CloneOf(*Equation));
    TMathObj* equation = Equation;
    if (dragging) {
      // The drag goes on without the equation: only the range forgets it.
      Forget(equation);
      Equation = Current = nullptr;
      std::unique_ptr<TDisplayObj> gone = Document.DeleteObject(equation, 0, uaFurther, TInsertMode::Restored);
    } else {
      // Unlike the drag branch, this also begins caret mode.
      RemoveEquation();
    }
    return copy;
  }
  std::unique_ptr<TDisplayCollection> copy = CopySelection();
  const TLRect before = Equation->GetBounds();
  // Only the equation's record is pushed here, as a further entry, with no selection record of its
  // own.
  if (Document.UndoStack) Document.UndoStack->Push(std::make_unique<TExprUndo>(*Equation, uaFurther));
  // A default box takes the place of the cut node, so the operand is not left empty: cutting 2
  // from x+2 leaves x plus a box.
  if (Equation->ReplaceTarget(Current, CloneOf(*Document.GetDefaults().DefBox))) {
    Current->SetSelected(true);
    Changed = true;
  }
  EquationChanged(before);
  return copy;
}

// ---------------------------------------------------------------------------
// Queries

std::vector<TMathDispObj*> TEquHighlightObj::GetHighlighted(TDisplayState state) {
  if (Mode != THighlightMode::Equation || !Current) return TAlignHighlightObj::GetHighlighted(state);
  std::vector<TMathDispObj*> found;
  Current->CollectInState(found, state);
  return found;
}

std::string TEquHighlightObj::GetStatusText() {
  if (!Current) return TAlignHighlightObj::GetStatusText();
  auto* matrix = dynamic_cast<TMatrixPart*>(Current->GetMatrix());
  if (!matrix || Current->State == TDisplayState::Selected) return Current->Name;
  // The name the highlighted nodes of the elements share; empty when they
  // differ.
  std::string common;
  // An empty name cannot stand for "none seen yet", because it also means the names differ. With
  // sin, cos, cos the text goes from sin to empty and stays empty; testing for empty would start
  // again at the last cos.
  bool first = true;
  matrix->ForEachElement([&](TMathObj& element) {
    TMathObj* node = element.FindInState(TDisplayState::Selected);
    if (!node) return;
    if (first)
      common = node->Name;
    else if (common != node->Name)
      common.clear();
    first = false;
  });
  return common;
}

bool TEquHighlightObj::HasMathHighlight(int ruleFilter, TDisplayState state) {
  if (Mode != THighlightMode::Equation) return TAlignHighlightObj::HasMathHighlight(ruleFilter, state);
  // A filter of 0 accepts any equation highlight; other values require an equation without a rule
  // marker.
  return ruleFilter == 0 || (Current && Equation && !Equation->FindRuleMarker());
}

bool TEquHighlightObj::HasSelection() const {
  if (Mode != THighlightMode::Equation) return TAlignHighlightObj::HasSelection();
  return Current != nullptr;
}

bool TEquHighlightObj::HasEquationSelected() const {
  if (Mode != THighlightMode::Equation) return TAlignHighlightObj::HasEquationSelected();
  return Current && Current == Equation;
}

TStyleObj* TEquHighlightObj::GetStyle() const {
  if (Mode != THighlightMode::Equation) return TAlignHighlightObj::GetStyle();
  return Current ? Current->Style : nullptr;
}

bool TEquHighlightObj::GetCharAttrs(bool& bold, bool& italic, bool& bullet, bool& underline) const {
  if (Mode != THighlightMode::Equation) return TAlignHighlightObj::GetCharAttrs(bold, italic, bullet, underline);
  // A number reports no attributes, and the false result leaves the arguments as the caller set
  // them.
  if (!Current || Current->NameID == NameList->NumID) return false;
  bool strike = false;
  bullet = false;
  return Current->GetFontFlags(bold, italic, strike, underline);
}

std::string TEquHighlightObj::GetSelectedText() const {
  if (!Current) return TAlignHighlightObj::GetSelectedText();
  return Current->Name;
}

bool TEquHighlightObj::CanEditEquation() const {
  return Equation && !Equation->FindRuleMarker();
}

bool TEquHighlightObj::AtPlaceholder() const {
  return Mode == THighlightMode::Equation && IsPlaceholder(Current);
}

bool TEquHighlightObj::CanComplete() const {
  // Mode is not tested here; FollowJump does that itself before it asks.
  return Equation && Current && (Current->ParamSlotCount() == 0 || IsPlaceholder(Current));
}

bool TEquHighlightObj::InRulePart() const {
  // A rule highlighted as a whole does not count as being inside one of its parts.
  return Mode == THighlightMode::Equation && Equation && Equation->FindRuleMarker() && Current != Equation;
}

bool TEquHighlightObj::AtMatrix() const {
  return Mode == THighlightMode::Equation && Equation && Current && Current->GetMatrix();
}

bool TEquHighlightObj::HasPlaceholder() const {
  if (Mode != THighlightMode::Equation || !Equation || !Current) return false;
  if (IsPlaceholder(Current)) return true;
  auto* matrix = dynamic_cast<TMatrixPart*>(Current->GetMatrix());
  // A matrix selected as a whole is judged by its own node above. Otherwise one placeholder among
  // the highlighted nodes of its elements is enough.
  if (!matrix || Current->State == TDisplayState::Selected) return false;
  bool found = false;
  matrix->ForEachElement(
      [&](TMathObj& element) { found = found || IsPlaceholder(element.FindInState(TDisplayState::Selected)); });
  return found;
}

uint8_t TEquHighlightObj::GetReplaceable() const {
  if (!Equation || !Current || !Equation->FindRuleMarker()) return 0;
  auto* matrix = dynamic_cast<TMatrixPart*>(Current->GetMatrix());
  if (!matrix || Current->State == TDisplayState::Selected) return Current->IsVariable;
  // Starts at 1 and one node that is not a variable brings it to 0: flags 1, 1, 0 give 0. Elements
  // without a highlighted node do not count.
  uint8_t replaceable = 1;
  matrix->ForEachElement([&](TMathObj& element) {
    if (TMathObj* node = element.FindInState(TDisplayState::Selected); node && !node->IsVariable) replaceable = 0;
  });
  return replaceable;
}

bool TEquHighlightObj::ToggleReplaceable() {
  if (!Equation || !Current || !Equation->FindRuleMarker()) return false;
  // The test above comes first so that a refused call leaves no undo group behind.
  BeginEdit(uaEditEquation);
  auto* matrix = dynamic_cast<TMatrixPart*>(Current->GetMatrix());
  if (!matrix || Current->State == TDisplayState::Selected) {
    Current->IsVariable = Current->IsVariable ? 0 : 1;
  } else {
    // Each node flips its own flag, so a mixed highlight stays mixed: 1 and 0 become 0 and 1.
    matrix->ForEachElement([](TMathObj& element) {
      if (TMathObj* node = element.FindInState(TDisplayState::Selected)) node->IsVariable = node->IsVariable ? 0 : 1;
    });
  }
  Changed = true;
  // Only a repaint is asked for; the flag does not go through the new layout that EquationChanged
  // would do.
  Equation->Invalidate(DC, TRepaintMargin::Object);
  return true;
}

}  // namespace tavlin
