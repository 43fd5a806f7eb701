// The recycling pool for the small objects that rewriting and evaluation
// create and drop by the thousand (sets, destination records, expression
// nodes).
//
// Each pooled kind T is default-constructible, derives from TPoolMark and
// offers `Init(args...)`, which sets its fields as a new object would have
// them, and `Empty()`, which gives up its contents when it returns to the
// pool. Taking and returning work at the end of the pool's array, so
// nothing shifts; a pool that holds MaxPooled objects frees what comes back
// instead; a kind may set its own limit (TPoolLimit), so that the nodes
// of large expressions are all recycled. An object is in its pool at most once: releasing one that is
// already there is reported to the diagnostic hook and changes nothing, so
// it is never handed out twice nor freed twice.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "persist/object.h"

namespace tavlin {

// The objects of one pool, owned: it refuses (and frees) items beyond its
// limit, and frees what it holds when it ends.
class TMemCollection {
public:
  static constexpr int MaxPooled = 16348;
  explicit TMemCollection(int limit = MaxPooled) : Limit(limit) {}
  ~TMemCollection();
  TMemCollection(const TMemCollection&) = delete;
  TMemCollection& operator=(const TMemCollection&) = delete;

  // False when full: item is freed instead.
  bool Add(TObject* item);
  // The item added last, taken out; none when empty.
  TObject* TakeLast() {
    if (Items.empty()) return nullptr;
    TObject* item = Items.back();
    Items.pop_back();
    return item;
  }
  int GetCount() const { return static_cast<int>(Items.size()); }

private:
  int Limit;
  std::vector<TObject*> Items;
};

// How many objects of a kind its pool keeps; a kind may set its own.
template <class T>
struct TPoolLimit {
  static constexpr int Value = TMemCollection::MaxPooled;
};

// Whether an object is in its pool now; only the pool sets it.
class TPoolMark {
public:
  bool IsPooled() const { return Pooled; }

private:
  template <class T>
  friend class TPool;
  bool Pooled = false;
};

class TPoolBase {
public:
  virtual ~TPoolBase() = default;
};

template <class T>
class TPool : public TPoolBase {
public:
  template <class... Args>
  T* Acquire(Args&&... args) {
    TObject* pooled = Items.TakeLast();
    T* object = pooled ? static_cast<T*>(pooled) : new T();
    object->Pooled = false;
    object->Init(std::forward<Args>(args)...);
    return object;
  }

  void Release(T* object) {
    if (!object) return;
    if (object->Pooled) {
      Diagnostic("TMemoryCache.Release - Object is already in the pool");
      return;
    }
    object->Empty();
    object->Pooled = true;
    Items.Add(object);
  }

  int Pooled() const { return Items.GetCount(); }

private:
  TMemCollection Items{TPoolLimit<T>::Value};
};

// One pool per kind; freeing the cache frees every pooled object. Each
// kind gets a fixed slot number the first time any cache asks for it, so
// finding a pool is an index into a short array.
class TMemoryCache {
public:
  template <class T>
  TPool<T>& PoolOf() {
    static const std::size_t Slot = NewSlot();
    if (Slot >= Pools.size()) Pools.resize(Slot + 1);
    std::unique_ptr<TPoolBase>& pool = Pools[Slot];
    if (!pool) pool = std::make_unique<TPool<T>>();
    return static_cast<TPool<T>&>(*pool);
  }

private:
  static std::size_t NewSlot();

  std::vector<std::unique_ptr<TPoolBase>> Pools;
};

// The global pool, created and freed by the start-up routine.
inline TRunGlobal<TMemoryCache> MemoryCache("MemoryCache");

}  // namespace tavlin
