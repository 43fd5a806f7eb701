// The checks of what always holds for the document's classes
// (persist/invariant.h): each states the rules of its class's header.
#include <algorithm>
#include <unordered_set>

#include "document/doc_collection.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "persist/invariant.h"

namespace tavlin {

// Makes a full pass over the list and works out Bottom afresh, where CheckPlaced looks at a single
// object. Starting from 0 gives the empty collection its required value.
void TDisplayCollection::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  int32_t bottom = 0;
  for (int i = 0; i < GetCount(); ++i) {
    // Asked backwards so that neighbours of equal rank pass: the order is broken only when the
    // later object belongs strictly before the earlier one.
    TAVLIN_INVARIANT(i == 0 || !Before(Get(i), Get(i - 1)), "TDisplayCollection",
                     "the objects are in the order of TPosCollection");
    bottom = std::max(bottom, Object(i)->GetY(TAnchor::BottomLeft));
  }
  TAVLIN_INVARIANT(
      Bottom == bottom, "TDisplayCollection",
      "Bottom is the largest bottom edge (GetY(TAnchor::BottomLeft)) of all objects, 0 when there are none");
}

// Checks one object against its direct neighbours. Bottom is tested as a bound, not for equality,
// because another object may reach lower.
void TDisplayCollection::CheckPlaced(const TDisplayObj& obj) const {
  if constexpr (!InvariantsChecked) return;
  const int index = IndexOf(&obj);
  // An object outside the collection has no place to check and passes.
  if (index < 0) return;
  TAVLIN_INVARIANT(
      (index == 0 || !Before(&obj, Get(index - 1))) && (index + 1 >= GetCount() || !Before(Get(index + 1), &obj)),
      "TDisplayCollection", "the objects are in the order of TPosCollection");
  TAVLIN_INVARIANT(Bottom >= obj.GetY(TAnchor::BottomLeft), "TDisplayCollection",
                   "Bottom is the largest bottom edge (GetY(TAnchor::BottomLeft)) of all objects");
}

void TDocCollection::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  TDisplayCollection::CheckInvariants();
  // The rule runs one way: PreviewMode may be 1 or 2 while no preview exists.
  TAVLIN_INVARIANT(!Preview || PreviewMode == 1 || PreviewMode == 2, "TDocCollection",
                   "the preview exists only while PreviewMode is 1 or 2");
}

void TUndoStack::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  // Records marked uaFurther continue the action before them, so first, further, further, first
  // must give a FirstCount of 2.
  const auto first =
      std::count_if(Records.begin(), Records.end(), [](const auto& r) { return r->Action != uaFurther; });
  TAVLIN_INVARIANT(FirstCount == first, "TUndoStack", "FirstCount counts the first records of the actions");
  // With Limit 100, 130 records pass while FirstCount is 1 and fail when it is 2. A Limit of 0 or
  // less turns the rule off.
  TAVLIN_INVARIANT(Limit <= 0 || GetCount() <= Limit || FirstCount <= 1, "TUndoStack",
                   "the stack keeps about Limit records, more only for the action in progress");
}

void TFileUseObj::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  TAVLIN_INVARIANT(UsesNames.GetCount() == Uses.GetCount(), "TFileUseObj", "UsesNames and Uses are parallel");
  // An empty closure passes too.
  TAVLIN_INVARIANT(Closure.GetCount() == 0 || Closure.Get(0) == this, "TFileUseObj", "Closure starts with this record");
  // The set drops repeats: a closure of A, B, A leaves 2 entries against a count of 3.
  const std::unordered_set<const TObject*> once(Closure.begin(), Closure.end());
  TAVLIN_INVARIANT(once.size() == static_cast<std::size_t>(Closure.GetCount()), "TFileUseObj",
                   "Closure holds every record reached through Uses once");
  TAVLIN_INVARIANT(Defaults && Rules, "TFileUseObj", "Defaults and Rules always exist");
}

void TFileManagerObj::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  // Membership is tested by address alone, so a reference to a destroyed record is noticed without
  // reading through it.
  const std::unordered_set<const TObject*> records(begin(), end());
  for (int i = 0; i < GetCount(); ++i) {
    const TFileUseObj& record = *Record(i);
    // With j below i each pair is compared once, and no record with itself.
    for (int j = 0; j < i; ++j)
      TAVLIN_INVARIANT(!Record(j)->FileName->SameAs(record.FileName->Path()), "TFileManagerObj",
                       "no two records are made for one path");
    // Null entries are allowed in both lists.
    for (const TFileList* list : {&record.GetUses(), &record.GetClosure()})
      for (const TObject* other : *list)
        TAVLIN_INVARIANT(!other || records.contains(other), "TFileManagerObj",
                         "no record refers to a record that is gone");
  }
  TAVLIN_INVARIANT(!Current || records.contains(Current), "TFileManagerObj", "Current is cleared with its record");
}

}  // namespace tavlin
