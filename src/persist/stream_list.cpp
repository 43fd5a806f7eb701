/*
 * Keeps the registry that turns a class into its stream ID and an ID back into a factory.
 * Registrations holds the entries while ByID and ByType hold positions in it, so Register must
 * update both maps together. An overridden entry stays in the list.
 */
#include "persist/stream_list.h"

#include "persist/collection.h"
#include "persist/file_name.h"
#include "persist/stream_ids.h"

namespace tavlin {

void TStreamList::Register(TStreamClass registration) {
  // Registering the same pair again (a second run in one process) changes
  // nothing and keeps the list from growing.
  auto sameID = ByID.find(registration.ID);
  auto sameType = ByType.find(registration.Type);
  // Both maps must point at the same entry. If class B has taken ID 7 over from class A,
  // registering A with 7 again finds two different positions and is appended, so A wins once more.
  if (sameID != ByID.end() && sameType != ByType.end() && sameID->second == sameType->second) return;
  Registrations.push_back(std::move(registration));
  const TStreamClass& added = Registrations.back();
  ByID[added.ID] = Registrations.size() - 1;
  ByType[added.Type] = Registrations.size() - 1;
}

uint16_t TStreamList::IDOf(const std::type_info& type) const {
  auto it = ByType.find(type);
  return it == ByType.end() ? 0 : Registrations[it->second].ID;
}

const TStreamClass* TStreamList::ClassOf(uint16_t id) const {
  auto it = ByID.find(id);
  return it == ByID.end() ? nullptr : &Registrations[it->second];
}

std::string TStreamList::NameOf(const std::type_info& type) const {
  auto it = ByType.find(type);
  return it == ByType.end() ? "an unregistered class" : Registrations[it->second].Name;
}

// Pointers handed out by ClassOf dangle after this.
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
