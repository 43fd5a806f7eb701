/*
 * Translates between Qt keys and the 16-bit stored shortcuts, in both directions. Each direction
 * first handles the contiguous ranges (letters, digits, numpad digits, function keys) by
 * arithmetic and then falls back on a search of KeyRows. Several Qt keys can share one virtual
 * key, so the row flags decide which row a search may return. Both directions use the same rows
 * and range constants, which keeps them in step when a key is added.
 */
#include "support/key_codes.h"

#include "persist/key_list.h"

namespace tavlin {

namespace {

// These flags keep both searches unambiguous. Among the rows without ForwardOnly each virtual key
// may occur just once, because the way back takes the first match.
enum TRowFlag : uint8_t {
  KeypadOnly = 1,   // only with the keypad flag; maps back with it
  ForwardOnly = 2,  // another row is the key this code maps back to
  AddsShift = 4,    // the shifted character of the key on a US keyboard
};

struct TKeyRow {
  uint8_t VirtualKey;
  Qt::Key Key;
  uint8_t Flags;
};

// Letters, digits, numpad digits and function keys are ranges, handled in
// code; every other key is a row here.
constexpr TKeyRow KeyRows[] = {
    {8, Qt::Key_Backspace, 0},
    {9, Qt::Key_Tab, 0},
    {9, Qt::Key_Backtab, ForwardOnly | AddsShift},
    {12, Qt::Key_Clear, 0},
    {13, Qt::Key_Return, 0},
    {13, Qt::Key_Enter, ForwardOnly},
    {16, Qt::Key_Shift, 0},
    {17, Qt::Key_Control, 0},
    {18, Qt::Key_Alt, 0},
    {19, Qt::Key_Pause, 0},
    {20, Qt::Key_CapsLock, 0},
    {27, Qt::Key_Escape, 0},
    {32, Qt::Key_Space, 0},
    {33, Qt::Key_PageUp, 0},
    {34, Qt::Key_PageDown, 0},
    {35, Qt::Key_End, 0},
    {36, Qt::Key_Home, 0},
    {37, Qt::Key_Left, 0},
    {38, Qt::Key_Up, 0},
    {39, Qt::Key_Right, 0},
    {40, Qt::Key_Down, 0},
    {44, Qt::Key_Print, 0},
    {44, Qt::Key_SysReq, ForwardOnly},
    {45, Qt::Key_Insert, 0},
    {46, Qt::Key_Delete, 0},
    {47, Qt::Key_Help, 0},
    // Shift with a digit.
    {48, Qt::Key_ParenRight, ForwardOnly | AddsShift},
    {49, Qt::Key_Exclam, ForwardOnly | AddsShift},
    {50, Qt::Key_At, ForwardOnly | AddsShift},
    {51, Qt::Key_NumberSign, ForwardOnly | AddsShift},
    {52, Qt::Key_Dollar, ForwardOnly | AddsShift},
    {53, Qt::Key_Percent, ForwardOnly | AddsShift},
    {54, Qt::Key_AsciiCircum, ForwardOnly | AddsShift},
    {55, Qt::Key_Ampersand, ForwardOnly | AddsShift},
    {56, Qt::Key_Asterisk, ForwardOnly | AddsShift},
    {57, Qt::Key_ParenLeft, ForwardOnly | AddsShift},
    {91, Qt::Key_Meta, 0},
    {91, Qt::Key_Super_L, ForwardOnly},
    // Qt has no text for this key, so no shortcut is shown with it.
    {92, Qt::Key_Super_R, ForwardOnly},
    {93, Qt::Key_Menu, 0},
    // Numpad operators; the numpad digits are a range.
    {106, Qt::Key_Asterisk, KeypadOnly},
    {107, Qt::Key_Plus, KeypadOnly},
    {109, Qt::Key_Minus, KeypadOnly},
    {110, Qt::Key_Period, KeypadOnly},
    {110, Qt::Key_Comma, KeypadOnly | ForwardOnly},
    {111, Qt::Key_Slash, KeypadOnly},
    {144, Qt::Key_NumLock, 0},
    {145, Qt::Key_ScrollLock, 0},
    // Punctuation, unshifted and shifted.
    {186, Qt::Key_Semicolon, 0},
    {186, Qt::Key_Colon, ForwardOnly | AddsShift},
    {187, Qt::Key_Equal, 0},
    {187, Qt::Key_Plus, ForwardOnly | AddsShift},
    {188, Qt::Key_Comma, 0},
    {188, Qt::Key_Less, ForwardOnly | AddsShift},
    {189, Qt::Key_Minus, 0},
    {189, Qt::Key_Underscore, ForwardOnly | AddsShift},
    {190, Qt::Key_Period, 0},
    {190, Qt::Key_Greater, ForwardOnly | AddsShift},
    {191, Qt::Key_Slash, 0},
    {191, Qt::Key_Question, ForwardOnly | AddsShift},
    {192, Qt::Key_QuoteLeft, 0},
    {192, Qt::Key_AsciiTilde, ForwardOnly | AddsShift},
    {219, Qt::Key_BracketLeft, 0},
    {219, Qt::Key_BraceLeft, ForwardOnly | AddsShift},
    {220, Qt::Key_Backslash, 0},
    {220, Qt::Key_Bar, ForwardOnly | AddsShift},
    {221, Qt::Key_BracketRight, 0},
    {221, Qt::Key_BraceRight, ForwardOnly | AddsShift},
    {222, Qt::Key_Apostrophe, 0},
    {222, Qt::Key_QuoteDbl, ForwardOnly | AddsShift},
};

// The numpad digits take the ten codes from 96 to 105, and the function keys the 24 codes from 112
// to 135.
constexpr uint8_t NumpadFirst = 96;
constexpr uint8_t FunctionFirst = 112;
constexpr int FunctionKeys = 24;

// Rows for the keypad flag first, so that the numpad operators win over
// the punctuation keys that give the same character; any other key with the
// keypad flag (a numpad key with Num Lock off) is its ordinary key.
const TKeyRow* RowOfKey(Qt::Key key, bool keypad) {
  if (keypad)
    for (const TKeyRow& row : KeyRows)
      if ((row.Flags & KeypadOnly) && row.Key == key) return &row;
  // Without the keypad flag the numpad rows must be skipped, since they stand earlier in the
  // table: Key_Plus would otherwise match 107 instead of 187 with Shift.
  for (const TKeyRow& row : KeyRows)
    if (!(row.Flags & KeypadOnly) && row.Key == key) return &row;
  return nullptr;
}

// Skips the aliases, so 187 gives Key_Equal and not Key_Plus. A code whose rows are all
// ForwardOnly, such as 92, finds nothing here although ShortCutFromQt can produce it.
const TKeyRow* RowOfVirtualKey(uint8_t virtualKey) {
  for (const TKeyRow& row : KeyRows)
    if (!(row.Flags & ForwardOnly) && row.VirtualKey == virtualKey) return &row;
  return nullptr;
}

uint16_t ModifierFlags(Qt::KeyboardModifiers modifiers) {
  uint16_t flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= scShift;
  if (modifiers & Qt::ControlModifier) flags |= scCtrl;
  if (modifiers & Qt::AltModifier) flags |= scAlt;
  return flags;
}

}  // namespace

// Ctrl with Key_Plus on the main keyboard finds row 187, which adds Shift: 16384 + 8192 + 187 =
// 24763. The same key with the keypad flag finds row 107 and gives 16384 + 107 = 16491.
uint16_t ShortCutFromQt(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  uint16_t flags = ModifierFlags(modifiers);
  uint8_t virtualKey = 0;
  // Must come before the plain digit test, which would also accept these keys: numpad 5 has to
  // become 96 + 5 = 101, not 53.
  if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
    virtualKey = static_cast<uint8_t>(NumpadFirst + (key - Qt::Key_0));
  } else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    // Qt numbers these keys by their ASCII codes, which are the virtual-key codes too, so a cast
    // is enough.
    virtualKey = static_cast<uint8_t>(key);
  } else if (key >= Qt::Key_F1 && key < Qt::Key_F1 + FunctionKeys) {
    virtualKey = static_cast<uint8_t>(FunctionFirst + (key - Qt::Key_F1));
  } else if (const TKeyRow* row = RowOfKey(key, keypad)) {
    virtualKey = row->VirtualKey;
    // Set even when the event has no Shift flag; Key_Backtab alone gives 8192 + 9 = 8201.
    if (row->Flags & AddsShift) flags |= scShift;
  }
  // A key without a code gives 0 whatever modifiers are held, so a result never consists of
  // modifier flags alone.
  return virtualKey == 0 ? 0 : static_cast<uint16_t>(flags | virtualKey);
}

uint16_t ShortCutFromQt(QKeyCombination combination) {
  return ShortCutFromQt(combination.key(), combination.keyboardModifiers());
}

QKeyCombination QtKeyFromShortCut(uint16_t shortcut) {
  const auto virtualKey = static_cast<uint8_t>(shortcut & 0xFF);
  Qt::KeyboardModifiers modifiers;
  if (shortcut & scShift) modifiers |= Qt::ShiftModifier;
  if (shortcut & scCtrl) modifiers |= Qt::ControlModifier;
  if (shortcut & scAlt) modifiers |= Qt::AltModifier;
  Qt::Key key = Qt::Key_unknown;
  // Digits are answered here and stay digits under Shift: 8192 + 49 gives Shift with Key_1, not
  // Key_Exclam.
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
    key = static_cast<Qt::Key>(virtualKey);
  } else if (virtualKey >= NumpadFirst && virtualKey < NumpadFirst + 10) {
    key = static_cast<Qt::Key>(Qt::Key_0 + (virtualKey - NumpadFirst));
    // Needed for the way back: without this flag Key_5 from code 101 would be stored as 53.
    modifiers |= Qt::KeypadModifier;
  } else if (virtualKey >= FunctionFirst && virtualKey < FunctionFirst + FunctionKeys) {
    key = static_cast<Qt::Key>(Qt::Key_F1 + (virtualKey - FunctionFirst));
  } else if (const TKeyRow* row = RowOfVirtualKey(virtualKey)) {
    key = row->Key;
    // Likewise for the operators: 107 without the keypad flag would return as 187 with Shift.
    if (row->Flags & KeypadOnly) modifiers |= Qt::KeypadModifier;
  }
  // Drops the modifiers gathered above, so that every shortcut without a Qt key gives one and the
  // same value.
  if (key == Qt::Key_unknown) return QKeyCombination(Qt::Key_unknown);
  return QKeyCombination(modifiers, key);
}

QKeySequence KeySequenceFromShortCut(uint16_t shortcut) {
  const QKeyCombination combination = QtKeyFromShortCut(shortcut);
  // Without this test the sequence would hold Key_unknown as its key and would not count as empty.
  if (combination.key() == Qt::Key_unknown) return QKeySequence();
  return QKeySequence(combination);
}

// Key set entries have their own flag bits (ssShift, ssAlt, ssCtrl), so the sc flags from
// ModifierFlags cannot be used in their place.
uint8_t ShiftStateFromQt(Qt::KeyboardModifiers modifiers) {
  uint8_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

}  // namespace tavlin
