/*
 * Keeps the registrations in one deque and finds them through two indexes, one by stream ID and
 * one by exact type. A superseded registration stays in the deque, so a pointer from ClassOf holds
 * until Clear. RegisterPersistClasses adds this layer's classes to the single list that StreamList
 * returns.
 */
#include "persist/stream_list.h"

#include "persist/collection.h"
#include "persist/file_name.h"
#include "persist/stream_ids.h"

namespace tavlin {

void TStreamList::Register(TStreamClass registration) {
  // Registering the same pair again (a second run in one process) changes
  // nothing and keeps the list from growing.
  const uint32_t sameID = registration.ID < ByID.size() ? ByID[registration.ID] : 0;
  auto sameType = ByType.find(registration.Type);
  // Both indexes must lead to the same entry; if another class has since taken the ID, the pair is
  // added again and wins it back.
  if (sameID != 0 && sameType != ByType.end() && sameID - 1 == sameType->second) return;
  Registrations.push_back(std::move(registration));
  const TStreamClass& added = Registrations.back();
  if (added.ID >= ByID.size()) ByID.resize(added.ID + 1u, 0);
  // ByID holds the index plus one and ByType the plain index: the third registration gives 3 and
  // 2.
  ByID[added.ID] = static_cast<uint32_t>(Registrations.size());
  ByType[added.Type] = Registrations.size() - 1;
}

uint16_t TStreamList::IDOf(const std::type_info& type) const {
  auto it = ByType.find(type);
  return it == ByType.end() ? 0 : Registrations[it->second].ID;
}

const TStreamClass* TStreamList::ClassOf(uint16_t id) const {
  const uint32_t entry = id < ByID.size() ? ByID[id] : 0;
  return entry == 0 ? nullptr : &Registrations[entry - 1];
}

std::string TStreamList::NameOf(const std::type_info& type) const {
  auto it = ByType.find(type);
  return it == ByType.end() ? "an unregistered class" : Registrations[it->second].Name;
}

void TStreamList::Clear() {
  Registrations.clear();
  ByID.clear();
  ByType.clear();
}

TStreamList& StreamList() {
  static TStreamList list;
  return list;
}

void RegisterPersistClasses() {
  TStreamList& list = StreamList();
  list.Register<TFileNameObj>(StreamID::FileNameObj, "TFileNameObj");
  list.Register<TCollection>(StreamID::Collection, "TCollection");
  list.Register<TSortedCollection>(StreamID::SortedCollection, "TSortedCollection");
}

}  // namespace tavlin
