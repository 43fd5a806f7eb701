// The global objects of this layer for one run: its class registrations and
// the name list with the built-in names, after the styles layer's run.
#pragma once

#include "styles/styles_run.h"

namespace tavlin {

class TDisplayRun {
public:
  explicit TDisplayRun(TScreenCursor screen = {});
  ~TDisplayRun();
  TDisplayRun(const TDisplayRun&) = delete;
  TDisplayRun& operator=(const TDisplayRun&) = delete;

private:
  TStylesRun Lower;
};

}  // namespace tavlin
