// The global objects of this layer for one run: its class registrations,
// the running object list of notations and the rule notifier (nobody
// listening), after the text layer's run.
//
// The running list draws in a copy of the "Param" style of a fresh style
// sheet, as new files get it from their defaults.
#pragma once

#include "text/text_run.h"

namespace tavlin {

class TMathRun {
public:
  explicit TMathRun(TScreenCursor screen = {});
  ~TMathRun();
  TMathRun(const TMathRun&) = delete;
  TMathRun& operator=(const TMathRun&) = delete;

private:
  TTextRun Lower;
};

}  // namespace tavlin
