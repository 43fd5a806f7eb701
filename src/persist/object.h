// The common base of everything that collections hold and pools recycle.
//
// Collections own their items through `TObject*` and free them with the
// virtual destructor; in builds with TAVLIN_OBJECT_POOL every object lives
// in a block of the thread's size-class pool (ObjectBlocks), which spares
// the allocator's own bookkeeping on the millions of small objects of a
// document (the sanitizer builds leave it off, so that every object's
// lifetime stays visible to them); `ClassCast` is the checked downcast of loaders and of
// walks over parts, which ask the same question of thousands of objects of
// a handful of classes; `TRunGlobal` holds the global objects of one run (the
// pool, the cursor stack, the key sets ...), which the start-up routine
// creates in a fixed order and tests recreate for each fresh run.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "persist/block_pool.h"
#include "persist/errors.h"

namespace tavlin {

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;

#if TAVLIN_OBJECT_POOL
  static void* operator new(std::size_t size) {
    return ObjectBlocks::Allocate(size);
  }
  static void operator delete(void* object, std::size_t size) noexcept {
    ObjectBlocks::Free(object, size);
  }
  // Over-aligned classes are rare and keep the global allocator.
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* object, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(object, alignment);
  }
#endif
};

// What dynamic_cast<T*> gives for an object, decided once per dynamic class:
// each (From, T) pair keeps the verdict for every class it has met, found
// by the identity of the class's type_info, and a class that is a T is then
// reached by a static cast wherever the language allows one. An answer is
// never wrong, only remembered: a class not yet met is asked of
// dynamic_cast. Not for use from several threads at once.
template <class T, class From>
T* ClassCast(From* object) {
  using TSource = std::remove_const_t<From>;
  using TTarget = std::remove_const_t<T>;
  static_assert(std::is_polymorphic_v<TSource>);
  if (!object) return nullptr;
  struct TVerdict {
    const std::type_info* Class;
    bool IsA;
  };
  static std::vector<TVerdict> verdicts;
  const std::type_info* type = &typeid(*object);
  bool isA = false;
  auto found = verdicts.begin();
  while (found != verdicts.end() && found->Class != type) ++found;
  if (found != verdicts.end()) {
    isA = found->IsA;
  } else {
    isA = dynamic_cast<const TTarget*>(object) != nullptr;
    verdicts.push_back({type, isA});
  }
  if (!isA) return nullptr;
  if constexpr (requires(TSource * source) { static_cast<TTarget*>(source); })
    return static_cast<T*>(object);
  else
    return dynamic_cast<T*>(object);
}

// The object as a T, owned, when it is one; otherwise none, and the object
// is freed with the argument.
template <class T, class From>
std::unique_ptr<T> OwnedCast(std::unique_ptr<From> object) {
  T* cast = ClassCast<T>(object.get());
  if (!cast) return nullptr;
  (void)object.release();  // now owned as cast
  return std::unique_ptr<T>(cast);
}

// Sets a flag for the life of a scope, so that a walk over data that may
// hold cycles (parents, links) knows when it meets itself again.
class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
  ~TFlagScope() { Flag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& Flag;
};

// Counts one level of a nesting depth for the life of a scope: walks and
// runs that bound their depth count with it on every way out.
template <class T>
class TDepthScope {
public:
  explicit TDepthScope(T& depth) : Depth(depth) { ++Depth; }
  ~TDepthScope() { --Depth; }
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;

private:
  T& Depth;
};

// One global object of a run. Using it before the start-up routine created
// it is a programming error and raises instead of crashing.
template <class T>
class TRunGlobal {
public:
  explicit TRunGlobal(const char* name) : Name(name) {}

  template <class... Args>
  T& Create(Args&&... args) {
    Instance = std::make_unique<T>(std::forward<Args>(args)...);
    return *Instance;
  }
  void Free() { Instance.reset(); }
  bool Exists() const { return Instance != nullptr; }

  T& operator*() const { return Checked(); }
  T* operator->() const { return &Checked(); }

private:
  T& Checked() const {
    if (!Instance) throw Exception(std::string(Name) + " - Used before the run created it");
    return *Instance;
  }

  const char* Name;
  std::unique_ptr<T> Instance;
};

}  // namespace tavlin
