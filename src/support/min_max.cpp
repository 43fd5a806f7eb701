/*
 * Numbers the added values and tracks both extremes; Index starts one below first because Add
 * increments before comparing.
 */
#include "support/min_max.h"

namespace tavlin {

TMinMaxObj::TMinMaxObj(int16_t first) : Index(int16_t(first - 1)) {}

void TMinMaxObj::Add(int32_t v) {
  ++Index;
  if (v > Max) {
    Max = v;
    MaxIndex = Index;
  }
  if (v < Min) {
    Min = v;
    MinIndex = Index;
  }
}

}  // namespace tavlin
