/*
 * Keeps display objects sorted by their top-left corner, y before x. Compare defines that order,
 * and loading and re-sorting use it through Before. The keys are the objects' live positions, so
 * moving one can break the order until Resort puts it right.
 */
#include "document/pos_collection.h"

#include <algorithm>
#include <memory>
#include <string>

#include "display/paint_info.h"
#include "persist/object_stream.h"

namespace tavlin {

void TPosCollection::CheckLoaded(const TObject* item) const {
  RequireItem<TDisplayObj>(item, false);
}

void TPosCollection::Load(TObjectStream& stream) {
  const int16_t count = stream.ReadInt16();
  // The limit counts the objects already here, so a part-filled collection has less room.
  if (count < 0 || count > MaxCollectionSize - GetCount())
    throw ObjStrError("TPosCollection.Load - Bad item count " + std::to_string(count));
  // Everything is read into owning pointers first, so a failed read frees what was loaded and adds
  // nothing to the collection.
  std::vector<std::unique_ptr<TDisplayObj>> loaded;
  loaded.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) loaded.push_back(stream.GetRequired<TDisplayObj>());
  // The byte has to be read to keep the stream in step, but a different value is only reported.
  if (const uint8_t stored = stream.ReadByte(); stored != Allow)
    Diagnostic("TPosCollection.Load - Duplicates " + std::to_string(stored) + " taken as " + std::to_string(Allow));
  Duplicates = Allow;

  // Adding the objects one by one would put each before the equal ones
  // already added, reversing objects that share a position at every load.
  std::stable_sort(loaded.begin(), loaded.end(),
                   [this](const auto& a, const auto& b) { return Before(a.get(), b.get()); });
  // An empty collection takes the sorted list as it stands; otherwise each object has to find its
  // place among those present.
  if (GetCount() == 0) {
    SetCapacity(count);
    for (auto& obj : loaded) Insert(GetCount(), std::move(obj));
  } else {
    for (auto& obj : loaded) Add(std::move(obj));
  }
  if (stream.Version < FirstLogicalUnitsVersion) ScaleAll(OldUnitsFactor);
}

int TPosCollection::Compare(TKey key1, TKey key2) const {
  const TDisplayObj& a = KeyObject(key1);
  const TDisplayObj& b = KeyObject(key2);
  const int32_t ya = a.GetY(TAnchor::TopLeft), yb = b.GetY(TAnchor::TopLeft);
  if (ya != yb) return ya < yb ? -1 : 1;
  const int32_t xa = a.GetX(TAnchor::TopLeft), xb = b.GetX(TAnchor::TopLeft);
  if (xa != xb) return xa < xb ? -1 : 1;
  return 0;
}

int TPosCollection::IndexOf(const TObject* item) const {
  const int index = TSortedCollection::IndexOf(item);
  // An object out of its place is found by the plain search past the
  // sorted one.
  return index >= 0 ? index : TCollection::IndexOf(item);  // NOLINT(bugprone-parent-virtual-call)
}

int TPosCollection::PositionOf(int32_t x, int32_t y) const {
  TDisplayObj probe;
  probe.X = x;
  probe.Y = y;
  int index;
  Search(KeyOf(&probe), index);
  return index;
}

void TPosCollection::ScaleAll(double factor) {
  for (TObject* item : *this) static_cast<TDisplayObj*>(item)->ScaleBy(factor);
}

void TPosCollection::PaintAll(TDC& dc, TPaintInfo& info) {
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (obj->IntersectsRect(info.ClipRect)) obj->Paint(dc, info);
  }
}

void TPosCollection::Reorder(const std::vector<TObject*>& order) {
  // The vector carries the items while the list is emptied and refilled, so it must name each of
  // them exactly once.
  SetCount(0);
  SetCapacity(std::max(GetCapacity(), static_cast<int>(order.size())));
  for (TObject* item : order) Insert(GetCount(), item);
  OrderChanged();
}

bool TPosCollection::Resort(int first, int last) {
  // The others kept their order, so only the moved objects and their two
  // neighbours can stand out of it.
  const auto from = begin() + std::max(first - 1, 0), to = begin() + std::min(last + 1, GetCount());
  // The range takes in one neighbour on each side: first 3 and last 4 compare indexes 2 to 4.
  // Equal positions count as sorted.
  if (from >= to || std::is_sorted(from, to, [this](TObject* a, TObject* b) { return Before(a, b); })) return false;
  std::vector<TObject*> moved(begin() + first, begin() + last);
  std::vector<TObject*> rest(begin(), begin() + first);
  rest.insert(rest.end(), begin() + last, end());
  std::stable_sort(moved.begin(), moved.end(), [this](TObject* a, TObject* b) { return Before(a, b); });
  std::vector<TObject*> order;
  order.reserve(moved.size() + rest.size());
  auto m = moved.begin();
  // Moved objects that do not sort after the next remaining one go before it. With equal left
  // edges, remaining tops 10 and 30 and a moved top of 30 give 10, the moved 30, then the other
  // 30.
  for (TObject* item : rest) {
    while (m != moved.end() && !Before(item, *m)) order.push_back(*m++);
    order.push_back(item);
  }
  order.insert(order.end(), m, moved.end());
  Reorder(order);
  return true;
}

}  // namespace tavlin
