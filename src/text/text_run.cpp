/*
 * Starts the display layer first, then registers the text classes.
 */
#include "text/text_run.h"

#include "text/text_classes.h"

namespace tavlin {

TTextRun::TTextRun(TScreenCursor screen) : Lower(std::move(screen)) {
  RegisterTextClasses();
}

}  // namespace tavlin
