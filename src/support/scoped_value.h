// The save-set-restore guard: for the length of a scope a variable, a field
// or a setting behind a setter has a value of the scope's own, and on every
// way out (a return, an exception) it gets back the value it had before.
#pragma once

#include <concepts>
#include <utility>

namespace tavlin {

// Sets a variable or field.
template <class T>
struct TAssignTo {
  T* Place;
  void operator()(T value) const { *Place = std::move(value); }
};

template <class T, class Set = TAssignTo<T>>
class TScopedValue {
public:
  // Only keeps the present value, for a scope that changes place itself.
  explicit TScopedValue(T& place) requires std::same_as<Set, TAssignTo<T>> : Setter{&place}, Saved(place) {}
  // Gives place value until the scope ends.
  TScopedValue(T& place, T value) requires std::same_as<Set, TAssignTo<T>> : Setter{&place}, Saved(std::move(place)) {
    Setter(std::move(value));
  }
  // A setting that only set may change (it does more than store the
  // value): set(value) now, set(present) when the scope ends.
  TScopedValue(T present, T value, Set set) : Setter(std::move(set)), Saved(std::move(present)) {
    Setter(std::move(value));
  }
  ~TScopedValue() { Setter(std::move(Saved)); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

private:
  Set Setter;
  T Saved;
};

}  // namespace tavlin
