/*
 * Keeps the objects of a document in position order and carries out their insertion, deletion and
 * undo. Breaks and page setups are also listed in an index that is built on demand and patched by
 * Add and Delete; the section an object belongs to is found through it. An object belongs to the
 * collection while it is inserted, and afterwards to the caller or to the undo record that holds
 * it. Each change also keeps Bottom, the lowest edge of the objects, up to date.
 */
#include "document/display_collection.h"

#include <algorithm>
#include <typeinfo>

#include "document/defaults.h"
#include "document/format_ctrl_undo.h"
#include "document/undo_stack.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "text/old_controls.h"
#include "text/page_setup.h"

namespace tavlin {

TDisplayCollection::TDisplayCollection(TDefaults* defaults) : Defaults(defaults) {}

// The stacks go first: their records refer to the objects, which the
// collection frees afterwards.
TDisplayCollection::~TDisplayCollection() {
  RedoStack.reset();
  UndoStack.reset();
}

// ---------------------------------------------------------------------------
// The record

void TDisplayCollection::Load(TObjectStream& stream) {
  const bool old = stream.Version < FirstDefaultsSheetVersion;
  // From version 1050 on, the sheet must be in the context before the objects are read;
  // TDefaults::Load leaves it there.
  if (!old && !stream.Context.StyleSheet) throw Exception("TDisplayCollection: Undefined LoadStyles");
  TPosCollection::Load(stream);
  IndexValid = false;
  if (old) {
    auto defaults = std::make_unique<TDefaults>();
    // Old files keep the page setup as a record after the objects. If it is null, the page setup
    // made with the new defaults stays.
    std::unique_ptr<TDisplayObj> stored = stream.Get<TDisplayObj>();
    std::unique_ptr<TPageSetupObj> pageSetup;
    if (auto* setup = dynamic_cast<TPageSetupObj*>(stored.get())) {
      (void)stored.release();
      // The pointer from the cast takes over what stored has just given up, so the object has one
      // owner throughout.
      pageSetup.reset(setup);
    } else if (auto* format = dynamic_cast<TFormatCtrlObj*>(stored.get())) {
      pageSetup = format->Convert(&defaults->DefaultStyle());
    } else if (stored) {
      throw ObjStrError("TDisplayCollection.Load - The document's page setup is a " +
                        StreamList().NameOf(typeid(*stored)));
    }
    if (pageSetup) {
      pageSetup->Parent = nullptr;
      // Rebinding goes before completing: the controls added next are made with the default style,
      // which is in this sheet already.
      RebindPageSetup(*pageSetup, *defaults->Styles);
      CompleteDefaultControls(*pageSetup, &defaults->DefaultStyle());
      defaults->PageSetup = std::move(pageSetup);
    }
    OwnDefaults = std::move(defaults);
    // Defaults must be set before AdoptPageSetups, which reaches it through GetDefaults when no
    // OnGetDefaults handler is installed.
    Defaults = OwnDefaults.get();
    AdoptPageSetups();
  }
  RecomputeBottom();
  CheckInvariants();
}

// ---------------------------------------------------------------------------
// Items and the index of page setups and breaks

// The index follows each Add and Delete: a break goes where the collection
// put it, before the breaks at its very position.
int TDisplayCollection::Add(TObject* item) {
  // Tested before the base class changes the count, since afterwards the counts would differ even
  // for a current index.
  const bool current = IndexValid && IndexedCount == GetCount();
  const int index = TPosCollection::Add(item);
  if (!current) return index;
  if (auto* brk = dynamic_cast<TBreakObj*>(item)) {
    auto place = [&](auto& list, auto* entry) {
      auto at = std::partition_point(list.begin(), list.end(), [&](const TObject* b) { return Before(b, entry); });
      list.insert(at, entry);
    };
    place(BreakIndex, brk);
    // A page setup is a break too and stands in both lists.
    if (auto* setup = dynamic_cast<TPageSetupObj*>(brk)) place(PageSetupIndex, setup);
  }
  IndexedCount = GetCount();
  return index;
}

// Bottom follows each Delete too, also of the collection's own FreeItem and
// AtFree.
TObject* TDisplayCollection::Delete(int index) {
  const bool current = IndexValid && IndexedCount == GetCount();
  TObject* item = TPosCollection::Delete(index);
  // Only an object that reaches Bottom can have defined it. With Bottom at 500, removing one that
  // ends at 480 changes nothing, while one that ends at 500 needs a new scan.
  if (static_cast<TDisplayObj*>(item)->GetY(TAnchor::BottomLeft) >= Bottom) RecomputeBottom();
  if (!current) return item;
  auto drop = [&](auto& list, const TObject* entry) {
    // The search goes by address, so another break at the same position is not dropped by mistake.
    auto at = std::find(list.begin(), list.end(), entry);
    if (at != list.end()) list.erase(at);
  };
  if (dynamic_cast<TBreakObj*>(item)) drop(BreakIndex, item);
  if (dynamic_cast<TPageSetupObj*>(item)) drop(PageSetupIndex, item);
  IndexedCount = GetCount();
  return item;
}

bool TDisplayCollection::IsOldPageBreak(const TDisplayObj& obj) {
  return typeid(obj) == typeid(TOldPageBrkObj);
}

// One pass in collection order leaves both lists sorted by position, which the binary searches in
// Add and SectionBefore rely on.
void TDisplayCollection::RebuildIndex() const {
  BreakIndex.clear();
  PageSetupIndex.clear();
  OldPageBreaks = 0;
  // Only breaks say IsBreak, and page setups are breaks: the casts are
  // left for the few objects that can pass them.
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (!obj->IsBreak()) {
      if (IsOldPageBreak(*obj)) ++OldPageBreaks;
      continue;
    }
    BreakIndex.push_back(static_cast<TBreakObj*>(obj));
    if (auto* setup = dynamic_cast<TPageSetupObj*>(obj)) PageSetupIndex.push_back(setup);
  }
  IndexedCount = GetCount();
  IndexValid = true;
}

const std::vector<TBreakObj*>& TDisplayCollection::Breaks() const {
  // A count that changed behind the virtual Add and Delete (FreeAll,
  // SetCount) makes the index stale as well.
  if (!IndexValid || IndexedCount != GetCount()) RebuildIndex();
  return BreakIndex;
}

const std::vector<TPageSetupObj*>& TDisplayCollection::PageSetups() const {
  // Called for its effect: it refreshes both lists when they are stale.
  Breaks();
  return PageSetupIndex;
}

// Finds the last page setup that stands before the index, or null if there is none. A page setup
// is not its own section: with setups at 2 and 7, index 7 gives the one at 2 and index 8 the one
// at 7. An index at or past the end gives the last setup.
TPageSetupObj* TDisplayCollection::SectionBefore(int index) const {
  const auto& setups = PageSetups();
  if (setups.empty() || index <= 0) return nullptr;
  if (index >= GetCount()) return setups.back();
  const TObject* obj = Get(index);
  auto it = std::partition_point(setups.begin(), setups.end(), [&](const TPageSetupObj* s) { return Before(s, obj); });
  TPageSetupObj* found = it == setups.begin() ? nullptr : *(it - 1);
  // Page setups at the very position of the object may stand before it.
  for (; it != setups.end() && !Before(obj, *it); ++it)
    if (*it != obj && IndexOf(*it) < index) found = *it;
  return found;
}

// Objects ahead of the first page setup belong to the page setup of the defaults.
TPageSetupObj& TDisplayCollection::SectionAt(int index) {
  TPageSetupObj* section = SectionBefore(index);
  return section ? *section : *GetDefaults().PageSetup;
}

void TDisplayCollection::AdoptPageSetups() {
  TPageSetupObj* parent = GetDefaults().PageSetup.get();
  for (TPageSetupObj* setup : PageSetups()) setup->Parent = parent;
}

TDefaults& TDisplayCollection::GetDefaults() const {
  // An installed handler takes precedence over the stored pointer, even if it returns null, which
  // then throws.
  TDefaults* defaults = OnGetDefaults ? OnGetDefaults() : Defaults;
  if (!defaults) throw Exception("TDisplayCollection: Invalid defaults");
  return *defaults;
}

TStyleList& TDisplayCollection::GetStyles() const {
  return *GetDefaults().Styles;
}

// ---------------------------------------------------------------------------
// Insertion and deletion

bool TDisplayCollection::PushUndo(std::unique_ptr<TUndo> record) {
  // A record that is turned away here is freed on return, so a caller may use its own pointer to
  // the record only after a true result.
  if (!UndoStack || record->Action == uaNone) return false;
  return UndoStack->Push(std::move(record));
}

void TDisplayCollection::InsertObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind, TInsertMode mode) {
  if (!obj) return;
  // Room is made before obj joins the collection, so the shift does not move obj itself.
  if (shiftBy != 0) ShiftFrom(obj->GetY(TAnchor::TopLeft), shiftBy, undoKind);
  if (UndoStack && undoKind != uaNone) PushUndo(std::make_unique<TInsertUndo>(*obj, undoKind));
  Add(obj);
  // An object that was deleted earlier may still be held by a record. The undo stack, or else the
  // redo stack, has to let go of it, or it would have two owners.
  if (Detached.erase(obj) > 0) {
    if (!UndoStack || !UndoStack->LetGo(obj))
      if (RedoStack) RedoStack->LetGo(obj);
  }
  Bottom = std::max(Bottom, obj->GetY(TAnchor::BottomLeft));
  if (mode != TInsertMode::Plain) {
    if (auto* setup = dynamic_cast<TPageSetupObj*>(obj)) {
      setup->Parent = GetDefaults().PageSetup.get();
      // A new page setup governs what follows it, so its section is applied from the next index
      // on. Other objects just take over the controls of the section they landed in.
      ApplySection(IndexOf(setup) + 1, mode != TInsertMode::NoShift);
    } else {
      ApplyControlsAt(*obj);
      Relayout(*obj, TLayoutKind::Invalidate, undoKind);
    }
    // Raised a second time because the new layout may have made the object taller.
    Bottom = std::max(Bottom, obj->GetY(TAnchor::BottomLeft));
  }
  if (shiftBy != 0) ShiftBelow(obj->GetX(TAnchor::TopLeft) + 1, obj->GetY(TAnchor::TopLeft), undoKind, false, 0);
  CheckPlaced(*obj);
  if (OnInsert) OnInsert(*obj);
}

TDisplayObj* TDisplayCollection::InsertNew(std::unique_ptr<TDisplayObj> obj, int32_t shiftBy, uint8_t undoKind,
                                           TInsertMode mode) {
  TDisplayObj* raw = obj.get();
  try {
    InsertObject(raw, shiftBy, undoKind, mode);
  } catch (...) {
    // If the failure came after Add, the collection already owns the object and the unique_ptr
    // must give it up; otherwise the unique_ptr frees it.
    if (InDocument(*raw)) (void)obj.release();
    throw;
  }
  (void)obj.release();
  return raw;
}

// Returns the object, or null when an undo record has taken it over. Its address is noted in
// Detached, by which InsertObject recognises it when it comes back.
std::unique_ptr<TDisplayObj> TDisplayCollection::DeleteObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind,
                                                              TInsertMode mode) {
  const int index = obj ? IndexOf(obj) : -1;
  if (index < 0) throw Exception("TDisplayCollection.DeleteObject - object not in document");
  // The handler runs while the object is still in the collection and can be looked up there.
  if (OnRemove) OnRemove(*obj);
  const int32_t bottom = obj->GetY(TAnchor::BottomLeft);
  Delete(index);
  std::unique_ptr<TDisplayObj> detached(obj);
  Detached.insert(obj);
  if (UndoStack && undoKind != uaNone && mode != TInsertMode::Plain) {
    auto record = std::make_unique<TDeleteUndo>(*obj, undoKind, mode);
    TDeleteUndo* kept = record.get();
    // The object is handed to the record only once the stack has accepted it; with a refused
    // record it stays with the caller.
    if (PushUndo(std::move(record))) kept->Hold(std::move(detached));
  }
  // After the removal, the follower has moved up into the freed index: if the setup stood at 4,
  // the object from 5 is now at 4. The section is therefore applied from index, not index + 1.
  if (mode != TInsertMode::Plain && dynamic_cast<TPageSetupObj*>(obj))
    ApplySection(index, mode != TInsertMode::NoShift);
  if (shiftBy != 0) ShiftBelow(0, bottom, undoKind, false, shiftBy);
  return detached;
}

// Carries the current page setup along in a single pass, which saves a section search for each
// object. It applies controls without laying anything out.
void TDisplayCollection::LinkSections() {
  TPageSetupObj* parent = GetDefaults().PageSetup.get();
  TPageSetupObj* current = parent;
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (auto* setup = dynamic_cast<TPageSetupObj*>(obj)) {
      setup->Parent = parent;
      current = setup;
    } else {
      current->ApplyControls(*obj);
    }
  }
}

void TDisplayCollection::ApplyControlsAt(TDisplayObj& obj) {
  if (dynamic_cast<TPageSetupObj*>(&obj)) return;
  const int index = IndexOf(&obj);
  // An object outside the collection has no index, so its section is looked up by its position.
  TPageSetupObj& section =
      index >= 0 ? SectionAt(index) : PageSetupAt(obj.GetX(TAnchor::TopLeft), obj.GetY(TAnchor::TopLeft));
  section.ApplyControls(obj);
}

// ---------------------------------------------------------------------------
// Undo

std::unique_ptr<TDisplayObj> TDisplayCollection::UndoDelete(TDisplayObj& obj, TInsertMode mode) {
  // With uaNone no record is made or given the object, so the caller receives it.
  return DeleteObject(&obj, 0, uaNone, mode);
}

void TDisplayCollection::UndoInsert(TDisplayObj& obj, TInsertMode mode) {
  InsertObject(&obj, 0, uaNone, mode);
}

bool TDisplayCollection::InDocument(const TDisplayObj& obj) const {
  return IndexOf(&obj) >= 0;
}

void TDisplayCollection::UndoShift(const std::vector<TShiftObjUndo>& shifts) {
  // By identity: an object that left may be freed already.
  const std::unordered_set<const TObject*> present(begin(), end());
  // All subjects are checked before the first one moves, so a throw leaves every position as it
  // was.
  for (const TShiftObjUndo& shift : shifts)
    if (!present.contains(shift.Subject)) throw Exception("TDocCollection.UndoShift error");
  for (const TShiftObjUndo& shift : shifts) MoveDown(*shift.Subject, -shift.Distance);
  // Moving objects one by one can upset their order, so sorting waits until all have moved.
  Resort(0, GetCount());
  RecomputeBottom();
  CheckInvariants();
}

void TDisplayCollection::UndoRepaint(int32_t top) {
  if (OnInvalidate) OnInvalidate(top, Bottom);
}

// Returns the record that reverses this one. After a change of format, the section behind that
// page setup is applied again; a page setup that is not in the collection has a negative index and
// is passed over.
std::unique_ptr<TUndo> TDisplayCollection::UndoRecord(TUndo& record, TDC& dc) {
  std::unique_ptr<TUndo> opposite = record.Undo(*this, dc);
  if (auto* format = dynamic_cast<TFormatCtrlUndo*>(&record))
    if (const int index = IndexOf(&format->PageSetup()); index >= 0) ApplySection(index + 1, true);
  return opposite;
}

// Serves undo and redo alike, depending on which stack is passed as from. Bottom and the
// invariants are dealt with once, after the whole action, since single records may leave them
// unsettled.
void TDisplayCollection::UndoStep(TUndoStack& from, TUndoStack& to, TDC& dc,
                                  const std::function<void(TUndo&)>& before) {
  from.MoveAction(to, [&](TUndo& record) {
    if (before) before(record);
    return UndoRecord(record, dc);
  });
  RecomputeBottom();
  CheckInvariants();
}

// ---------------------------------------------------------------------------

int TDispXCollection::Compare(TKey key1, TKey key2) const {
  const TDisplayObj& a = KeyObject(key1);
  const TDisplayObj& b = KeyObject(key2);
  // Orders by left edge first and top second, so (10, 500) comes before (20, 100). Comparing
  // instead of subtracting avoids overflow, and two objects at the same corner count as equal.
  const int32_t xa = a.GetX(TAnchor::TopLeft), xb = b.GetX(TAnchor::TopLeft);
  if (xa != xb) return xa < xb ? -1 : 1;
  const int32_t ya = a.GetY(TAnchor::TopLeft), yb = b.GetY(TAnchor::TopLeft);
  if (ya != yb) return ya < yb ? -1 : 1;
  return 0;
}

}  // namespace tavlin
