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

class TDefaults;
class TMathObj;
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
  // The object dialog on copy, a copy of an equation's node, with the
  // file's defaults; true when the user ended it with OK (copy then holds
  // the new definition). Without the dialog nothing is edited.
  virtual bool EditObjectDefinition(TMathObj& copy, TDefaults& defaults) { return false; }
  // The matrix dialog on node, which holds a matrix; new elements are
  // copies of box. True when the dialog changed the matrix.
  virtual bool EditMatrix(TMathObj& node, const TMathObj& box) { return false; }
  // Mouse events go to the window also outside it until released.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
};

}  // namespace tavlin
