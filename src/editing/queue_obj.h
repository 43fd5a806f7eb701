// The records of the input queue: one keyboard or mouse event of the
// document window, kept until the window is idle enough to act on it.
//
// These are the input-event records, not the engines' queue items of
// engines/queue_list.h, which carry the same class name `TQueueObj`; the
// records live in namespace tavlin::input so that the two never meet. A
// record is applied to a `TInputTarget`, the object that turns input into
// edits, and knows nothing of what the target does with it.
#pragma once

#include <cstdint>

#include "persist/object.h"

namespace tavlin::input {

class TQKeyDown;
class TQKeyPress;
class TQMouseDown;
class TQMouseUp;
class TQMouseDblClick;

// What the records of the queue are applied to, one at a time, never
// while another is being applied.
class TInputTarget {
public:
  TInputTarget() = default;
  TInputTarget(const TInputTarget&) = delete;
  TInputTarget& operator=(const TInputTarget&) = delete;
  virtual ~TInputTarget() = default;

  // True when the key was consumed: the character that the key-down brings
  // (if any) is then not typed.
  virtual bool KeyDown(const TQKeyDown& key) = 0;
  // A character whose key-down was not consumed; shortCut is that
  // key-down's shortcut (persist/key_list.h), 0 for a key without a code.
  virtual void KeyPress(const TQKeyPress& key, uint16_t shortCut) = 0;
  virtual void MouseDown(const TQMouseDown& mouse) = 0;
  virtual void MouseUp(const TQMouseUp& mouse) = 0;
  virtual void DblClick(const TQMouseDblClick& mouse) = 0;
  // Engines of the document are running: input waits until they end.
  virtual bool EnginesRunning() const = 0;
};

// What the key-down records leave for the key presses that follow them.
struct TKeyState {
  // The shortcut of the last key-down that was not consumed; 0 when it was
  // consumed, and for a key without a virtual-key code (a letter that a US
  // keyboard lacks).
  uint16_t LastShortCut = 0;
  // The last key-down was not consumed: its character is typed. Kept apart
  // from LastShortCut, which a key without a code leaves 0.
  bool Unconsumed = false;
};

class TQueueObj : public TObject {
public:
  virtual void ApplyTo(TInputTarget& target, TKeyState& keys) const = 0;
};

class TQKeyDown : public TQueueObj {
public:
  TQKeyDown(uint16_t key, uint8_t shift, uint8_t listShowing, bool repeat)
      : Key(key), Shift(shift), ListShowing(listShowing), Repeat(repeat) {}
  void ApplyTo(TInputTarget& target, TKeyState& keys) const override;

  // Virtual key code.
  uint16_t Key;
  // ssShift, ssAlt, ssCtrl (persist/key_list.h).
  uint8_t Shift;
  // 1 when a completion list was showing at the key-down.
  uint8_t ListShowing;
  // The key was already down: an auto-repeat, which its release drops.
  bool Repeat;
};

class TQKeyPress : public TQueueObj {
public:
  explicit TQKeyPress(uint8_t ch) : Char(ch) {}
  void ApplyTo(TInputTarget& target, TKeyState& keys) const override;

  // Windows-1252.
  uint8_t Char;
  uint8_t Spare = 0;
};

// Buttons of mouse records.
inline constexpr uint8_t mbLeft = 0;
inline constexpr uint8_t mbRight = 1;
inline constexpr uint8_t mbMiddle = 2;

// The fields that mouse-down and mouse-up records share; neither is the
// other, so that telling them apart never depends on the order of a test.
class TQMouseObj : public TQueueObj {
public:
  TQMouseObj(uint8_t button, uint8_t shift, int32_t x, int32_t y) : Button(button), Shift(shift), X(x), Y(y) {}

  uint8_t Button;
  // Shift and button state.
  uint8_t Shift;
  // Client coordinates in pixels.
  int32_t X;
  int32_t Y;
};

class TQMouseDown : public TQMouseObj {
public:
  using TQMouseObj::TQMouseObj;
  void ApplyTo(TInputTarget& target, TKeyState& keys) const override;
};

class TQMouseUp : public TQMouseObj {
public:
  using TQMouseObj::TQMouseObj;
  void ApplyTo(TInputTarget& target, TKeyState& keys) const override;
};

class TQMouseDblClick : public TQueueObj {
public:
  void ApplyTo(TInputTarget& target, TKeyState& keys) const override;
};

}  // namespace tavlin::input
