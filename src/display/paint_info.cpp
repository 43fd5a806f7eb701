/*
 * Resolves the text colour from the paint options and records mouse events.
 */
#include "display/paint_info.h"

namespace tavlin {

TColor TPaintInfo::TextColor() const {
  return ColorList->TextColorOf(Options);
}

void TMouseObj::Record(TDC& dc, int32_t deviceX, int32_t deviceY, uint8_t button, uint8_t shift) {
  dc.DeviceToDoc(deviceX, deviceY, X, Y);
  Button = button;
  Shift = shift;
  // Area is compared in device units, before any conversion.
  Inside = PtInLRect(deviceX, deviceY, Area) ? 1 : 0;
}

}  // namespace tavlin
