/*
 * Hands each input record to the target's handler for its kind; a key-down also leaves the state
 * that decides whether the key presses after it are typed.
 */
#include "editing/queue_obj.h"

#include "persist/key_list.h"

namespace tavlin::input {

void TQKeyDown::ApplyTo(TInputTarget& target, TKeyState& keys) const {
  keys.LastShortCut = Key == 0 ? 0 : ShortCutOf(Key, Shift);
  keys.Unconsumed = true;
  // Clearing both fields makes the key presses that follow do nothing.
  if (target.KeyDown(*this)) keys = TKeyState{};
}

void TQKeyPress::ApplyTo(TInputTarget& target, TKeyState& keys) const {
  if (keys.Unconsumed) target.KeyPress(*this, keys.LastShortCut);
}

void TQMouseDown::ApplyTo(TInputTarget& target, TKeyState&) const {
  target.MouseDown(*this);
}

void TQMouseUp::ApplyTo(TInputTarget& target, TKeyState&) const {
  target.MouseUp(*this);
}

void TQMouseDblClick::ApplyTo(TInputTarget& target, TKeyState&) const {
  target.DblClick(*this);
}

}  // namespace tavlin::input
