// The save-set-restore guard: for the length of a scope a variable or field
// has a value of the scope's own, and on every way out (a return, an
// exception) it gets back the value it had before.
#pragma once

#include <utility>

namespace tavlin {

template <class T>
class TScopedValue {
public:
  // Only keeps the present value, for a scope that changes place itself.
  explicit TScopedValue(T& place) : Place(place), Saved(place) {}
  // Gives place value until the scope ends.
  TScopedValue(T& place, T value) : Place(place), Saved(std::move(place)) { Place = std::move(value); }
  ~TScopedValue() { Place = std::move(Saved); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

private:
  T& Place;
  T Saved;
};

}  // namespace tavlin
