// Keystrokes: the shortcut registry of a document, the key-class sets that
// say which keys may be bound, and the text by which a keystroke is shown.
//
// A shortcut is a 16-bit code: the virtual-key code in the low byte and the
// modifier bits Shift 8192, Ctrl 16384, Alt 32768. The registry is sorted by
// that code as an unsigned number and allows equal keys.
#pragma once

#include <cstdint>
#include <string>

#include "persist/collection.h"

namespace tavlin {

inline constexpr uint16_t scShift = 8192;
inline constexpr uint16_t scCtrl = 16384;
inline constexpr uint16_t scAlt = 32768;

// The virtual keys the editing code handles by name.
inline constexpr uint16_t vkBack = 8;
inline constexpr uint16_t vkTab = 9;
inline constexpr uint16_t vkReturn = 13;
inline constexpr uint16_t vkEscape = 27;
inline constexpr uint16_t vkPrior = 33;
inline constexpr uint16_t vkNext = 34;
inline constexpr uint16_t vkEnd = 35;
inline constexpr uint16_t vkHome = 36;
inline constexpr uint16_t vkLeft = 37;
inline constexpr uint16_t vkUp = 38;
inline constexpr uint16_t vkRight = 39;
inline constexpr uint16_t vkDown = 40;
inline constexpr uint16_t vkInsert = 45;
inline constexpr uint16_t vkDelete = 46;
inline constexpr uint16_t vkF2 = 113;

// Modifier flags of a key set entry.
inline constexpr uint8_t ssShift = 1;
inline constexpr uint8_t ssAlt = 2;
inline constexpr uint8_t ssCtrl = 4;

// The shortcut of a virtual key (its low byte) under a key set's modifier
// flags.
constexpr uint16_t ShortCutOf(uint16_t virtualKey, uint8_t shift) {
  return static_cast<uint16_t>((virtualKey & 0xFF) | ((shift & ssShift) ? scShift : 0) |
                               ((shift & ssCtrl) ? scCtrl : 0) | ((shift & ssAlt) ? scAlt : 0));
}

class TKeyObj : public TObject {
public:
  TKeyObj(uint16_t key, std::string caption, uint8_t kind) : Key(key), Caption(std::move(caption)), Kind(kind) {}
  uint16_t Key;
  std::string Caption;
  uint8_t Kind;
};

// A menu as the registry walks it; the shell adapts its menus to this.
class TMenuItemView {
public:
  virtual ~TMenuItemView() = default;
  virtual std::string Caption() const = 0;
  virtual uint16_t ShortCut() const = 0;  // 0 for none
  virtual int ItemCount() const = 0;
  virtual const TMenuItemView& Item(int index) const = 0;
};

class TKeyList : public TSortedCollection {
public:
  static constexpr uint8_t MenuCommand = 1;

  TKeyList() { Duplicates = Allow; }

  int Compare(TKey key1, TKey key2) const override;
  TKey KeyOf(const TObject* item) const override;

  TKeyObj* Find(uint16_t key) const;
  // Takes the entry out of the list; the caller owns it (nullptr if none).
  TKeyObj* Remove(uint16_t key);
  // Adds an entry for every shortcut of the menu tree that has none yet;
  // its caption is the path "Menu->Item->Sub-item".
  void AddMenu(const TMenuItemView& item, const std::string& path);

  virtual bool IsUsed(uint16_t key) const;
  virtual std::string UsedBy(uint16_t key) const;
  // 0 when the key is free, else the kind of its entry (1: menu command).
  virtual uint8_t KeyKind(uint16_t key) const;
};

// Key classes: which virtual keys belong to a key set entry.
enum class TKeyClass : int32_t {
  SpaceAndLetters = 0,
  Digits = 1,
  SpaceDigitsLetters = 2,
  FunctionKeys = 3,  // F2..F9
  NoKeys = 4,
  Punctuation = 5,  // 187..192 and 219..222
};

bool KeyInClass(TKeyClass kind, uint16_t virtualKey);

class TKeySetObj : public TObject {
public:
  TKeySetObj(uint8_t shift, TKeyClass kind) : Shift(shift), Kind(kind) {}
  uint8_t Shift;
  TKeyClass Kind;
};

class TKeySetList : public TCollection {
public:
  void Add(uint8_t shift, TKeyClass kind) { TCollection::Add(std::make_unique<TKeySetObj>(shift, kind)); }
  // True when an entry with exactly this shift set has the key in its class.
  bool Contains(uint8_t shift, uint16_t virtualKey) const;
};

// The keys that may be bound as shortcuts, and the typing keys that an
// engine keystroke may also use.
void BuildShortCutKeys(TKeySetList& keys);
void BuildTypingKeys(TKeySetList& keys);

inline TRunGlobal<TKeySetList> ShortCutKeys("ShortCutKeys");
inline TRunGlobal<TKeySetList> TypingKeys("TypingKeys");

// The short text by which a keystroke is shown: "a" for plain A, "!" for
// Shift+1, otherwise the platform's text such as "Ctrl+A" or "F5".
std::string ShortCutText(uint16_t shortcut);

}  // namespace tavlin
