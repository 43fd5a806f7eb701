/*
 * Creates the font manager after the support layer, and on exit clears the current sheet before
 * freeing it.
 */
#include "styles/styles_run.h"

#include "styles/style_list.h"

namespace tavlin {

TStylesRun::TStylesRun(TScreenCursor screen, TFontFactory fonts) : Lower(std::move(screen)) {
  FontManager.Create(std::move(fonts));
}

TStylesRun::~TStylesRun() {
  SetCurrentStyleSheet(nullptr);
  FontManager.Free();
}

}  // namespace tavlin
