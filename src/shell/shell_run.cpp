/*
 * Builds the document layer's run, then adds TLocListObj to the stream registry.
 */
#include "shell/shell_run.h"

#include "shell/location_list.h"

namespace tavlin {

TShellRun::TShellRun(TScreenCursor screen) : Lower(std::move(screen)) {
  RegisterShellClasses();
}

}  // namespace tavlin
