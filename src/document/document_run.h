// The global objects of this layer for one run: its class registrations,
// after the engines layer's run.
#pragma once

#include "engines/engines_run.h"

namespace tavlin {

class TDocumentRun {
public:
  explicit TDocumentRun(TScreenCursor screen = {});
  TDocumentRun(const TDocumentRun&) = delete;
  TDocumentRun& operator=(const TDocumentRun&) = delete;

private:
  TEnginesRun Lower;
};

}  // namespace tavlin
