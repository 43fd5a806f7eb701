// Copying and deleting the selected range.
#include <algorithm>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/undo_stack.h"
#include "editing/base_highlight.h"
#include "math/math_obj.h"
#include "styles/style_list.h"
#include "text/break_obj.h"
#include "text/caret.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

// A partly selected item is tested first, so that only its selected part is copied and not the
// whole. Null means nothing to copy: the item is not selected, or it is a soft page break.
// CopySelection skips such items.
std::unique_ptr<TDisplayObj> TBaseHighlightObj::CopyOf(TDisplayObj& item) {
  if (item.HasSelectedPart()) return item.CopySelection(TDisplayState::Selected);
  if (!item.IsSelected() || dynamic_cast<TSoftPageBrkObj*>(&item)) return nullptr;
  std::unique_ptr<TDisplayObj> copy = item.CloneMe();
  // The clone was made from a selected item, so its highlight is taken off before it goes into the
  // collection.
  if (copy) copy->Deselect();
  return copy;
}

std::unique_ptr<TDisplayCollection> TBaseHighlightObj::CopySelection() {
  std::unique_ptr<TDefaults> defaults = Document.GetDefaults().Copy();
  // An empty range has First() above Last() and no section to ask, so the copied defaults keep the
  // page setup they came with.
  if (First() <= Last()) defaults->PageSetup->AssignControls(Document.SectionAt(First()));
  auto collection = std::make_unique<TDisplayCollection>(defaults.get());
  // The collection was built on the raw pointer, so ownership moves in only afterwards; moving the
  // unique_ptr leaves the object where it is.
  collection->OwnDefaults = std::move(defaults);
  TStyleList& styles = collection->GetStyles();

  // A partial copy may be shorter or taller than its item: what follows
  // moves by the difference, as it would in the document.
  int32_t shift = 0;
  for (TDisplayObj* item : RangeItems()) {
    std::unique_ptr<TDisplayObj> copy = CopyOf(*item);
    if (!copy) continue;
    if (auto* character = dynamic_cast<TCharDispObj*>(copy.get())) character->RebindStyle(styles);
    if (item->HasSelectedPart()) {
      copy->SetPos(copy->GetX(copy->Anchor), copy->GetY(copy->Anchor) + shift, copy->Anchor);
      copy->Layout(DC);
      // The difference counts only for the items after this one, and Height is right only after
      // Layout. An item 40 high whose copy is 25 high gives -15, so a following item at Y 200 goes
      // to 185.
      shift += copy->Height - item->Height;
    } else {
      copy->SetPos(copy->GetX(copy->Anchor), copy->GetY(copy->Anchor) + shift, copy->Anchor);
    }
    collection->Add(std::move(copy));
  }
  collection->RecomputeBottom();
  return collection;
}

// Takes ownership either way: without an undo stack the record is freed on return.
void TBaseHighlightObj::Record(std::unique_ptr<TUndo> record) {
  if (Document.UndoStack) Document.UndoStack->Push(std::move(record));
}

// The undo record is made before the change, while the item still has its old content. An equation
// gets a clone of the default box in place of its selected part, a paragraph simply loses the
// text. Other types are left alone, without a relayout.
void TBaseHighlightObj::DeletePart(TDisplayObj& item) {
  if (auto* equation = dynamic_cast<TMathObj*>(&item)) {
    Record(std::make_unique<TExprUndo>(*equation, uaFurther));
    equation->Invalidate(DC, 5);
    equation->ReplaceSelection(CloneOf(*Document.GetDefaults().DefBox));
  } else if (auto* paragraph = dynamic_cast<TParagraphObj*>(&item)) {
    Record(std::make_unique<TTextUndo>(*paragraph, uaFurther));
    paragraph->Invalidate(DC, 4);
    paragraph->ReplaceSelection(nullptr);
  } else {
    return;
  }
  Document.Relayout(item, TLayoutKind::Layout, uaFurther);
}

// With join, the remains of partly selected paragraphs are merged and emptied rows close up;
// without it the gap stays, as MoveTo needs. From the middle of paragraph A over B to the middle
// of C, A loses its tail and becomes joinTo, B is removed, and C loses its head, is joined to A
// and removed.
void TBaseHighlightObj::DeleteItems(bool join) {
  const TLRect region = GetBounds();
  // Soft breaks go before anything changes, so the range is taken by its
  // objects, not by indices that the removal would move.
  std::vector<TDisplayObj*> items = RangeItems();
  std::erase_if(items, [](TDisplayObj* item) { return dynamic_cast<TSoftPageBrkObj*>(item) != nullptr; });
  Document.RemoveSoftBreaksBelow(region.Top);

  TParagraphObj* joinTo = nullptr;
  bool removed = false;
  for (TDisplayObj* item : items) {
    if (item->HasSelectedPart()) {
      DeletePart(*item);
      auto* paragraph = dynamic_cast<TParagraphObj*>(item);
      if (!paragraph) continue;
      if (join && joinTo) {
        Record(std::make_unique<TTextUndo>(*joinTo, uaFurther));
        if (joinTo->Join(*paragraph)) {
          // The selection must drop its pointers first, because the result of DeleteObject is
          // discarded and the paragraph may be destroyed with it.
          Forget(paragraph);
          (void)Document.DeleteObject(paragraph, 0, uaFurther, TInsertMode::Restored);
          Document.Relayout(*joinTo, TLayoutKind::Layout, uaFurther);
          removed = true;
          continue;
        }
      }
      // Reached for the first cut paragraph and also when Join refuses: the later paragraph is
      // then the one that the next is joined to.
      joinTo = paragraph;
    } else if (item->IsSelected()) {
      Forget(item);
      // Without an undo stack nothing holds the object: it goes here.
      std::unique_ptr<TDisplayObj> gone = Document.DeleteObject(item, 0, uaFurther, TInsertMode::Restored);
      removed = true;
    }
  }

  // The rows the selection covered close up when nothing is left in them.
  if (join && removed && region.Bottom > region.Top) {
    // Touching edges do not count as overlap. With a region from 100 to 160, an object ending at
    // 100 or starting at 160 leaves it empty, and what lies from 160 on moves by -60.
    const bool empty = std::none_of(Document.begin(), Document.end(), [&](TObject* obj) {
      const TLRect r = static_cast<TDisplayObj*>(obj)->GetBounds();
      return r.Top < region.Bottom && r.Bottom > region.Top;
    });
    if (empty) Document.ShiftFrom(region.Bottom, region.Top - region.Bottom, uaFurther);
  }
  SelCount = 0;
  FirstIndex = AnchorIndex = static_cast<int16_t>(std::min<int>(First(), Document.GetCount()));
  // Last one below first is the empty range: with 7 objects left and First() at 9, the indices
  // become 7 and 6.
  LastIndex = static_cast<int16_t>(FirstIndex - 1);
  LayoutValid = 0;
}

// The anchor is copied by value before the deletion, which changes the selection. If a current
// paragraph remains, the caret goes into it; otherwise it goes to the earlier of anchor and caret
// in reading order.
void TBaseHighlightObj::DeleteSelection() {
  const TPointObj anchor = AnchorPoint ? *AnchorPoint : TPointObj(Caret.X, Caret.Y);
  DeleteItems(true);
  if (Paragraph) {
    SetSelection(THighlightMode::Caret, Paragraph);
    return;
  }
  // Heights are compared on the grid, so two points on one line are ordered by X even if their Y
  // differs a little. Anchor (300, 100) and caret (50, 140) on different lines give the anchor.
  const bool sameLine = Document.GridY(anchor.X, anchor.Y) == Document.GridY(Caret.X, Caret.Y);
  const bool before = sameLine ? anchor.X < Caret.X : anchor.Y < Caret.Y;
  if (before)
    CaretModeAt(anchor.X, anchor.Y);
  else
    CaretModeAt(Caret.X, Caret.Y);
}

std::unique_ptr<TDisplayCollection> TBaseHighlightObj::Cut() {
  // Must come before the deletion, which empties the range that the copy is read from.
  std::unique_ptr<TDisplayCollection> copy = CopySelection();
  DeleteSelection();
  return copy;
}

}  // namespace tavlin
