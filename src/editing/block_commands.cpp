// The block commands of the selection: format commands, the paragraph
// format, jumps, rules and engine runs on the highlighted equations.
#include <vector>

#include "display/format_cmd.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/block_highlight.h"
#include "editing/edit_view.h"
#include "editing/eng_call_info.h"
#include "editing/selection_undo.h"
#include "engines/math_eng_list.h"
#include "math/math_obj.h"
#include "math/part_kinds.h"
#include "persist/file_name.h"
#include "support/message_loop.h"
#include "text/attr_list.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Moving an equation changes only its place; every other command its
// content.
bool MovesOnly(const TFormatCmdObj& command) {
  return command.Command == TFormatCommand::MoveRight || command.Command == TFormatCommand::MoveLeft;
}

// The result keeps the order of items, and MakeRule relies on that: it takes the front equation as
// the model for the others. The pointers are borrowed, so the list is good only while those
// equations stay alive.
std::vector<TMathObj*> HighlightedEquations(const std::vector<TDisplayObj*>& items) {
  std::vector<TMathObj*> found;
  for (TDisplayObj* item : items)
    if (auto* equation = dynamic_cast<TMathObj*>(item); equation && equation->HasState(TDisplayState::Selected))
      found.push_back(equation);
  return found;
}

}  // namespace

// ---------------------------------------------------------------------------
// Format commands

void TBlockHighlightObj::ApplyFormat(const TFormatCmdObj& command) {
  // The action opens before anything is touched. began is kept for the end: if no object takes the
  // command, DiscardAction may drop the group only when this call started it.
  const bool began = BeginAction(uaCommand);
  // This runs before RangeItems() is read, so the loop below walks the range as it stands after
  // the removal.
  Document.RemoveSoftBreaksBelow(GetBounds().Top);
  // command is const here, so Guard must stay a member that can be written through a const
  // reference. It carries the selection kind into the ApplyFormat calls below.
  command.Guard = static_cast<uint8_t>(SelKind);
  bool applied = false;
  if (Mode == THighlightMode::Caret) {
    // A caret between objects has no paragraph; applied then stays false and the action is dropped
    // below.
    if (Paragraph) {
      Push(std::make_unique<TTextUndo>(*Paragraph, uaFurther));
      Paragraph->ApplyFormat(command);
      Document.Relayout(*Paragraph, TLayoutKind::Layout, uaFurther);
      applied = true;
    }
  } else {
    for (TDisplayObj* item : RangeItems()) {
      // The caret's paragraph takes the command even when it is not highlighted itself.
      if (!IsHighlighted(*item) && item != Paragraph) continue;
      if (auto* paragraph = dynamic_cast<TParagraphObj*>(item)) {
        Push(std::make_unique<TTextUndo>(*paragraph, uaFurther));
      } else if (auto* equation = dynamic_cast<TMathObj*>(item)) {
        // The record is pushed before ApplyFormat, while the equation still holds its old state. A
        // move needs only the place back, any other command the whole expression.
        if (MovesOnly(command))
          Push(std::make_unique<TMoveUndo>(*equation, uaFurther));
        else
          Push(std::make_unique<TExprUndo>(*equation, uaFurther));
      } else {
        // An object that is neither paragraph nor equation gets no record and does not count as
        // applied.
        continue;
      }
      // Invalidated while the item still has its old bounds, so that the area it may leave is
      // repainted too.
      item->Invalidate(DC, 4);
      item->ApplyFormat(command);
      Document.Relayout(*item, TLayoutKind::Layout, uaFurther);
      applied = true;
    }
  }
  if (!applied) {
    DiscardAction(began);
    return;
  }
  LayoutValid = 0;
  Refresh();
}

// ---------------------------------------------------------------------------
// Paragraph format

namespace {

// The braces fill the fields by position. Six of the values have the same type, so a change in the
// field order of TParaFormatValues would swap them here without a compile error.
TParaFormatValues ValuesOf(const TParaData& format) {
  return {format.GetLeftIndent(), format.GetRightIndent(), format.GetFirstIndent(), format.GetSpaceBefore(),
          format.GetSpaceAfter(), format.GetLineSpacing(), format.GetAlignment()};
}

// A field that differs becomes blank.
void Blank(std::optional<int16_t>& field, int16_t value) {
  // A blank field stays blank, because the test needs a value first. Left indents of 720, 360 and
  // 720 give 720, then blank, and the third paragraph does not bring the value back.
  if (field && *field != value) field.reset();
}

void Merge(TParaFormatValues& values, const TParaData& format) {
  Blank(values.LeftIndent, format.GetLeftIndent());
  Blank(values.RightIndent, format.GetRightIndent());
  Blank(values.FirstIndent, format.GetFirstIndent());
  Blank(values.SpaceBefore, format.GetSpaceBefore());
  Blank(values.SpaceAfter, format.GetSpaceAfter());
  Blank(values.LineSpacing, format.GetLineSpacing());
  if (values.Alignment && *values.Alignment != format.GetAlignment()) values.Alignment.reset();
}

// The counterpart of Merge: a blank field leaves the paragraph's own value alone. If two
// paragraphs have indents of 720 and 360 and only the alignment is filled in, each keeps its
// indent.
void Take(TParaData& format, const TParaFormatValues& values) {
  if (values.LeftIndent) format.SetLeftIndent(*values.LeftIndent);
  if (values.RightIndent) format.SetRightIndent(*values.RightIndent);
  if (values.FirstIndent) format.SetFirstIndent(*values.FirstIndent);
  if (values.SpaceBefore) format.SetSpaceBefore(*values.SpaceBefore);
  if (values.SpaceAfter) format.SetSpaceAfter(*values.SpaceAfter);
  if (values.LineSpacing) format.SetLineSpacing(*values.LineSpacing);
  if (values.Alignment) format.SetAlignment(*values.Alignment);
}

}  // namespace

void TBlockHighlightObj::ParagraphFormat() {
  // In the equation modes the list stays empty and the command ends without opening the editor.
  std::vector<TParagraphObj*> targets;
  if (Mode == THighlightMode::Caret && Paragraph)
    targets.push_back(Paragraph);
  else if (Mode == THighlightMode::Block)
    targets = SelectedParagraphs();
  if (targets.empty() || !View) return;
  // The first paragraph supplies the starting values; merging it with itself in the loop changes
  // nothing.
  TParaFormatValues values = ValuesOf(targets.front()->GetFormat());
  for (const TParagraphObj* paragraph : targets) Merge(values, paragraph->GetFormat());
  // The editor works on values in place, and Take reads them afterwards. A refusal returns before
  // BeginAction, so it leaves no empty step on the undo stack.
  if (!View->EditParagraphFormat(values)) return;
  BeginAction(uaParaFormat);
  for (TParagraphObj* paragraph : targets) {
    // The record has to be made before EditFormat() hands out the format for writing, or it would
    // hold the new values.
    Push(std::make_unique<TTextUndo>(*paragraph, uaFurther));
    Take(paragraph->EditFormat(), values);
    Document.Relayout(*paragraph, TLayoutKind::Layout, uaFurther);
  }
  LayoutValid = 0;
  Refresh();
}

// ---------------------------------------------------------------------------
// Jumps

void TBlockHighlightObj::SetJump(bool on) {
  std::vector<TParagraphObj*> targets;
  if (Mode == THighlightMode::Block)
    targets = SelectedParagraphs();
  else if (Mode == THighlightMode::Caret && Paragraph)
    targets.push_back(Paragraph);
  if (targets.empty()) return;
  // The target is a copy of the document's own file name, or an empty name without one. EditJump
  // can therefore change it without renaming the document.
  std::unique_ptr<TFileNameObj> target =
      FileUse && FileUse->FileName ? FileUse->FileName->Copy() : std::make_unique<TFileNameObj>();
  const bool began = BeginAction(uaJump);
  bool changed = false;
  // The first paragraph asks for the target; the others take the one
  // chosen without asking.
  bool chosen = false;
  for (TParagraphObj* paragraph : targets) {
    // Built before EditJump so that it holds the old text, but pushed only after a change. When
    // the edit is cancelled, the record is destroyed with this pass of the loop.
    auto record = std::make_unique<TTextUndo>(*paragraph, uaFurther);
    // The mode is 0 to clear, 1 to set and ask, 2 to set without asking. Setting a jump on three
    // paragraphs passes 1, 2, 2, and the target chosen in the first call is reused through the
    // shared name.
    const TJumpEdit done = paragraph->EditJump(*target, on && chosen ? 2 : (on ? 1 : 0));
    if (done == TJumpEdit::Cancelled) {
      // A cancel at the question ends the whole command; once a target is chosen, a cancelled
      // paragraph is only skipped.
      if (!chosen) break;
      continue;
    }
    chosen = on;
    changed = true;
    Push(std::move(record));
    paragraph->Invalidate(DC, 4);
  }
  if (!changed) {
    DiscardAction(began);
    return;
  }
  MarkModified();
  Refresh();
}

// The point is not used: the jump is looked up at the caret, so the caret must already stand where
// the jump is to be followed.
void TBlockHighlightObj::FollowJump(TLPoint) {
  if (!Paragraph || !View) return;
  const TAttrJumpObj* jump = Paragraph->JumpAtCaret();
  const int32_t offset = Paragraph->GetCaret();
  // Both ends count as inside. With Start 5 and End() 9 the offsets 5 to 9 open the jump, 4 and 10
  // do not.
  if (!jump || !jump->Target || offset < jump->Start || offset > jump->End()) return;
  View->OpenJump(*jump->Target);
}

// ---------------------------------------------------------------------------
// Rules

void TBlockHighlightObj::MakeRule() {
  const std::vector<TMathObj*> equations = HighlightedEquations(RangeItems());
  if (equations.empty() || !View) return;
  BeginAction(uaCommand);
  TMathObj& first = *equations.front();
  first.Invalidate(DC, 4);
  // Recorded before the dialog opens, because the dialog is given the equation itself and can
  // change it directly.
  Push(std::make_unique<TExprUndo>(first, uaFurther));
  const int answer = View->EditSetMembership(
      first, &Document.StyleAt(first.GetX(TAnchor::TopLeft), first.GetY(TAnchor::TopLeft)), FileUse);
  Document.Relayout(first, TLayoutKind::Layout, uaFurther);
  first.Invalidate(DC, 4);
  // Only these two answers reach the other equations; after any other the command has dealt with
  // the first one alone.
  if (answer != smApplyToAll && answer != smRemoveFromAll) return;
  // The marker is looked up after the dialog, so it is the one the user has just settled. It stays
  // with the first equation, and the others get copies. Without a marker label is null and their
  // rules are left as they are.
  auto* label = dynamic_cast<TRuleMarkerPart*>(first.FindRuleMarker());
  for (std::size_t i = 1; i < equations.size(); ++i) {
    TMathObj& equation = *equations[i];
    equation.Invalidate(DC, 4);
    Push(std::make_unique<TExprUndo>(equation, uaFurther));
    if (answer == smRemoveFromAll) {
      equation.DetachRule();
    } else if (label) {
      // The old rule comes off before the copy goes on, so the equation's former rule is replaced,
      // not added to.
      equation.DetachRule();
      equation.AttachRule(label->CopyFor(equation), true);
    }
    Document.Relayout(equation, TLayoutKind::Layout, uaFurther);
    equation.Invalidate(DC, 4);
  }
  MarkModified();
}

// ---------------------------------------------------------------------------
// Engine runs on the block

bool TBlockHighlightObj::RunEngines(TEngCallInfo& call) {
  TMathEngList& engines = call.EngineList;
  // Cleared at the start, or a cancel left over from an earlier run would stop this one before its
  // first equation.
  engines.Abort = 0;
  // The run holds the equations of the range: while it lasts the engines
  // count as running, so that a window closed meanwhile is destroyed only
  // after it (the input queue defers its close while engines run).
  TDepthScope<int> running(engines.RunDepth);
  const bool began = BeginAction(uaCommand);
  bool changed = false;
  try {
    // The list is collected once, before the first call. Messages handled inside the loop can
    // change the highlighting without changing which equations this run visits.
    for (TMathObj* equation : HighlightedEquations(RangeItems())) {
      // The cancel is looked at between equations: those already changed stay changed and stay in
      // the undo step, and the rest are not started.
      if (engines.Abort) break;
      equation->Invalidate(DC, 4);
      // The old state must be captured before RunCall, but the record reaches the stack only if
      // the call changed something; otherwise it is destroyed at the end of the pass.
      auto undo = std::make_unique<TExprUndo>(*equation, uaFurther);
      call.SetTarget(*equation, equation->FindInState(TDisplayState::Selected));
      if (call.RunCall(*this)) {
        Push(std::move(undo));
        call.Finish();
        Document.Relayout(*equation, TLayoutKind::Layout, uaFurther);
        changed = true;
      }
      equation->Invalidate(DC, 4);
      // Repaints and the pick from an open choice list come in here, and
      // Escape pressed since the last look asks to cancel the rest.
      if (ProcessMessages(TYieldMode::Throttled)) engines.AskCancel();
    }
  } catch (...) {
    // An engine's error reaches the window; the equations changed before
    // it stay one undoable step.
    if (!changed) DiscardAction(began);
    throw;
  }
  // The false travels back through RunBoundEngines to KeyChar and EngineKey, so a key whose
  // engines changed nothing counts as not handled.
  if (!changed) {
    DiscardAction(began);
    return false;
  }
  MarkModified();
  LayoutValid = 0;
  return true;
}

}  // namespace tavlin
