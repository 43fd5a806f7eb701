/*
 * Finds, compares and registers the numbered notations of each name. GetVersion looks up the
 * name's run in the sorted list, tests the given object against its notations with SameDefinition
 * and passes an unknown one to Register, which copies it, binds it to the list's own sheet and
 * inserts it. The slot-count methods choose among the versions already there and turn to
 * DefineVersion or GetVersion when none will do. Lookups go through FindFirst, which uses
 * SearchKey as shared scratch space, and Register relies on its caller for an index just behind
 * the last notation of the name.
 */
#include "math/math_obj_list.h"

#include <algorithm>
#include <vector>

#include "display/math_name_list.h"
#include "display/sym_obj.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace {

// The parts of a notation that count for comparing notations: all but the
// rule labels.
std::vector<TMathDispObj*> NotationParts(const TMathObj& obj) {
  std::vector<TMathDispObj*> parts;
  for (int i = 0; i < obj.PartCount(); ++i)
    if (!dynamic_cast<TRuleMarkerPart*>(obj.Part(i))) parts.push_back(obj.Part(i));
  return parts;
}

// Turns a part pointer into an index, so that links inside two separate copies of a notation can
// be compared. A null pointer, or a part that is not in the vector, gives -1.
int PositionIn(const std::vector<TMathDispObj*>& parts, const TDisplayObj* part) {
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i] == part) return static_cast<int>(i);
  return -1;
}

}  // namespace

void TMathVerObj::Load(TObjectStream& stream) {
  TMathObj::Load(stream);
  Version = stream.ReadInt16();
}

void TMathVerObj::Store(TObjectStream& stream) const {
  TMathObj::Store(stream);
  stream.WriteInt16(Version);
}

TMathObjList::TMathObjList() : Styles(std::make_unique<TStyleList>()) {
  Duplicates = Allow;
  SearchKey = std::make_unique<TMathObj>("", &Styles->BaseStyle());
  ParamPlaceholder = std::make_unique<TMathObj>("a", &Styles->BaseStyle());
}

TMathObjList::TMathObjList(const TStyleObj& defaultStyle) : Styles(std::make_unique<TStyleList>()) {
  Duplicates = Allow;
  // A new sheet may already hold a style of this name, and then that one is used instead of a
  // second copy.
  TStyleObj* style = Styles->FindByName(defaultStyle.GetName());
  if (!style) style = Styles->AddCopy(defaultStyle.GetName(), defaultStyle);
  SearchKey = std::make_unique<TMathObj>("", style);
  ParamPlaceholder = std::make_unique<TMathObj>("a", style);
}

TMathObjList::~TMathObjList() {
  // The notations go before the sheet their styles belong to.
  FreeAll();
}

// The keys are the notations themselves, and only NameID counts. Versions of one name therefore
// compare equal, and their order comes from the insertion index alone.
int TMathObjList::Compare(TKey key1, TKey key2) const {
  const int16_t a = static_cast<const TMathObj*>(key1)->NameID;
  const int16_t b = static_cast<const TMathObj*>(key2)->NameID;
  return a < b ? -1 : a > b ? 1 : 0;
}

int TMathObjList::Add(TObject* item) {
  if (Duplicates != Allow) return TSortedCollection::Add(item);
  int index;
  // The result is not needed, since index is set either way. With name numbers 5, 5, 8, adding
  // another 5 starts at index 0 and the loop moves it to 2.
  FindFirst(static_cast<const TMathObj*>(item)->NameID, index);
  while (index < GetCount() && At<TMathObj>(index)->NameID == static_cast<const TMathObj*>(item)->NameID) ++index;
  Insert(index, item);
  return index;
}

// Although const, this writes into the shared SearchKey, so two lookups on one list must not run
// at the same time.
bool TMathObjList::FindFirst(int16_t nameID, int& index) const {
  SearchKey->NameID = nameID;
  return Search(SearchKey.get(), index);
}

void TMathObjList::Load(TObjectStream& stream) {
  Styles->Load(stream);
  // The notations are drawn in the list's own sheet, for this record only.
  TLoadContextScope context(stream);
  // Set before any notation is read, because the objects below resolve their styles through the
  // context. The reading order must stay that of Store.
  stream.Context.StyleSheet = Styles.get();
  SearchKey = stream.GetRequired<TMathObj>();
  ParamPlaceholder = stream.GetRequired<TMathObj>();
  TSortedCollection::Load(stream);
}

void TMathObjList::Store(TObjectStream& stream) const {
  Styles->Store(stream);
  stream.Put(SearchKey.get());
  stream.Put(ParamPlaceholder.get());
  TSortedCollection::Store(stream);
}

TMathVerObj* TMathObjList::FindDefinition(int16_t nameID, int16_t version) const {
  int index;
  if (!FindFirst(nameID, index)) return nullptr;
  for (; index < GetCount(); ++index) {
    auto* def = At<TMathVerObj>(index);
    // The notations of a name lie side by side, so the first other name ends the search.
    if (def->NameID != nameID) break;
    if (def->Version == version) return def;
  }
  return nullptr;
}

int16_t TMathObjList::GetVersion(const TMathObj& obj) {
  int index;
  int16_t version = 0;
  if (FindFirst(obj.NameID, index)) {
    // index ends right after the last notation of the name.
    for (; index < GetCount() && At<TMathVerObj>(index)->NameID == obj.NameID; ++index) {
      auto* def = At<TMathVerObj>(index);
      if (SameDefinition(obj, *def)) return def->Version;
      if (def->Version == INT16_MAX) throw Exception("TMathObjList.GetVersion - Too many notations of " + obj.Name);
      // One above the highest version met, not the count, because DefineVersion can leave gaps:
      // versions 0 and 3 lead to 4. The check before it keeps the addition within int16_t.
      version = std::max<int16_t>(version, static_cast<int16_t>(def->Version + 1));
    }
  }
  Register(obj, version, index);
  return version;
}

bool TMathObjList::DefineVersion(const TMathObj& notation, int16_t version) {
  if (FindDefinition(notation.NameID, version)) return false;
  int index;
  FindFirst(notation.NameID, index);
  while (index < GetCount() && At<TMathVerObj>(index)->NameID == notation.NameID) ++index;
  Register(notation, version, index);
  return true;
}

// The index must lie at the end of the name's run, or the list loses its order. The copy is
// rebound before insertion so that it uses this list's styles and not those of the sheet obj came
// from.
void TMathObjList::Register(const TMathObj& obj, int16_t version, int index) {
  std::unique_ptr<TMathVerObj> def = NewDefinition(obj);
  def->Version = version;
  def->RebindStyle(*Styles);
  Insert(index, std::move(def));
}

std::optional<int16_t> TMathObjList::DefaultVersion(int16_t nameID, int slotCount) const {
  const TMathVerObj* first = FindDefinition(nameID, 0);
  // A name without version 0 also yields 0, so callers must still check that the version exists.
  if (!first || first->ParamSlotCount() == slotCount) return 0;
  int index;
  FindFirst(nameID, index);
  std::optional<int16_t> fitting;
  for (; index < GetCount() && At<TMathVerObj>(index)->NameID == nameID; ++index) {
    const auto* def = At<TMathVerObj>(index);
    // The whole run is searched because it is in order of arrival, not of version. If versions 0,
    // 2, 1 have 1, 2, 2 slots, a request for 2 slots gives 1, and a request for 3 gives none.
    if (def->ParamSlotCount() == slotCount && (!fitting || def->Version < *fitting)) fitting = def->Version;
  }
  return fitting;
}

int16_t TMathObjList::FittingVersion(int16_t nameID, int slotCount,
                                     const std::function<std::unique_ptr<TMathObj>()>& make) {
  const std::optional<int16_t> version = DefaultVersion(nameID, slotCount);
  // The callback runs only past this point, so a notation is built only when the list has no
  // fitting one.
  if (version && FindDefinition(nameID, *version)) return *version;
  if (version) {
    DefineVersion(*make(), *version);
    return *version;
  }
  return GetVersion(*make());
}

int16_t TMathObjList::FittingVersion(int16_t nameID, int slotCount) {
  const std::string* name = NameList->NameOf(nameID);
  return FittingVersion(nameID, slotCount, [&] { return PlainNotation(name ? *name : std::string(), slotCount); });
}

// For two slots the parts are name, "(", x, ",", x, ")", each anchored to the one before. The "x"
// objects merely mark the slots; NewDefinition puts the placeholder in them on registration.
std::unique_ptr<TMathObj> TMathObjList::PlainNotation(const std::string& name, int slotCount) const {
  TStyleObj* param = &Styles->ParamStyle();
  auto obj = std::make_unique<TMathObj>(name, param);
  if (slotCount == 0) return obj;
  // Each part on the baseline of the part before it.
  TMathDispObj* previous = nullptr;
  auto add = [&](std::unique_ptr<TMathDispObj> part, int16_t gap) {
    part->Parent = previous;
    part->OwnAnchor = TAnchor::BaselineLeft;
    part->ParentAnchor = TAnchor::BaselineRight;
    part->OffsetX = previous ? gap : 0;
    previous = part.get();
    obj->AddPart(std::move(part));
  };
  TStyleObj* symbols = &Styles->SymbolsStyle();
  add(std::make_unique<TSymStrObj>(symbols, name), 0);
  add(std::make_unique<TSymStrObj>(symbols, "("), 0);
  for (int i = 1; i <= slotCount; ++i) {
    if (i > 1) add(std::make_unique<TSymStrObj>(symbols, ","), 0);
    add(std::make_unique<TMathObj>("x", param), i > 1 ? CommaGap : 0);
  }
  add(std::make_unique<TSymStrObj>(symbols, ")"), 0);
  return obj;
}

std::unique_ptr<TMathVerObj> TMathObjList::NewDefinition(const TMathObj& obj) const {
  auto def = std::make_unique<TMathVerObj>(obj, 1, 0);
  def->SetMarked(false);
  def->Parent = nullptr;
  def->FillParams(*ParamPlaceholder, 1);
  return def;
}

// Styles are compared by name, since the two objects may draw from different sheets. Parts must
// agree pairwise in order, placement and parent position, and finally the baseline part must stand
// at the same position in both.
bool TMathObjList::SameDefinition(const TMathObj& obj, const TMathVerObj& def) const {
  if (obj.NameID != def.NameID) return false;
  if ((obj.Style == nullptr) != (def.Style == nullptr)) return false;
  if (obj.Style && obj.Style->GetName() != def.Style->GetName()) return false;
  const std::vector<TMathDispObj*> mine = NotationParts(obj);
  const std::vector<TMathDispObj*> theirs = NotationParts(def);
  if (mine.empty() || theirs.empty()) return mine.empty() && theirs.empty();
  // Notations with a different number of parts differ: a shorter one
  // would drop parts, a longer one add them, on the way back to a display.
  if (mine.size() != theirs.size()) return false;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (!mine[i]->SamePlacement(*theirs[i])) return false;
    if (PositionIn(mine, mine[i]->Parent) != PositionIn(theirs, theirs[i]->Parent)) return false;
  }
  return PositionIn(mine, obj.BaselinePart) == PositionIn(theirs, def.BaselinePart);
}

}  // namespace tavlin
