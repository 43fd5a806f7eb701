// The global objects of this layer for one run: the font manager, after
// the support layer's run.
#pragma once

#include "styles/font_manager.h"
#include "support/support_run.h"

namespace tavlin {

class TStylesRun {
public:
  explicit TStylesRun(TScreenCursor screen = {}, TFontFactory fonts = CreatePlatformFont);
  ~TStylesRun();
  TStylesRun(const TStylesRun&) = delete;
  TStylesRun& operator=(const TStylesRun&) = delete;

private:
  TSupportRun Lower;
};

}  // namespace tavlin
