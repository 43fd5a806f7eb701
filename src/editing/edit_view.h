// What the editing code needs of the window that shows a document, beyond
// the platform seams of support/ (drawing surface, message boxes, yield,
// beep, clock).
//
// The document window implements this interface; tests record its calls.
// Rectangles are in document coordinates (tenths of a millimetre); the
// window converts them to its pixels and scroll position. Hiding the caret
// nests as the platform's caret does: after n calls of HideCaret it shows
// again at the n-th ShowCaret, so a hidden stretch inside another stays
// hidden.
#pragma once

#include "support/dc.h"

namespace tavlin {

class TSetObj;

class TEditView {
public:
  TEditView() = default;
  TEditView(const TEditView&) = delete;
  TEditView& operator=(const TEditView&) = delete;
  virtual ~TEditView() = default;

  // Scrolls so that the rectangle shows, as far as it fits the window.
  virtual void ScrollIntoView(const TLRect& rect) = 0;
  // The rectangle needs repainting.
  virtual void InvalidateRect(const TLRect& rect) = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
  // Offers the results of an engine keystroke (two or more) in the choice
  // list under the rectangle of the node they came from. The list does not
  // keep the set; what the user picks comes back to the highlight later,
  // and a dismissed list brings nothing.
  virtual void OpenChoiceList(const TSetObj& results, const TLRect& node) = 0;
  // Mouse events go to the window also outside it until released.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // An engine run changed the document: the calculation details window
  // shows its steps.
  virtual void RefreshDetails() = 0;
};

}  // namespace tavlin
