/*
 * Creates the evaluator once the lower run exists and frees it before that run ends.
 */
#include "eval/eval_run.h"

#include "eval/evaluator.h"

namespace tavlin {

TEvalRun::TEvalRun(TScreenCursor screen) : Lower(std::move(screen)) {
  Evaluator.Create();
}

TEvalRun::~TEvalRun() {
  Evaluator.Free();
}

}  // namespace tavlin
