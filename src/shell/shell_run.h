// The global objects of this layer for one run: its class registrations,
// after the document layer's run.
#pragma once

#include "document/document_run.h"

namespace tavlin {

class TShellRun {
public:
  explicit TShellRun(TScreenCursor screen = {});
  TShellRun(const TShellRun&) = delete;
  TShellRun& operator=(const TShellRun&) = delete;

private:
  TDocumentRun Lower;
};

}  // namespace tavlin
