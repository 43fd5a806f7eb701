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

#include <cstdint>
#include <optional>

#include "support/dc.h"

namespace tavlin {

class TDefaults;
class TFileNameObj;
class TFileUseObj;
class TMathObj;
class TSetObj;
class TStyleObj;

// What the paragraph format dialog shows and gives back, in twips; an
// empty field is blank (the paragraphs differ, or the user left it so)
// and changes nothing.
struct TParaFormatValues {
  std::optional<int16_t> LeftIndent;
  std::optional<int16_t> RightIndent;
  std::optional<int16_t> FirstIndent;
  std::optional<int16_t> SpaceBefore;
  std::optional<int16_t> SpaceAfter;
  std::optional<int16_t> LineSpacing;
  // Empty: mixed.
  std::optional<uint8_t> Alignment;
};

// The answers of the set membership dialog that decide for the further
// equations of a selection (any other answer leaves them as they are).
inline constexpr int smApplyToAll = 1;
inline constexpr int smStop = 2;
inline constexpr int smRemoveFromAll = 1000;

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

  // The dialogs of the window that editing opens. Without them (the
  // defaults) each is cancelled.
  // The paragraph format dialog on values; true on OK, values edited.
  virtual bool EditParagraphFormat(TParaFormatValues& values) { return false; }
  // The set membership dialog on equation, which it labels or unlabels
  // itself; its answer (smApplyToAll, smStop, smRemoveFromAll, ...).
  virtual int EditSetMembership(TMathObj& equation, TStyleObj* style, TFileUseObj* file) { return smStop; }
  // The application opens the target of a jump.
  virtual void OpenJump(const TFileNameObj& target) {}
  // The object dialog on copy, a copy of an equation's node, with the
  // file's defaults; true on OK, copy then holding the new definition.
  virtual bool EditObjectDefinition(TMathObj& copy, TDefaults& defaults) { return false; }
  // The matrix dialog on node, which holds a matrix; new elements are
  // copies of box. True when the dialog changed the matrix.
  virtual bool EditMatrix(TMathObj& node, const TMathObj& box) { return false; }
  // An engine run changed the document: the calculation details window
  // shows its steps.
  virtual void RefreshDetails() = 0;
};

}  // namespace tavlin
