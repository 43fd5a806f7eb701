// The global objects of this layer for one run: the engine classes'
// registrations, the recorder of calculation details (switched off) and
// the engine options (automatic rules off), after the evaluator's run.
#pragma once

#include "eval/eval_run.h"

namespace tavlin {

class TEnginesRun {
public:
  explicit TEnginesRun(TScreenCursor screen = {});
  ~TEnginesRun();
  TEnginesRun(const TEnginesRun&) = delete;
  TEnginesRun& operator=(const TEnginesRun&) = delete;

private:
  TEvalRun Lower;
};

}  // namespace tavlin
