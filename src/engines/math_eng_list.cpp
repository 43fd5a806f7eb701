/*
 * Loads and stores a document's engines, finds them by name or key, and keeps menu places and
 * prepared state right when the list changes. Reading takes two steps: Load restores the
 * definitions, then ReadSetNames fills their rule and fact lists from the names that follow, in
 * definition order. The definitions only share those sets; the returned set list must outlive
 * their use.
 */
#include "engines/math_eng_list.h"

#include <string>

#include "display/math_name_list.h"
#include "persist/errors.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace {

// Files up to this version name sets by the numbers of the run that wrote
// them.
constexpr int16_t LastNumberedNameVersion = 1050;

int16_t ReadSetName(TObjectStream& stream) {
  if (stream.Version > LastNumberedNameVersion) return NameList->GetID(stream.ReadPChar());
  int16_t fileNumber = stream.ReadInt16();
  // A failed translation is reported as a stream error, like other damage in the file.
  try {
    return NameList->Translate(fileNumber);
  } catch (const Exception&) {
    throw ObjStrError("TMathEngList.ReadSetNames - Unknown set name number " + std::to_string(fileNumber));
  }
}

// One list of names: the sets of fileSets named so are appended to
// engineSets, each once; the names of derived sets stand for no set of the
// file.
void ReadNameList(TObjectStream& stream, TSetListObj& engineSets, TSetListObj& fileSets) {
  int16_t count = stream.ReadInt16();
  if (count < 0 || count > MaxCollectionSize)
    throw ObjStrError("TMathEngList.ReadSetNames - Bad set count " + std::to_string(count));
  for (int i = 0; i < count; ++i) {
    int16_t nameID = ReadSetName(stream);
    // The name has been read by now, so skipping it keeps the stream in place for the next one.
    if (TMathEngDef::IsDerivedSetName(nameID)) continue;
    TSetObj* set = fileSets.FindOrAddSet(nameID);
    if (engineSets.IndexOf(set) < 0) engineSets.AddShared(set);
  }
}

}  // namespace

TMathEngList::~TMathEngList() = default;

void TMathEngList::Load(TObjectStream& stream) {
  TCollection::Load(stream);
  for (TObject* item : *this) static_cast<TMathEngDef*>(item)->EngList = this;
}

void TMathEngList::Store(TObjectStream& stream) const {
  TCollection::Store(stream);
  StoreSetNames(stream);
}

std::unique_ptr<TFileSetList> TMathEngList::ReadSetNames(TObjectStream& stream) {
  auto setList = std::make_unique<TFileSetList>();
  try {
    for (TObject* item : *this) {
      auto* definition = static_cast<TMathEngDef*>(item);
      definition->EngList = this;
      // Rule sets come before fact sets, the order in which StoreSetNames writes them.
      ReadNameList(stream, definition->RuleSets, *setList);
      ReadNameList(stream, definition->FactSets, *setList);
    }
  } catch (...) {
    // The sets read so far go with the set list: no definition may keep
    // them.
    for (TObject* item : *this) {
      auto* definition = static_cast<TMathEngDef*>(item);
      definition->RuleSets.DeleteAll();
      definition->FactSets.DeleteAll();
    }
    throw;
  }
  return setList;
}

void TMathEngList::StoreSetNames(TObjectStream& stream) const {
  for (TObject* item : *this) static_cast<const TMathEngDef*>(item)->StoreSetNames(stream);
}

TMathEngDef* TMathEngList::FindEngine(int16_t nameID) const {
  for (TObject* item : *this)
    if (static_cast<TMathEngDef*>(item)->NameID == nameID) return static_cast<TMathEngDef*>(item);
  return nullptr;
}

TMathEngDef* TMathEngList::FindByKey(uint16_t key) const {
  // Definitions without a keystroke hold 0, so a search for 0 would return the first of them.
  if (key == 0) return nullptr;
  for (TObject* item : *this)
    if (static_cast<TMathEngDef*>(item)->Keystroke == key) return static_cast<TMathEngDef*>(item);
  return nullptr;
}

int16_t TMathEngList::EngineForKey(uint16_t key) const {
  const TMathEngDef* definition = FindByKey(key);
  return definition ? definition->NameID : 0;
}

int16_t TMathEngList::EngineForKeyOrNone(uint16_t key) const {
  const TMathEngDef* definition = FindByKey(key);
  return definition ? definition->NameID : -1;
}

// With items 0 to 3 in use, deleting the holder of 1 moves 2 to 1 and 3 to 2. The definition is
// already out of the list when the others shift, and it goes back to the caller undestroyed, with
// no menu place.
TObject* TMathEngList::Delete(int index) {
  auto* definition = static_cast<TMathEngDef*>(TCollection::Delete(index));
  if (definition && definition->MenuIndex >= 0) {
    for (TObject* item : *this) {
      auto* other = static_cast<TMathEngDef*>(item);
      if (other->MenuIndex > definition->MenuIndex) --other->MenuIndex;
    }
    definition->MenuIndex = -1;
    RefreshMenu();
  }
  return definition;
}

void TMathEngList::FreeDefinition(const TMathEngDef* definition) {
  int index = IndexOf(definition);
  // A definition that is not in this list is left alone.
  if (index >= 0) AtFree(index);
}

void TMathEngList::UnprepareAll() {
  for (TObject* item : *this) static_cast<TMathEngDef*>(item)->Unprepare();
}

void TMathEngList::UnprepareUsing(int16_t setID) {
  for (TObject* item : *this) {
    auto* definition = static_cast<TMathEngDef*>(item);
    // One match in either list is enough, since what was prepared derives from rules and facts
    // alike; KeepStored relies on this after a run adds to a set.
    if (definition->RuleSets.FindSet(setID) || definition->FactSets.FindSet(setID)) definition->Unprepare();
  }
}

}  // namespace tavlin
