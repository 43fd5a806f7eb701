/*
 * Registers shortcuts by their 16-bit code, tests keys against sets of key classes, and turns a
 * shortcut into display text. AddMenu fills the registry by walking a menu tree, and the lookups
 * all go through Find, which relies on the sorted order set by Compare and KeyOf. The key sets are
 * separate: the two Build functions fill them with pairs of modifier flags and class, and Contains
 * tests a keystroke against those pairs.
 */
#include "persist/key_list.h"

#include <array>

namespace tavlin {

int TKeyList::Compare(TKey key1, TKey key2) const {
  uint16_t k1 = *static_cast<const uint16_t*>(key1);
  uint16_t k2 = *static_cast<const uint16_t*>(key2);
  // Because the codes are unsigned, those with Alt (32768 and up) sort last; as signed numbers
  // they would come first.
  return k1 > k2 ? 1 : k1 < k2 ? -1 : 0;
}

TSortedCollection::TKey TKeyList::KeyOf(const TObject* item) const {
  // Points into the item itself, so the key must not change while the item is in the list, or the
  // binary search loses its order.
  return &static_cast<const TKeyObj*>(item)->Key;
}

TKeyObj* TKeyList::Find(uint16_t key) const {
  int index;
  // Search takes the address of a uint16_t, the same form that KeyOf returns and Compare reads.
  return Search(&key, index) ? At<TKeyObj>(index) : nullptr;
}

TKeyObj* TKeyList::Remove(uint16_t key) {
  int index;
  if (!Search(&key, index)) return nullptr;
  // Delete does not free the entry, so the caller must.
  return static_cast<TKeyObj*>(Delete(index));
}

void TKeyList::AddMenu(const TMenuItemView& item, const std::string& path) {
  std::string itemPath = path.empty() ? item.Caption() : path + "->" + item.Caption();
  // A shortcut met again (the same command in two menus) keeps its first
  // entry: that caption names a menu command carrying the key.
  uint16_t shortcut = item.ShortCut();
  if (shortcut != 0 && !Find(shortcut))
    TSortedCollection::Add(std::make_unique<TKeyObj>(shortcut, itemPath, MenuCommand));
  // Submenus are walked even when this item has no shortcut. An item "Open" under "File" is
  // registered as "File->Open".
  for (int i = 0; i < item.ItemCount(); ++i) AddMenu(item.Item(i), itemPath);
}

bool TKeyList::IsUsed(uint16_t key) const {
  return Find(key) != nullptr;
}

std::string TKeyList::UsedBy(uint16_t key) const {
  const TKeyObj* entry = Find(key);
  return entry ? entry->Caption : std::string();
}

uint8_t TKeyList::KeyKind(uint16_t key) const {
  const TKeyObj* entry = Find(key);
  // Since 0 means a free key, an entry needs a non-zero kind to be told apart from none.
  return entry ? entry->Kind : 0;
}

bool KeyInClass(TKeyClass kind, uint16_t key) {
  // Letter keys have the codes of the capital letters, so a lower-case character code never
  // matches here.
  bool letter = key >= 'A' && key <= 'Z';
  bool digit = key >= '0' && key <= '9';
  switch (kind) {
    case TKeyClass::SpaceAndLetters: return key == ' ' || letter;
    case TKeyClass::Digits: return digit;
    case TKeyClass::SpaceDigitsLetters: return key == ' ' || digit || letter;
    case TKeyClass::FunctionKeys: return key >= 113 && key <= 120;
    case TKeyClass::NoKeys: return false;
    case TKeyClass::Punctuation: return (key >= 187 && key <= 192) || (key >= 219 && key <= 222);
  }
  // Reached for a value outside the enumerators, which the enum's int32_t base can hold.
  return false;
}

bool TKeySetList::Contains(uint8_t shift, uint16_t virtualKey) const {
  for (TObject* item : *this) {
    const auto* entry = static_cast<const TKeySetObj*>(item);
    // The flags must match exactly: an entry for Ctrl (4) does not cover Shift+Ctrl (5), which is
    // why the Build functions list each combination separately.
    if (entry->Shift == shift && KeyInClass(entry->Kind, virtualKey)) return true;
  }
  return false;
}

void BuildShortCutKeys(TKeySetList& keys) {
  keys.Add(ssCtrl, TKeyClass::SpaceDigitsLetters);
  keys.Add(ssShift | ssCtrl, TKeyClass::SpaceDigitsLetters);
  keys.Add(ssCtrl, TKeyClass::Punctuation);
  keys.Add(ssShift | ssCtrl, TKeyClass::Punctuation);
  for (uint8_t shift : {uint8_t{0}, ssAlt, ssCtrl, ssShift, uint8_t(ssShift | ssCtrl)})
    keys.Add(shift, TKeyClass::FunctionKeys);
}

void BuildTypingKeys(TKeySetList& keys) {
  keys.Add(0, TKeyClass::SpaceAndLetters);
  keys.Add(ssShift, TKeyClass::SpaceAndLetters);
  // Digits are entered with Shift only, so this set contains Shift+1 but not a plain 1.
  keys.Add(ssShift, TKeyClass::Digits);
  keys.Add(0, TKeyClass::Punctuation);
  keys.Add(ssShift, TKeyClass::Punctuation);
}

namespace {

// The name the platform gives a virtual key, as in "Ctrl+PgUp"; empty for
// keys that have none.
std::string KeyName(uint8_t key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  // Code 112 gives F1 and 135 gives F24.
  if (key >= 112 && key <= 135) return std::string("F").append(std::to_string(key - 111));
  // "Num+" is part of the key's name here, not a modifier: code 96 gives "Num+0".
  if (key >= 96 && key <= 105) return std::string("Num+").append(1, static_cast<char>('0' + key - 96));
  switch (key) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case 13: return "Return";
    case 19: return "Pause";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return "PgUp";
    case 34: return "PgDown";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 44: return "Print";
    case 45: return "Ins";
    case 46: return "Del";
    case 106: return "Num+*";
    case 107: return "Num++";
    case 109: return "Num+-";
    case 110: return "Num+.";
    case 111: return "Num+/";
    case 186: return ";";
    case 187: return "=";
    case 188: return ",";
    case 189: return "-";
    case 190: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    default: return "";
  }
}

// The character that Shift gives on a digit or punctuation key, or 0.
char ShiftedChar(uint8_t key) {
  // Indexed by the digit, in the order 0 to 9 of a US keyboard: key '1' gives '!'.
  static constexpr std::array<char, 10> digits = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};
  if (key >= '0' && key <= '9') return digits[key - '0'];
  switch (key) {
    case 186: return ':';
    case 187: return '+';
    case 188: return '<';
    case 189: return '_';
    case 190: return '>';
    case 191: return '?';
    case 192: return '~';
    case 219: return '{';
    case 220: return '|';
    case 221: return '}';
    case 222: return '"';
    default: return 0;
  }
}

}  // namespace

std::string ShortCutText(uint16_t shortcut) {
  auto key = static_cast<uint8_t>(shortcut & 0xFF);
  uint16_t modifiers = shortcut & (scShift | scCtrl | scAlt);
  // Must come before KeyName, which would give the capital letter.
  if (modifiers == 0 && key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
  if (modifiers == scShift)
    if (char shifted = ShiftedChar(key)) return std::string(1, shifted);
  std::string name = KeyName(key);
  // A key without a name gives empty text, even with modifiers, rather than a bare "Ctrl+".
  if (name.empty()) return "";
  std::string text;
  // Modifiers appear in this fixed order: 24625 (16384 + 8192 + 49) gives "Ctrl+Shift+1", while
  // 8241 (8192 + 49) has already returned "!".
  if (modifiers & scCtrl) text += "Ctrl+";
  if (modifiers & scAlt) text += "Alt+";
  if (modifiers & scShift) text += "Shift+";
  return text + name;
}

}  // namespace tavlin
