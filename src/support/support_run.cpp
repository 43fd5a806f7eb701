/*
 * Creates the brush list before the colour list and frees them in reverse, while Lower exists.
 */
#include "support/support_run.h"

#include "support/color_list.h"

namespace tavlin {

TSupportRun::TSupportRun(TScreenCursor screen) : Lower(std::move(screen)) {
  BrushList.Create();
  ColorList.Create();
}

TSupportRun::~TSupportRun() {
  ColorList.Free();
  BrushList.Free();
}

}  // namespace tavlin
