// Destination records of rule results, and the owning handles of the pooled
// objects that rewriting passes around: result sets and destination records.
//
// One rule firing gives one destination record, which every queue item made
// from that firing and the queue's current item share. Each holder owns one
// use of it; the record goes back to the pool when the last use is given up,
// so no holder can free it under another. A record's members are plain
// members named "Result", "Rule", "Fact", "Nil" or a fact set; `HasTarget`
// is set as soon as a destination other than "Result" is added.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "display/set_obj.h"

namespace tavlin {

class TDestObj : public TSetObj {
public:
  TDestObj() = default;

  // Pool protocol: a record from the pool starts with one use and no
  // destinations.
  void Init(int16_t nameID);
  void Empty();

  // Adds the destination unless present; anything but "Result" sets
  // HasTarget.
  void AddDest(int16_t name);
  bool HasDest(int16_t name) const { return FindMember(name) != nullptr; }
  void AddUse() { ++Uses; }
  // Gives up one use; the last one releases the members and returns the
  // record to the pool.
  void Release() override;

  uint8_t HasTarget = 0;

private:
  int Uses = 1;
};

// One use of a destination record.
class TDestPtr {
public:
  TDestPtr() = default;
  // Takes over the use that the caller holds.
  explicit TDestPtr(TDestObj* adopted) : Dest(adopted) {}
  TDestPtr(const TDestPtr& other) : Dest(other.Dest) {
    if (Dest) Dest->AddUse();
  }
  TDestPtr(TDestPtr&& other) noexcept : Dest(std::exchange(other.Dest, nullptr)) {}
  TDestPtr& operator=(TDestPtr other) noexcept {
    std::swap(Dest, other.Dest);
    return *this;
  }
  ~TDestPtr() { reset(); }

  void reset() {
    if (TDestObj* dest = std::exchange(Dest, nullptr)) dest->Release();
  }
  TDestObj* get() const { return Dest; }
  TDestObj* operator->() const { return Dest; }
  explicit operator bool() const { return Dest != nullptr; }
  friend bool operator==(const TDestPtr& a, const TDestPtr& b) { return a.Dest == b.Dest; }

private:
  TDestObj* Dest = nullptr;
};

// A record from the pool named number, holding the destination first.
TDestPtr NewDest(int16_t number, int16_t first);

// A pooled set, given back with Release (its members with it).
struct TSetRelease {
  void operator()(TSetObj* set) const { set->Release(); }
};
using TSetPtr = std::unique_ptr<TSetObj, TSetRelease>;

inline TSetPtr MakeSet(int16_t nameID) {
  return TSetPtr(NewSet(nameID));
}

// Releases every member and empties the set.
void ReleaseMembers(TSetObj& set);

}  // namespace tavlin
