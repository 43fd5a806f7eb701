/*
 * Registers the stream classes, then creates the global name list, which the destructor frees
 * before Lower is destroyed.
 */
#include "display/display_run.h"

#include "display/display_classes.h"
#include "display/math_name_list.h"

namespace tavlin {

TDisplayRun::TDisplayRun(TScreenCursor screen) : Lower(std::move(screen)) {
  RegisterDisplayClasses();
  NameList.Create(TMathNameList::WithBuiltIns);
}

TDisplayRun::~TDisplayRun() {
  NameList.Free();
}

}  // namespace tavlin
