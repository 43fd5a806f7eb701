// The system's own collections: an owning array of object references with
// 16-bit counts, and a sorted variant with a policy for equal keys.
//
// Invariant: 0 <= Count <= Capacity <= MaxCollectionSize; items may be nil.
// A collection owns its items and frees them when it is destroyed; they are
// handed over as std::unique_ptr, so that an Add or Insert that throws
// frees what it was given (only AddShared and InsertShared take a raw
// pointer, for items that another holder shares). Index errors raise
// EListError and leave the collection unchanged. Both classes
// are streamable (a 16-bit count, then each item through Put), and loading
// passes every item to the virtual Add, so a sorted collection re-sorts and
// a subclass may filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "persist/block_pool.h"
#include "persist/stream_list.h"

namespace tavlin {

inline constexpr int MaxCollectionSize = 16380;

class TCollection : public TStreamObject {
public:
  TCollection() = default;
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Takes ownership; returns the index where the item went. An item the
  // collection does not keep (-1 from a sorted collection ignoring an equal
  // key) goes to its deleter, and so does the item when Add throws.
  template <class T, class D>
  int Add(std::unique_ptr<T, D> item) {
    const int index = Add(static_cast<TObject*>(item.get()));
    if (index >= 0) (void)item.release();
    return index;
  }
  // A nil item.
  int Add(std::nullptr_t) { return Add(static_cast<TObject*>(nullptr)); }
  // Removes the item without freeing it and returns it.
  virtual TObject* Delete(int index);
  // Linear search by identity; -1 when absent.
  virtual int IndexOf(const TObject* item) const;
  // Removes that very item if present (by identity, also in a sorted
  // collection) and frees it in any case.
  virtual void FreeItem(TObject* item);

  int GetCount() const { return static_cast<int>(Items.size()); }
  int GetCapacity() const { return Capacity; }
  TObject* Get(int index) const {
    if (index < 0 || index >= GetCount()) [[unlikely]]
      OutOfRange();
    return Items[index];
  }
  template <class T>
  T* At(int index) const {
    return static_cast<T*>(Get(index));
  }
  // Takes ownership; on an exception the item goes to its deleter.
  template <class T, class D>
  void Insert(int index, std::unique_ptr<T, D> item) {
    Insert(index, static_cast<TObject*>(item.get()));
    (void)item.release();
  }
  void Insert(int index, std::nullptr_t) { Insert(index, static_cast<TObject*>(nullptr)); }
  // For an item whose ownership is shared with another holder (a set that
  // lists members its rules own, a list that only refers to its items, a
  // page that lists the document's objects): on -1 or an exception the
  // item stays the caller's.
  int AddShared(TObject* item) { return Add(item); }
  void InsertShared(int index, TObject* item) { Insert(index, item); }
  void SetCapacity(int n);
  void SetCount(int n);
  void AtFree(int index);
  void FreeAll();
  void DeleteAll();
  // Debug builds: aborts when the rule above is broken (persist/invariant.h).
  void CheckInvariants() const;

  // Loaders call this after Load to make sure a collection read from a file
  // holds only items of the class they expect; anything else is ObjStrError.
  template <class T>
  void RequireItemsOf(bool allowNil) const {
    for (TObject* item : Items) RequireItem<T>(item, allowNil);
  }

  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }

protected:
  // Where a subclass puts an item (a sorted one by its key, a bounded one
  // refusing beyond its cap); on -1 or an exception the item stays the
  // caller's.
  virtual int Add(TObject* item);
  void Insert(int index, TObject* item);
  void Grow();

  // Load calls this for every item it reads, before Add sees it: a
  // collection whose Add looks into its items refuses here what it cannot
  // hold, so damaged data is a file error and never a bad cast.
  virtual void CheckLoaded(const TObject* item) const {}
  template <class T>
  static void RequireItem(const TObject* item, bool allowNil) {
    if (item ? ClassCast<const T>(item) == nullptr : !allowNil) BadItem(typeid(T));
  }

private:
  [[noreturn]] static void BadItem(const std::type_info& expected);
  [[noreturn]] static void OutOfRange();

  std::vector<TObject*, TBlockAllocator<TObject*>> Items;
  int Capacity = 0;
};

class TSortedCollection : public TCollection {
public:
  using TKey = const void*;

  enum : uint8_t { Ignore = 0, Allow = 1, Refuse = 2 };

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  using TCollection::Add;

  // By key; with equal keys allowed, the very item among its equals.
  int IndexOf(const TObject* item) const override;

  virtual int Compare(TKey key1, TKey key2) const;
  virtual TKey KeyOf(const TObject* item) const { return item; }
  // Binary search; with equal keys allowed it ends on the first of them.
  virtual bool Search(TKey key, int& index) const;

  uint8_t Duplicates = Refuse;

protected:
  // Sorted insertion; -1 when an equal key is ignored.
  int Add(TObject* item) override;
  // Items are keyed as soon as they are added: nil cannot be.
  void CheckLoaded(const TObject* item) const override;
};

}  // namespace tavlin
