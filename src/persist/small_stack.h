// A stack that keeps its first N entries inside itself, for the walks over
// expression trees that run by the million and are nearly always shallow:
// they then allocate nothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tavlin {

template <class T, std::size_t N = 32>
class TSmallStack {
public:
  bool empty() const { return Count == 0; }
  void push_back(const T& value) {
    if (Count < N)
      Fixed[Count] = value;
    else
      Spill.push_back(value);
    ++Count;
  }
  T pop_back() {
    --Count;
    if (Count < N) return Fixed[Count];
    T value = Spill.back();
    Spill.pop_back();
    return value;
  }

private:
  // Left uninitialised: only the first Count entries are ever read, and a
  // walk that takes a few entries should not clear all N first.
  std::array<T, N> Fixed;
  std::vector<T> Spill;
  std::size_t Count = 0;
};

}  // namespace tavlin
