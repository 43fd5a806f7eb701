/*
 * Creates the font manager after the support run and frees it before.
 */
#include "styles/styles_run.h"

namespace tavlin {

TStylesRun::TStylesRun(TScreenCursor screen, TFontFactory fonts) : Lower(std::move(screen)) {
  FontManager.Create(std::move(fonts));
}

TStylesRun::~TStylesRun() {
  FontManager.Free();
}

}  // namespace tavlin
