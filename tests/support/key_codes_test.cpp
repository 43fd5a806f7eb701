/*
 * Checks the translation between Qt key presses and 16-bit shortcuts, which hold a virtual key
 * code in the low byte and Shift, Ctrl and Alt as flags above it. One table drives the direction
 * from Qt, a shorter one drives the way back, and two sweeps over all 256 codes and eight modifier
 * sets test that both directions agree and that the shortcut texts match Qt's. Several Qt keys can
 * share one shortcut, so the way back yields a single base key.
 */
#include "support/key_codes.h"

#include <string>

#include <gtest/gtest.h>

#include "persist/key_list.h"

namespace tavlin {
namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
// Tells keypad keys from those of the main block: Key_0 is stored as 96 with this flag and as 48
// without it.
constexpr Qt::KeyboardModifiers Keypad = Qt::KeypadModifier;

// The eight combinations of the three stored flags, which the sweeps below apply to each virtual
// key.
constexpr uint16_t ModifierSets[] = {
    0, scShift, scCtrl, scAlt, scCtrl | scShift, scAlt | scShift, scCtrl | scAlt, scCtrl | scAlt | scShift,
};

// One row serves both directions: key and modifiers are the input when translating from Qt and the
// expected result when translating back.
struct TQtToStored {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  uint16_t ShortCut;
};

// What Qt delivers for a key press on a US keyboard, and what is stored.
const TQtToStored FromQtRows[] = {
    {Qt::Key_A, None, 65},
    {Qt::Key_Z, Ctrl, scCtrl | 90},
    {Qt::Key_A, Ctrl | Shift, scCtrl | scShift | 65},
    {Qt::Key_Q, Alt | Ctrl, scAlt | scCtrl | 81},
    {Qt::Key_0, None, 48},
    {Qt::Key_9, Ctrl, scCtrl | 57},
    {Qt::Key_Exclam, Shift, scShift | 49},
    {Qt::Key_Exclam, Ctrl | Shift, scCtrl | scShift | 49},
    {Qt::Key_ParenRight, Shift, scShift | 48},
    {Qt::Key_ParenLeft, Shift, scShift | 57},
    {Qt::Key_Asterisk, Shift, scShift | 56},
    // An event without its Shift flag still names a shifted key.
    {Qt::Key_Colon, None, scShift | 186},
    {Qt::Key_F1, None, 112},
    {Qt::Key_F5, Shift, scShift | 116},
    {Qt::Key_F12, Alt, scAlt | 123},
    {Qt::Key_F24, None, 135},
    {Qt::Key_0, Keypad, 96},
    {Qt::Key_9, Keypad | Ctrl, scCtrl | 105},
    {Qt::Key_Asterisk, Keypad, 106},
    {Qt::Key_Plus, Keypad, 107},
    {Qt::Key_Minus, Keypad, 109},
    {Qt::Key_Period, Keypad, 110},
    {Qt::Key_Comma, Keypad, 110},
    {Qt::Key_Slash, Keypad, 111},
    {Qt::Key_Enter, Keypad, 13},
    {Qt::Key_Home, Keypad, 36},
    {Qt::Key_Return, None, 13},
    {Qt::Key_Backspace, None, 8},
    {Qt::Key_Tab, None, 9},
    {Qt::Key_Backtab, Shift, scShift | 9},
    {Qt::Key_Escape, None, 27},
    {Qt::Key_Space, Ctrl, scCtrl | 32},
    {Qt::Key_PageUp, None, 33},
    {Qt::Key_PageDown, Ctrl | Shift, scCtrl | scShift | 34},
    {Qt::Key_End, None, 35},
    {Qt::Key_Home, None, 36},
    {Qt::Key_Left, None, 37},
    {Qt::Key_Up, None, 38},
    {Qt::Key_Right, None, 39},
    {Qt::Key_Down, Shift, scShift | 40},
    {Qt::Key_Insert, None, 45},
    {Qt::Key_Delete, Ctrl, scCtrl | 46},
    {Qt::Key_Shift, Shift, scShift | 16},
    {Qt::Key_Control, Ctrl, scCtrl | 17},
    {Qt::Key_Alt, Alt, scAlt | 18},
    {Qt::Key_Semicolon, Ctrl, scCtrl | 186},
    {Qt::Key_Equal, None, 187},
    {Qt::Key_Plus, Shift, scShift | 187},
    {Qt::Key_Comma, None, 188},
    {Qt::Key_Less, Shift, scShift | 188},
    {Qt::Key_Minus, Ctrl, scCtrl | 189},
    {Qt::Key_Underscore, Shift, scShift | 189},
    {Qt::Key_Period, None, 190},
    {Qt::Key_Greater, Shift, scShift | 190},
    {Qt::Key_Slash, None, 191},
    {Qt::Key_Question, Shift, scShift | 191},
    {Qt::Key_QuoteLeft, None, 192},
    {Qt::Key_AsciiTilde, Shift, scShift | 192},
    {Qt::Key_BracketLeft, Ctrl, scCtrl | 219},
    {Qt::Key_BraceLeft, Shift, scShift | 219},
    {Qt::Key_Backslash, None, 220},
    {Qt::Key_Bar, Shift, scShift | 220},
    {Qt::Key_BracketRight, None, 221},
    {Qt::Key_BraceRight, Shift, scShift | 221},
    {Qt::Key_Apostrophe, None, 222},
    {Qt::Key_QuoteDbl, Shift, scShift | 222},
    {Qt::Key_A, Qt::MetaModifier | Ctrl, scCtrl | 65},
    // Keys without a US virtual key are not stored.
    {Qt::Key_Adiaeresis, None, 0},
    {Qt::Key_unknown, Ctrl, 0},
    {Qt::Key_F25, None, 0},
};

// Qt names the character typed, while the shortcut stores the key that was pressed. Key_Exclam
// with Shift thus becomes scShift | 49, the code of the digit 1. Keypad Home shares 36 with the
// ordinary Home, and Meta is dropped because no stored flag exists for it. A key without a code
// gives 0 even with Ctrl held, so the modifier is not stored alone.
TEST(KeyCodes, QtKeysGiveTheStoredShortCut) {
  for (const TQtToStored& row : FromQtRows) {
    EXPECT_EQ(ShortCutFromQt(row.Key, row.Modifiers), row.ShortCut)
        << QKeySequence(QKeyCombination(row.Modifiers, row.Key)).toString().toStdString();
    // The overload taking a combined key must agree with the one taking the parts.
    EXPECT_EQ(ShortCutFromQt(QKeyCombination(row.Modifiers, row.Key)), row.ShortCut);
  }
}

// The way back names the unshifted key and leaves Shift as a modifier: scShift | 49 gives Key_1
// with Shift, not Key_Exclam, and scShift | 9 gives Key_Tab, not Key_Backtab. Codes such as 96 and
// 111 regain the keypad flag, without which they would translate to the main block's codes.
TEST(KeyCodes, StoredShortCutsGiveTheirBaseKey) {
  const TQtToStored rows[] = {
      {Qt::Key_A, Ctrl, scCtrl | 65},
      {Qt::Key_1, Shift, scShift | 49},
      {Qt::Key_Semicolon, Shift, scShift | 186},
      {Qt::Key_Equal, Shift, scShift | 187},
      {Qt::Key_0, Keypad, 96},
      {Qt::Key_Slash, Keypad, 111},
      {Qt::Key_Return, None, 13},
      {Qt::Key_Tab, Shift, scShift | 9},
      {Qt::Key_F9, Alt | Ctrl | Shift, scAlt | scCtrl | scShift | 120},
      {Qt::Key_PageDown, Ctrl | Shift, scCtrl | scShift | 34},
      {Qt::Key_Apostrophe, Ctrl, scCtrl | 222},
  };
  for (const TQtToStored& row : rows)
    EXPECT_EQ(QtKeyFromShortCut(row.ShortCut), QKeyCombination(row.Modifiers, row.Key)) << row.ShortCut;
  // Code 83 is the letter S, so this is Ctrl+S as a menu would hold it.
  EXPECT_EQ(KeySequenceFromShortCut(scCtrl | 83), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST(KeyCodes, VirtualKeysWithoutAQtKeyGiveNothing) {
  // Covers no key at all, a modifier without a key, and two codes without a Qt key, one of them
  // with Alt.
  for (uint16_t shortcut : {uint16_t(0), uint16_t(scCtrl), uint16_t(255), uint16_t(scAlt | 7)}) {
    EXPECT_EQ(QtKeyFromShortCut(shortcut).key(), Qt::Key_unknown) << shortcut;
    EXPECT_TRUE(KeySequenceFromShortCut(shortcut).isEmpty()) << shortcut;
  }
}

// Every shortcut with a Qt key comes back from that key unchanged, so a
// keystroke bound through a menu is found again when it is pressed.
TEST(KeyCodes, EveryMappedShortCutRoundTrips) {
  int mapped = 0;
  for (int virtualKey = 0; virtualKey < 256; ++virtualKey)
    for (uint16_t modifiers : ModifierSets) {
      // The operands promote to int, so the result is cast back to the stored 16-bit width.
      const auto shortcut = static_cast<uint16_t>(modifiers | virtualKey);
      const QKeyCombination key = QtKeyFromShortCut(shortcut);
      // Codes without a Qt key cannot make the trip. For the rest the modifiers must survive as
      // well: scShift | 186 becomes Key_Semicolon with Shift, and the way from Qt must add neither
      // a second meaning nor lose the flag.
      if (key.key() == Qt::Key_unknown) continue;
      ++mapped;
      EXPECT_EQ(ShortCutFromQt(key), shortcut) << shortcut;
    }
  // Without this count the test would pass even if each code were skipped as unknown.
  EXPECT_GT(mapped, 0);
}

// The result uses the ss flags, a separate set from the sc flags in shortcuts. Keypad and Meta
// have no counterpart and are dropped.
TEST(KeyCodes, ShiftStateUsesTheKeySetFlags) {
  EXPECT_EQ(ShiftStateFromQt(None), 0);
  EXPECT_EQ(ShiftStateFromQt(Shift), ssShift);
  EXPECT_EQ(ShiftStateFromQt(Ctrl | Shift | Keypad), ssCtrl | ssShift);
  EXPECT_EQ(ShiftStateFromQt(Alt | Ctrl | Qt::MetaModifier), ssAlt | ssCtrl);
}

// ShortCutText falls back to the toolkit's text for everything but plain
// letters and shifted characters; on Linux that text is Qt's. Keys that
// cannot be bound (Shift, Ctrl, Alt alone, Caps Lock, Num Lock ...) have no
// text of their own and are left out.
TEST(KeyCodes, ShortCutTextIsQtsPortableText) {
  int compared = 0;
  for (int virtualKey = 0; virtualKey < 256; ++virtualKey)
    for (uint16_t modifiers : ModifierSets) {
      const auto shortcut = static_cast<uint16_t>(modifiers | virtualKey);
      const QKeySequence sequence = KeySequenceFromShortCut(shortcut);
      const bool plainLetter = modifiers == 0 && virtualKey >= 'A' && virtualKey <= 'Z';
      // A text of one character under Shift alone is taken as the shifted character itself, which
      // Qt would write as "Shift+" and a key.
      const bool shiftedCharacter = modifiers == scShift && ShortCutText(shortcut).size() == 1;
      const std::string text = ShortCutText(shortcut);
      // An empty sequence has no Qt text to compare with, and an empty text marks a key that has
      // no name here.
      if (sequence.isEmpty() || text.empty() || plainLetter || shiftedCharacter) continue;
      ++compared;
      // PortableText does not depend on the user's language, so the comparison holds in any
      // locale.
      EXPECT_EQ(text, sequence.toString(QKeySequence::PortableText).toStdString()) << shortcut;
    }
  // Guards against the exclusions above swallowing the whole sweep.
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace tavlin
