// The global objects of this layer for one run: the engine classes'
// registrations, after the evaluator's run.
#pragma once

#include "eval/eval_run.h"

namespace tavlin {

class TEnginesRun {
public:
  explicit TEnginesRun(TScreenCursor screen = {});

private:
  TEvalRun Lower;
};

}  // namespace tavlin
