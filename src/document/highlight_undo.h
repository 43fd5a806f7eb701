// The undo records of what is selected and where the caret stands: they
// bring back the selection of a paragraph, of a part of an equation or of a
// whole object, and the caret, around the records that change content.
//
// Each keeps only what it restores (a copy of a range, a location, a few
// numbers); the subject and the caret are referred to, never owned.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "display/paint_info.h"
#include "document/undo_records.h"

namespace tavlin {

class TCaretObj;
class TMathDispObj;
class TParagraphObj;

// A paragraph's selection range and caret offset (a record of no paragraph
// restores nothing).
class TTextHighlightUndo : public TUndo {
public:
  TTextHighlightUndo(TParagraphObj* paragraph, uint8_t action);

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

  struct TRange {
    int32_t Start;
    int32_t Length;
  };
  std::optional<TRange> Range;
  int32_t Caret = 0;
};

// The selected part of an equation, by its location.
class TExprHighlightUndo : public TUndo {
public:
  TExprHighlightUndo(TMathDispObj& equation, uint8_t action);

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

  std::unique_ptr<THilightLoc> Location;
};

// An object that was selected as a whole.
class TObjectHighlightUndo : public TUndo {
public:
  TObjectHighlightUndo(TDisplayObj& obj, uint8_t action) : TUndo(&obj, action) {}

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;
};

// The caret's place, height and wish to be shown. The caret is no display
// object: the record's Subject stays none.
class TCaretUndo : public TUndo {
public:
  TCaretUndo(TCaretObj& caret, uint8_t action);

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

  TCaretObj& Caret;
  int32_t X;
  int32_t Y;
  int16_t Height;
  bool Wanted;

protected:
  // Puts the caret back; the document window's selection record, derived
  // from this one, restores more around it.
  void RestoreCaret();
};

}  // namespace tavlin
