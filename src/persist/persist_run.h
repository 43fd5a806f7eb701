// The global objects of this layer for one run of the program: the class
// registrations, the recycling pool, the cursor stack and the two key sets.
//
// Each layer has such a run object, which starts the layer below it first
// and ends it last; the application's start-up is the run object of the top
// layer, and every test makes a fresh run through the same objects.
#pragma once

#include "persist/cursor_list.h"

namespace tavlin {

class TPersistRun {
public:
  explicit TPersistRun(TScreenCursor screen = {});
  ~TPersistRun();
  TPersistRun(const TPersistRun&) = delete;
  TPersistRun& operator=(const TPersistRun&) = delete;
};

}  // namespace tavlin
