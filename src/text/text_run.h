// The global objects of this layer for one run: its class registrations,
// after the display layer's run.
#pragma once

#include "display/display_run.h"

namespace tavlin {

class TTextRun {
public:
  explicit TTextRun(TScreenCursor screen = {});
  TTextRun(const TTextRun&) = delete;
  TTextRun& operator=(const TTextRun&) = delete;

private:
  TDisplayRun Lower;
};

}  // namespace tavlin
