// Enter, Backspace and Delete outside equations: in text, across the
// boundaries of paragraphs, and in the empty lines between objects.
#include <memory>

#include "document/caret_info.h"
#include "document/doc_collection.h"
#include "editing/block_highlight.h"
#include "editing/selection_undo.h"
#include "persist/key_list.h"
#include "support/message_box.h"
#include "support/units.h"
#include "text/break_obj.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

constexpr uint8_t chReturn = 13;

// The division is done in double to keep fractions of a point: at 20 twips to the point, 30 twips
// are 1.5 points, not 1.
int32_t TwipsToLogical(int32_t twips) {
  return PointsToLogical(static_cast<double>(twips) / TwipsPerPoint);
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

bool TBlockHighlightObj::LineIsFree(const TLRect& line) {
  // Touching edges do not count. For a line from 100 to 120, objects at 80 to 100 and at 120 to
  // 140 leave it free, while one at 90 to 101 occupies it.
  for (TObject* obj : Document) {
    auto* item = static_cast<TDisplayObj*>(obj);
    // Soft page breaks are skipped, so a line that holds nothing else is still free.
    if (dynamic_cast<TSoftPageBrkObj*>(item)) continue;
    const TLRect r = item->GetBounds();
    // Stopping here relies on the document keeping its objects in order of their tops.
    if (r.Top >= line.Bottom) break;
    if (r.Bottom > line.Top) return false;
  }
  return true;
}

// ItemRemoved comes first, while the item still exists, so the selection can let go of it. Callers
// must not use the item afterwards. A negative shift moves what follows up.
void TBlockHighlightObj::RemoveItem(TDisplayObj& item, int32_t shift) {
  ItemRemoved(item);
  // Without an undo stack nothing holds the object: it goes here.
  std::unique_ptr<TDisplayObj> gone = Document.DeleteObject(&item, shift, uaFurther, TInsertMode::Restored);
}

// Needs a current paragraph. Only its spacing is closed up, not its line height, so the caret is
// left on an empty line: 120 twips before and 120 after pull the rest up by 12 points.
void TBlockHighlightObj::RemoveEmptyParagraph() {
  TParagraphObj* paragraph = Paragraph;
  const TParaData& format = paragraph->GetFormat();
  const int32_t space = TwipsToLogical(format.GetSpaceBefore() + format.GetSpaceAfter());
  // Paragraph is cleared before the removal so that it never points at a paragraph that has left
  // the document.
  SetCurrent(nullptr);
  RemoveItem(*paragraph, -space);
  CaretModeAt(Caret.X, Caret.Y);
}

// Needs a current paragraph; both callers check the caret kind first.
void TBlockHighlightObj::EraseInText(bool forward) {
  Push(std::make_unique<TTextUndo>(*Paragraph, uaFurther));
  if (forward)
    Paragraph->DeleteChar();
  else
    Paragraph->Backspace();
  // An emptied paragraph must not reach the Relayout below: RemoveEmptyParagraph takes it out of
  // the document and sets the caret itself.
  if (Paragraph->IsEmpty()) {
    RemoveEmptyParagraph();
    return;
  }
  Document.Relayout(*Paragraph, TLayoutKind::Layout, uaFurther);
  CaretModeIn(Paragraph);
}

// ---------------------------------------------------------------------------
// Enter

bool TBlockHighlightObj::KeyEnter(uint8_t shift) {
  if (shift != 0) return false;
  // Selected equations get Enter as a character, which KeyChar hands to the engines. If it finds
  // no selected mathematics, 13 is below its typing limit and the key is refused.
  if (SelKind == TSelKind::Equations || SelKind == TSelKind::Equation)
    return KeyChar(chReturn, ShortCutOf(vkReturn, 0));
  MarkModified();
  BeginAction(uaEnter);
  Unhighlight();
  TParagraphObj* paragraph = Document.NewLine(Paragraph, Caret);
  CaretModeIn(paragraph);
  return true;
}

// ---------------------------------------------------------------------------
// Backspace

bool TBlockHighlightObj::KeyBackspace(uint8_t shift) {
  // Answered with true although nothing happens, so the key counts as handled and goes no further.
  if (shift == ssAlt || shift == (ssAlt | ssShift)) {
    Beep();
    return true;
  }
  if (shift != 0) return false;
  // The caret's surroundings are read before Unhighlight, and this one answer picks both the kind
  // of the action and the branch below.
  const std::unique_ptr<TCaretInfo> info = Document.CaretInfo(Caret, Paragraph);
  MarkModified();
  const bool inText = info->Kind == TCaretKind::Inside || info->Kind == TCaretKind::End;
  const bool began = BeginAction(inText ? uaBackspace : uaJoin);
  Unhighlight();
  if (inText) {
    EraseInText(false);
  } else if (info->Kind == TCaretKind::Start) {
    // Paragraph is read again after the call, because a join makes the upper paragraph the current
    // one.
    if (!BackspaceAtStart()) DiscardAction(began);
    CaretModeIn(Paragraph);
  } else if (!BackspaceInEmptySpace(*info)) {
    DiscardAction(began);
  }
  return true;
}

// Tries one thing after another and stops at the first that works: the bullet, a join with the
// paragraph above, a break above, an empty line above. One key press thus removes one thing; false
// means there was nothing to remove.
bool TBlockHighlightObj::BackspaceAtStart() {
  // A bullet goes first.
  if (Paragraph->GetFormat().GetBullet() != 0) {
    Push(std::make_unique<TTextUndo>(*Paragraph, uaFurther));
    Paragraph->Backspace();
    Document.Relayout(*Paragraph, TLayoutKind::Layout, uaFurther);
    return true;
  }
  TParagraphObj* lower = Paragraph;
  TParagraphObj* joined = lower;
  // MergeWithPrevious reports through its argument: after a join it points to the upper paragraph,
  // otherwise it is unchanged. From then on lower serves only to be compared and forgotten.
  Document.MergeWithPrevious(joined);
  if (joined != lower) {
    // The lower paragraph is gone; the caret stays at the join, in the
    // upper one.
    Forget(lower);
    SetCurrent(joined);
    return true;
  }
  const std::unique_ptr<TCaretInfo> info = Document.CaretInfo(Caret, Paragraph);
  const TLRect& above = info->AboveRect;
  // A line above that does not start higher means that there is none.
  if (above.Top >= info->LineRect.Top) return false;
  // The break has to end at or above the caret's line. What follows moves up by its height: a
  // break from 200 to 220 gives a shift of -20.
  if (TBreakObj* gone = info->BreakAbove; gone && gone->GetY(TAnchor::BottomLeft) <= info->LineRect.Top) {
    RemoveItem(*gone, -(gone->GetY(TAnchor::BottomLeft) - gone->GetY(TAnchor::TopLeft)));
    return true;
  }
  if (!LineIsFree(above)) return false;
  // The caret's line and what follows move onto the empty line: with tops at 100 and 120 the shift
  // is -20.
  Document.ShiftFrom(info->LineRect.Top, above.Top - info->LineRect.Top, uaFurther);
  return true;
}

bool TBlockHighlightObj::BackspaceInEmptySpace(const TCaretInfo& info) {
  TBreakObj* onLine = nullptr;
  for (TObject* obj : Document)
    if (auto* brk = dynamic_cast<TBreakObj*>(obj); brk && !dynamic_cast<TSoftPageBrkObj*>(brk)) {
      const TLRect r = brk->GetBounds();
      // An overlap is enough to be on the line. The loop does not stop at a hit, so of several
      // breaks the last one is taken.
      if (r.Top < info.LineRect.Bottom && r.Bottom > info.LineRect.Top) onLine = brk;
    }
  if (onLine) {
    RemoveItem(*onLine, -(onLine->GetY(TAnchor::BottomLeft) - onLine->GetY(TAnchor::TopLeft)));
    CaretModeAt(Caret.X, Caret.Y);
    return true;
  }
  // The caret's empty line closes, and the caret goes up to the end of
  // the line above.
  if (!LineIsFree(info.LineRect)) return false;
  // For a line from 100 to 120, what starts at 120 moves up by 20. The caret is placed only after
  // this, against the new positions.
  Document.ShiftFrom(info.LineRect.Bottom, info.LineRect.Top - info.LineRect.Bottom, uaFurther);
  CaretModeIn(Document.CaretTo(Caret.X, info.LineRect.Top, TCaretTarget::LineAbove, Caret));
  return true;
}

// ---------------------------------------------------------------------------
// Delete

bool TBlockHighlightObj::KeyDelete(uint8_t shift) {
  if (shift != 0) return false;
  if (Mode == THighlightMode::Block) {
    BeginAction(uaDeleteBlock);
    DeleteSelection();
    MarkModified();
    return true;
  }
  const std::unique_ptr<TCaretInfo> info = Document.CaretInfo(Caret, Paragraph);
  // Unlike Backspace, Delete at the start of a paragraph is no boundary: there is a character
  // after the caret to erase.
  const bool boundary = info->Kind == TCaretKind::End || info->Kind == TCaretKind::NoParagraph;
  BeginAction(boundary ? uaJoin : uaDeleteChar);
  MarkModified();
  if (!boundary) {
    EraseInText(true);
  } else if (info->Kind == TCaretKind::End) {
    DeleteAtEnd(*info);
  } else {
    DeleteInEmptySpace(*info);
  }
  return true;
}

void TBlockHighlightObj::DeleteAtEnd(const TCaretInfo& info) {
  TParagraphObj* paragraph = Paragraph;
  // The offset is saved because a join can move the paragraph's caret; put back at the end, it
  // leaves the caret where the two texts meet.
  const int32_t offset = paragraph->GetCaret();
  auto* below = static_cast<TParagraphObj*>(Document.NextOfClass(typeid(TParagraphObj), paragraph));
  TParagraphObj* joined = below;
  if (below) Document.MergeWithPrevious(joined);
  // Only a join into this very paragraph counts. Without one, a break below is removed, or else an
  // empty line below is closed.
  if (!below || joined != paragraph) {
    const TLRect& next = info.BelowRect;
    if (TBreakObj* gone = info.BreakBelow) {
      RemoveItem(*gone, -(gone->GetY(TAnchor::BottomLeft) - gone->GetY(TAnchor::TopLeft)));
    } else if (next.Top > info.LineRect.Top && LineIsFree(next)) {
      Document.ShiftFrom(next.Top, next.Top - next.Bottom, uaFurther);
    }
  }
  paragraph->SetCaret(offset);
  CaretModeIn(paragraph);
}

void TBlockHighlightObj::DeleteInEmptySpace(const TCaretInfo& info) {
  if (LineIsFree(info.LineRect)) {
    Document.ShiftFrom(info.LineRect.Top, info.LineRect.Top - info.LineRect.Bottom, uaFurther);
  } else {
    // The object at the caret goes: the anchor, else the first one on the
    // caret's line from the caret on.
    TDisplayObj* gone = AnchorObj;
    // Runs only without an anchor. The check for i >= 0 covers an index that names no object.
    for (int i = Document.IndexAt(Caret.X, Caret.Y); !gone && i >= 0 && i < Document.GetCount(); ++i) {
      auto* item = Document.At<TDisplayObj>(i);
      if (item->GetBounds().Top >= info.LineRect.Bottom) break;
      if (!dynamic_cast<TSoftPageBrkObj*>(item)) gone = item;
    }
    if (gone) {
      const bool isBreak = dynamic_cast<TBreakObj*>(gone) != nullptr;
      // A break takes its height with it; any other object leaves its space empty, so nothing else
      // moves.
      RemoveItem(*gone, isBreak ? -(gone->GetY(TAnchor::BottomLeft) - gone->GetY(TAnchor::TopLeft)) : 0);
    }
  }
  CaretModeAt(Caret.X, Caret.Y);
}

}  // namespace tavlin
