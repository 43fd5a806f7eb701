// The global objects of this layer for one run: the colour list and the
// brush list, after the persistence layer's run (see persist_run.h).
#pragma once

#include "persist/persist_run.h"

namespace tavlin {

class TSupportRun {
public:
  explicit TSupportRun(TScreenCursor screen = {});
  ~TSupportRun();
  TSupportRun(const TSupportRun&) = delete;
  TSupportRun& operator=(const TSupportRun&) = delete;

private:
  TPersistRun Lower;
};

}  // namespace tavlin
