// The common base of everything that collections hold and pools recycle.
//
// Collections own their items through `TObject*` and free them with the
// virtual destructor; `TRunGlobal` holds the global objects of one run (the
// pool, the cursor stack, the key sets ...), which the start-up routine
// creates in a fixed order and tests recreate for each fresh run.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "persist/errors.h"

namespace tavlin {

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;
};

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
