// The global objects of this layer for one run: the evaluator, after the
// math layer's run.
#pragma once

#include "math/math_run.h"

namespace tavlin {

class TEvalRun {
public:
  explicit TEvalRun(TScreenCursor screen = {});
  ~TEvalRun();
  TEvalRun(const TEvalRun&) = delete;
  TEvalRun& operator=(const TEvalRun&) = delete;

private:
  TMathRun Lower;
};

}  // namespace tavlin
