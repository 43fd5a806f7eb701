// The highlight a document window creates: the whole chain, and the
// selection moved as a whole with the right mouse button.
//
// A drag of equations only shows the mover's outline and drops the
// selection where the outline stands (MoveTo). A drag of anything else
// follows the pointer with the caret and, on release, copies the
// selection to the caret and deletes the source: a drop above or before
// the selected text deletes first, one below or after inserts first, so
// the text lands where it was dropped; beside or inside the selection
// nothing moves. A drag is one undo step, and a drag that moves nothing
// leaves none. While it lasts the window's mouse is captured and the drag
// cursor shows (the arrow while an outline is dragged).
#pragma once

#include <cstdint>

#include "editing/equ_highlight.h"

namespace tavlin {

// The cursors of a drag.
inline constexpr int16_t crArrow = -2;
inline constexpr int16_t crDrag = -12;

class TDocHighlightObj : public TEquHighlightObj {
public:
  using TEquHighlightObj::TEquHighlightObj;
  ~TDocHighlightObj() override;

  std::unique_ptr<TDisplayObj> CloneMe() const override;

  // The right button went down at the point: false when no drag begins
  // (drag or Ctrl-sweep under way, or the point outside the selection).
  bool BeginDrag(TLPoint point);
  // The mouse moved; rightDown tells whether the right button is held.
  void DragOver(TLPoint point, bool rightDown);
  // A button came up; only the right one ends the drag.
  void EndDrag(uint8_t button, TLPoint point);

  // TSelKind::Equations when every highlighted item is an equation, else
  // TSelKind::Block; set when a drag begins.
  TSelKind DragKind = TSelKind::Block;

private:
  // Whether the selection may be dropped at the point: inside the page
  // width, below the top of the document.
  bool MayDropAt(TLPoint point) const;
  // Removes the outline and shows the drag cursor again.
  void CancelMover();
  // The outline dropped: the selection moved to it.
  void DropMover();
  // The selection copied to the caret and deleted where it was, in the
  // order where says; the object that came in last, none when nothing
  // moved.
  TDisplayObj* MoveText(TWhereIs where);
  // The drag moved nothing: its undo step goes.
  void DropUndo();
  // The drag's cursors, each shown until popped again.
  void PushCursor(int16_t cursor);
  void PopCursor();

  // The cursors this highlight pushed and has not popped (a clone has
  // none).
  int PushedCursors = 0;
};

}  // namespace tavlin
