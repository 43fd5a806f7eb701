/*
 * Checks the texts given to shortcut codes, the key sets for shortcuts and typing, and the list
 * that records which menu command uses a key. The list is filled by walking a fake menu tree,
 * joining captions into a path, and is then asked by key code. It keeps its entries sorted by
 * code.
 */
#include "persist/key_list.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(ShortCutTextTest, GivesTheShortTextOfAKeystroke) {
  // A shifted digit or punctuation key gives the character it types, while a shifted letter is
  // spelled out as Shift+A. Once Ctrl or Alt is held, the plain key is named after the modifiers.
  // A key with no name gives an empty text, not a bare "Ctrl+".
  const struct {
    uint16_t shortcut;
    const char* text;
  } cases[] = {
      {'A', "a"},
      {'Z', "z"},
      {scShift | '1', "!"},
      {scShift | '0', ")"},
      {scShift | 186, ":"},
      {scShift | 222, "\""},
      {scShift | 'A', "Shift+A"},
      {scCtrl | 'A', "Ctrl+A"},
      {116, "F5"},
      {scCtrl | scShift | 34, "Ctrl+Shift+PgDown"},
      {scCtrl | scAlt | 46, "Ctrl+Alt+Del"},
      {scCtrl | 187, "Ctrl+="},
      {'1', "1"},
      {96, "Num+0"},
      {scCtrl | 107, "Ctrl+Num++"},
      {scCtrl | 255, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortCutText(c.shortcut), c.text) << c.shortcut;
}

TEST(KeySetTest, ContainsNeedsTheExactShiftSet) {
  TKeySetList shortcuts;
  BuildShortCutKeys(shortcuts);
  TKeySetList typing;
  BuildTypingKeys(typing);
  const struct {
    // A reference to one of the two lists above, so the rows are valid as long as those lists
    // live.
    const TKeySetList& keys;
    uint8_t shift;
    uint16_t key;
    bool expected;
  } cases[] = {
      {shortcuts, ssCtrl, 'K', true},
      {shortcuts, ssCtrl, ' ', true},
      {shortcuts, ssShift | ssCtrl, '5', true},
      {shortcuts, ssCtrl, 187, true},
      {shortcuts, ssCtrl, 186, false},  // 186 is not in the punctuation class
      {shortcuts, ssAlt | ssCtrl, 'K', false},
      {shortcuts, 0, 'K', false},
      {shortcuts, 0, 113, true},
      {shortcuts, ssAlt, 120, true},
      {shortcuts, 0, 112, false},  // F1 is help
      {shortcuts, ssAlt, 'K', false},
      {typing, 0, 'Q', true},
      {typing, ssShift, ' ', true},
      {typing, 0, '7', false},
      {typing, ssShift, '7', true},
      {typing, 0, 222, true},
      {typing, ssCtrl, 'Q', false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.keys.Contains(c.shift, c.key), c.expected) << int(c.shift) << " " << c.key;
  EXPECT_FALSE(TKeySetList().Contains(0, 'A'));
}

// A menu tree built in the test.
class TFakeMenu : public TMenuItemView {
public:
  TFakeMenu(std::string caption, uint16_t shortcut, std::vector<TFakeMenu> items = {})
      : Text(std::move(caption)), Key(shortcut), Items(std::move(items)) {}
  std::string Caption() const override { return Text; }
  uint16_t ShortCut() const override { return Key; }
  int ItemCount() const override { return static_cast<int>(Items.size()); }
  // Hands out a reference into Items without checking the index, so the caller stays below
  // ItemCount and the tree must outlive the reference.
  const TMenuItemView& Item(int index) const override { return Items[index]; }
  std::string Text;
  uint16_t Key;
  std::vector<TFakeMenu> Items;
};

TEST(KeyListTest, AddMenuRegistersEveryShortcutWithItsPath) {
  // Shortcut 0 means none: File, Export and Edit add captions to the path but take no entry in the
  // list.
  TFakeMenu file("File", 0,
                 {TFakeMenu("Open", scCtrl | 'O'), TFakeMenu("Save", scCtrl | 'S'),
                  TFakeMenu("Export", 0, {TFakeMenu("RTF", scCtrl | scShift | 'R')})});
  TFakeMenu edit("Edit", 0, {TFakeMenu("Save copy", scCtrl | 'S'), TFakeMenu("Find", 114)});
  TKeyList keys;
  keys.AddMenu(file, "");
  keys.AddMenu(edit, "");
  // Five items have a shortcut, but Ctrl+S occurs twice and is entered once, which leaves four.
  EXPECT_EQ(keys.GetCount(), 4);
  EXPECT_EQ(keys.UsedBy(scCtrl | 'O'), "File->Open");
  EXPECT_EQ(keys.UsedBy(scCtrl | scShift | 'R'), "File->Export->RTF");
  EXPECT_EQ(keys.UsedBy(scCtrl | 'S'), "File->Save");  // the first command keeps the key
  EXPECT_EQ(keys.KeyKind(114), TKeyList::MenuCommand);
  EXPECT_TRUE(keys.IsUsed(114));
  EXPECT_FALSE(keys.IsUsed(115));
  EXPECT_EQ(keys.KeyKind(115), 0);
  EXPECT_EQ(keys.UsedBy(115), "");

  // Sorted as unsigned codes: Ctrl+Shift+R (above 32767 with Alt absent) last.
  uint16_t previous = 0;
  for (TObject* item : keys) {
    EXPECT_GE(static_cast<TKeyObj*>(item)->Key, previous);
    previous = static_cast<TKeyObj*>(item)->Key;
  }

  // Remove takes the entry out of the list and gives it to the caller, who must free it. A key
  // that is not listed gives nil.
  std::unique_ptr<TKeyObj> removed(keys.Remove(114));
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->Caption, "Edit->Find");
  EXPECT_FALSE(keys.IsUsed(114));
  EXPECT_EQ(keys.Remove(114), nullptr);
}

TEST(KeyListTest, KeysCompareAsUnsignedNumbers) {
  TKeyList keys;
  // The Alt key goes in first and must still come second, so the place follows from the code as an
  // unsigned number, not from the order of adding.
  keys.Add(std::make_unique<TKeyObj>(scAlt | 'A', "alt", 1));
  keys.Add(std::make_unique<TKeyObj>('A', "plain", 1));
  EXPECT_EQ(keys.At<TKeyObj>(0)->Caption, "plain");
  EXPECT_EQ(keys.Find(scAlt | 'A')->Caption, "alt");
}

}  // namespace
}  // namespace tavlin
