// Repairs after loading and large edits, and the placing of pasted content.
#include <algorithm>
#include <typeinfo>

#include "document/display_collection.h"
#include "persist/errors.h"
#include "text/paragraph.h"

namespace tavlin {

void TDisplayCollection::Validate() {
  std::vector<TObject*> order(begin(), end());
  bool misplaced = false;
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (!Before(order[i], order[i - 1])) continue;
    Diagnostic("TDisplayCollection.Validate - Bad object order");
    misplaced = true;
  }
  if (misplaced) {
    std::stable_sort(order.begin(), order.end(), [this](TObject* a, TObject* b) { return Before(a, b); });
    Reorder(order);
  }

  // A removal leaves the scan at the same index.
  for (int i = 0; i < GetCount();) {
    TDisplayObj* obj = Object(i);
    if (typeid(*obj) == typeid(TDisplayObj)) {
      Diagnostic("TDisplayCollection.Validate - TDisplayObj found");
      (void)DeleteObject(obj, 0, uaNone, TInsertMode::Plain);
      continue;
    }
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(obj); paragraph && paragraph->IsEmpty()) {
      Diagnostic("TDisplayCollection.Validate - No text");
      (void)DeleteObject(obj, 0, uaNone, TInsertMode::Restored);
      continue;
    }
    const int32_t left = obj->GetX(TAnchor::TopLeft), top = obj->GetY(TAnchor::TopLeft);
    if (left < 0 || top < 0) {
      if (left < 0) Diagnostic("TDisplayCollection.Validate - Object.X<0");
      if (top < 0) Diagnostic("TDisplayCollection.Validate - Object.Y<0");
      std::unique_ptr<TDisplayObj> out = DeleteObject(obj, 0, uaNone, TInsertMode::Restored);
      out->SetPos(std::max(left, 0), std::max(top, 0), TAnchor::TopLeft);
      InsertNew(std::move(out), 0, uaNone, TInsertMode::Restored);
      continue;
    }
    ++i;
  }
}

void TDisplayCollection::PlaceBetween(TDC& dc, TParagraphObj* head, std::unique_ptr<TParagraphObj> tail,
                                      const TDisplayCollection& source) {
  int next = 0;
  int32_t offset = 0;
  if (head && source.GetCount() > 0) {
    const TDisplayObj& first = *source.Object(0);
    // The pasted objects keep their distances below the reference y, which
    // comes to stand at the bottom of head: the top of the first object,
    // or the bottom of the first paragraph once head took in its text.
    int32_t reference = first.GetY(TAnchor::TopLeft);
    if (auto* paragraph = dynamic_cast<const TParagraphObj*>(&first)) {
      if (head->Join(*paragraph)) {
        head->Layout(dc);
        reference = paragraph->GetY(TAnchor::BottomLeft);
        next = 1;
      }
    } else if (head->IsEmpty()) {
      throw Exception("First.NoText in TDisplayCollection.PlaceBetween");
    }
    offset = head->GetY(TAnchor::BottomLeft) - reference;
  }

  TDisplayObj* last = nullptr;
  TParagraphObj* lastParagraph = nullptr;
  for (int i = next; i < source.GetCount(); ++i) {
    std::unique_ptr<TDisplayObj> clone = source.Object(i)->CloneMe();
    if (!clone) continue;  // soft breaks are not copied
    MoveDown(*clone, offset);
    offset += clone->Layout(dc);
    last = InsertNew(std::move(clone), 0, uaNone, TInsertMode::New);
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(last)) lastParagraph = paragraph;
    Placed(*last, true);
  }

  if (tail) {
    // The caret stands at the join. When head took in the only pasted
    // object, head ends the pasted text and takes the tail itself.
    if (last && last == lastParagraph && lastParagraph->Join(*tail)) return;
    if (!last && next == 1 && head->Join(*tail)) {
      head->Layout(dc);
      return;
    }
    // No paragraph ends the pasted content: the text after the caret goes
    // on the line below it.
    const int32_t bottom = std::max(Bottom, head ? head->GetY(TAnchor::BottomLeft) : 0);
    tail->SetPos(tail->GetX(TAnchor::TopLeft), LineBelow(tail->GetX(TAnchor::TopLeft), bottom), TAnchor::TopLeft);
    tail->SetCaret(0);
    TDisplayObj* placed = InsertNew(std::move(tail), 0, uaNone, TInsertMode::New);
    Placed(*placed, false);
    return;
  }
  if (TParagraphObj* end = lastParagraph ? lastParagraph : head) end->SetCaret(end->TextLength());
}

}  // namespace tavlin
