// The selection swept with the left mouse button: a click places the
// caret, a drag inside one paragraph selects text, inside or onto one
// equation a part of it (equation mode on release), and anything wider a
// block. Begun with Ctrl while equation parts are highlighted, the sweep
// is a drop: the earlier selection stays as the secondary highlight while
// the new one is swept, and on release (Ctrl still held) the earlier parts
// fill the "DefBox" placeholders of the swept parts, or, when those hold
// none, the "CtrlClick" engine runs on each swept part with each earlier
// part as its previous highlight. The earlier selection is the selection
// again afterwards. The highlight also moves as a whole (MoveTo, which the
// mover of a right-button drag calls when it drops).
//
// Points are in document coordinates; the window converts its mouse
// records. shift holds ssShift, ssAlt and ssCtrl (persist/key_list.h).
// While the button is down the mode is THighlightMode::Sweep or
// THighlightMode::CtrlSweep; SweepPoint and SweepCaret exist only then, and
// SavedHighlight and PendingUndo only during a Ctrl-sweep.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editing/base_highlight.h"
#include "editing/selection_undo.h"

namespace tavlin {

class TMathEngList;

class TMouseHighlightObj : public TBaseHighlightObj {
public:
  using TBaseHighlightObj::TBaseHighlightObj;
  ~TMouseHighlightObj() override;

  std::unique_ptr<TDisplayObj> CloneMe() const override;
  // Also the sweep's points; a Ctrl-sweep's saved highlight and pending
  // undo stay the gesture's own.
  void Assign(const TBaseHighlightObj& other) override;
  // Moves the selection as a whole so that its top-left corner comes to
  // (x, y): the selected parts are copied, deleted and inserted again
  // there, moved and highlighted, each move recorded.
  void MoveTo(int32_t x, int32_t y, TAnchor anchor) override;
  // Entering THighlightMode::CtrlSweep keeps the selection as the
  // secondary highlight and a clone of it in SavedHighlight; leaving it
  // makes that selection the primary one again.
  void SetMode(THighlightMode mode) override;

  // The left button went down at the point.
  void MouseDown(TLPoint point, uint8_t shift);
  // The mouse moved with the left button held.
  void MouseMove(TLPoint point);
  // A button came up: anything but the left one is refused with a beep.
  void MouseUp(uint8_t button, TLPoint point, uint8_t shift);

  std::unique_ptr<TBaseHighlightObj> SavedHighlight;
  std::unique_ptr<THighlightUndo> PendingUndo;
  std::unique_ptr<TPointObj> SweepPoint;
  std::unique_ptr<TPointObj> SweepCaret;

private:
  // The end of a sweep that found no equation to select: caret mode at
  // the top of the line under the caret.
  void CaretAtLineTop();
  // The end of a plain sweep, by the kind it made.
  void EndSweep();
  struct TDropTarget;
  struct TDrop;
  // The end of a Ctrl-sweep: the drop when Ctrl is still held, and the
  // earlier selection back in any case.
  void EndCtrlSweep(uint8_t shift);
  // The swept parts of a Ctrl-sweep and the earlier parts, gathered before
  // the earlier selection is the primary one again.
  std::unique_ptr<TDrop> CollectDrop();
  // The drop onto the swept parts, the earlier selection showing as it
  // did before the gesture; true when any equation changed. The undo
  // records follow the pending undo, which is pushed first.
  bool ApplyDrop(TDrop& drop);
  // One swept equation's part: its "DefBox" placeholders take the sources
  // in turn, the last source all remaining ones.
  bool FillBoxes(TMathObj& equation, TMathObj& target, std::vector<TMathObj*>& sources);
  // One swept part: the "CtrlClick" engine runs on it with each earlier
  // part as the previous highlight, each result replacing it.
  bool RunCtrlClick(TMathEngList& engines, TMathObj& equation, TMathObj& target, const TSetObj& previous);
  // After an equation changed: the automatic rules, its layout again and
  // the calculation details.
  void Changed(TMathObj& equation);
};

// Undo kinds of the mouse gestures.
inline constexpr uint8_t uaDragMove = 11;
inline constexpr uint8_t uaCtrlSweep = 26;

}  // namespace tavlin
