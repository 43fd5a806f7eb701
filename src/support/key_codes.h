// The one table between Qt's keys and the stored keystrokes.
//
// Documents store keystrokes as classic virtual-key codes with shift flags:
// the 16-bit shortcut of persist/key_list.h, the virtual key in the low
// byte and Shift 8192, Ctrl 16384, Alt 32768 above it. The codes are those
// of a US keyboard: letters 65-90, digits 48-57, F1 112 to F24 135, numpad
// digits 96-105 and operators 106-111, arrows 37-40, punctuation 186-192 and
// 219-222. A key that gives a shifted character on a US keyboard ('!' on
// Shift+1, ':' on Shift+;) is stored as its base key with Shift, also when
// the event lacks the Shift flag. A stored shortcut maps back to its base
// key, so that every shortcut the table yields maps back to a key that
// yields it again.
#pragma once

#include <cstdint>

#include <QKeyCombination>
#include <QKeySequence>

namespace tavlin {

// 0 when the key has no virtual-key code. Meta is not stored and is
// ignored; the keypad flag only selects the numpad codes.
uint16_t ShortCutFromQt(Qt::Key key, Qt::KeyboardModifiers modifiers);
uint16_t ShortCutFromQt(QKeyCombination combination);

// Qt::Key_unknown without modifiers when the virtual key has no Qt key.
QKeyCombination QtKeyFromShortCut(uint16_t shortcut);
// Empty when the virtual key has no Qt key.
QKeySequence KeySequenceFromShortCut(uint16_t shortcut);

// The modifier flags of a key set entry (ssShift, ssAlt, ssCtrl).
uint8_t ShiftStateFromQt(Qt::KeyboardModifiers modifiers);

}  // namespace tavlin
