/*
 * Holds item pointers in a vector under a logical Capacity that grows in small steps up to
 * MaxCollectionSize. The Delete methods hand items back or drop them without destroying them,
 * while the Free methods destroy them. A sorted collection finds each place by binary search over
 * KeyOf and Compare, and Duplicates decides what happens to equal keys. Loading checks each item
 * before adding it, because a sorted Add needs its key.
 */
#include "persist/collection.h"

#include <algorithm>

#include "persist/invariant.h"
#include "persist/object_stream.h"

namespace tavlin {

TCollection::~TCollection() {
  FreeAll();
}

void TCollection::OutOfRange() {
  throw EListError("TCollection.Get");
}

void TCollection::Insert(int index, TObject* item) {
  if (index < 0 || index > GetCount()) throw EListError("TCollection.Insert");
  if (GetCount() == Capacity) Grow();
  Items.insert(Items.begin() + index, item);
}

int TCollection::Add(TObject* item) {
  if (GetCount() == Capacity) Grow();
  Items.push_back(item);
  return GetCount() - 1;
}

void TCollection::Grow() {
  if (Capacity >= MaxCollectionSize)
    throw EListError("TCollection.Grow - The collection is full (" + std::to_string(MaxCollectionSize) + " items)");
  // From empty the capacity runs 4, 8, 16, 32, 48 and on by 16, cut off at MaxCollectionSize.
  int step = Capacity > 8 ? 16 : Capacity > 4 ? 8 : 4;
  SetCapacity(std::min(Capacity + step, MaxCollectionSize));
}

void TCollection::SetCapacity(int n) {
  if (n < GetCount() || n > MaxCollectionSize) throw EListError("TCollection.SetCapacity");
  if (n == Capacity) return;
  if (n == 0) {
    // Swapping with an empty vector gives the storage back, which clear() need not do. Shrinking
    // to any other size only lowers Capacity.
    decltype(Items)().swap(Items);
  } else if (static_cast<std::size_t>(n) > Items.capacity()) {
    // The capacity grows in small logical steps; the storage grows
    // geometrically, so filling a collection copies each pointer O(1) times.
    Items.reserve(std::min<std::size_t>(std::max<std::size_t>(n, 2 * Items.capacity()), MaxCollectionSize));
  }
  Capacity = n;
  CheckInvariants();
}

void TCollection::SetCount(int n) {
  if (n < 0 || n > MaxCollectionSize) throw EListError("TCollection.SetCount");
  if (n > Capacity) SetCapacity(n);
  // Growing fills the new places with null; shrinking drops the pointers at the end without
  // destroying their items.
  Items.resize(n, nullptr);
  CheckInvariants();
}

// The caller takes over the returned item, and the items behind it move down one place.
TObject* TCollection::Delete(int index) {
  if (index < 0 || index >= GetCount()) throw EListError("Illegal delete");
  TObject* item = Items[index];
  Items.erase(Items.begin() + index);
  return item;
}

int TCollection::IndexOf(const TObject* item) const {
  auto it = std::find(Items.begin(), Items.end(), item);
  return it == Items.end() ? -1 : static_cast<int>(it - Items.begin());
}

void TCollection::FreeItem(TObject* item) {
  // By identity: a sorted collection's IndexOf goes by key and would find a
  // stored item equal to an outside one, which would then leave the
  // collection unfreed while the outside one is freed.
  const int index = TCollection::IndexOf(item);
  if (index >= 0) Delete(index);
  delete item;
}

void TCollection::AtFree(int index) {
  delete Delete(index);
}

void TCollection::FreeAll() {
  // Taken out first, so that an item's destructor never sees itself listed;
  // freed front to back as the items stood.
  decltype(Items) items;
  items.swap(Items);
  for (TObject* item : items) delete item;
  Items.clear();
}

void TCollection::DeleteAll() {
  // The count goes first, since SetCapacity refuses a capacity below it. The items themselves live
  // on.
  SetCount(0);
  SetCapacity(0);
}

void TCollection::Load(TObjectStream& stream) {
  int16_t count = stream.ReadInt16();
  if (count < 0 || count > MaxCollectionSize)
    throw ObjStrError("TCollection.Load - Bad item count " + std::to_string(count));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TStreamObject> item = stream.Get();
    CheckLoaded(item.get());
    Add(std::move(item));  // freed when Add refuses it or throws
  }
  CheckInvariants();
}

void TCollection::CheckInvariants() const {
  TAVLIN_INVARIANT(0 <= GetCount() && GetCount() <= Capacity && Capacity <= MaxCollectionSize, "TCollection",
                   "0 <= Count <= Capacity <= MaxCollectionSize");
}

void TCollection::Store(TObjectStream& stream) const {
  stream.WriteInt16(static_cast<int16_t>(GetCount()));
  for (TObject* item : Items) {
    auto* streamable = dynamic_cast<const TStreamObject*>(item);
    // A null item is stored as null; only a real object that is not a TStreamObject is refused.
    if (item && !streamable) throw Exception("TObjectStream.Put registration error");
    stream.Put(streamable);
  }
}

void TCollection::BadItem(const std::type_info& expected) {
  throw ObjStrError("TCollection.Load - Item is not " + StreamList().NameOf(expected));
}

void TSortedCollection::CheckLoaded(const TObject* item) const {
  if (!item) throw ObjStrError("TSortedCollection.Load - Nil item in a sorted collection");
}

int TSortedCollection::Compare(TKey, TKey) const {
  throw Exception("TSortedCollection.Compare - No key order defined");
}

// Sets index to the match, or to where the key belongs. With Allow it goes on to the left after a
// match, so among keys 1, 3, 3, 5 a search for 3 gives the first 3, index 1, and a search for 4
// gives index 3.
bool TSortedCollection::Search(TKey key, int& index) const {
  int lo = 0;
  int hi = GetCount() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = Compare(KeyOf(Get(mid)), key);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        // With hi now at mid - 1, this ends the loop with index at the match.
        if (Duplicates != Allow) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TSortedCollection::Add(TObject* item) {
  int index;
  if (Search(KeyOf(item), index)) {
    // The item was not taken, so it still belongs to the caller.
    if (Duplicates == Ignore) return -1;
    if (Duplicates != Allow) throw Exception("Attempt to add duplicate item to Sorted collection");
  }
  Insert(index, item);
  return index;
}

// With Allow, equal keys are not enough: the scan starts at the first of them and looks for this
// very object. Otherwise an item with an equal key counts as found, even if it is another object.
int TSortedCollection::IndexOf(const TObject* item) const {
  int index;
  if (!Search(KeyOf(item), index)) return -1;
  if (Duplicates == Allow)
    while (index < GetCount() && Get(index) != item) ++index;
  return index < GetCount() ? index : -1;
}

void TSortedCollection::Load(TObjectStream& stream) {
  // The stored policy follows the items, so equal keys must be let in until it has been read.
  Duplicates = Allow;
  TCollection::Load(stream);
  Duplicates = stream.ReadByte();
}

void TSortedCollection::Store(TObjectStream& stream) const {
  TCollection::Store(stream);
  stream.WriteByte(Duplicates);
}

}  // namespace tavlin
