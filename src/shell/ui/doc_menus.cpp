/*
 * Builds the document menus from one table and keeps the entries' enabled and checked states. The
 * constructor makes an action for each row, and for a hidden row also a shortcut object; both
 * report the item to OnCommand. Apply joins a document's state with Available, which can veto an
 * item whatever the state says, and Release is Apply with a default state. An item's number is its
 * index in Items and HiddenKeys.
 */
#include "shell/ui/doc_menus.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "shell/ui/app_window.h"

namespace tavlin {

namespace {

using I = TDocMenuItem;

// One row of the table; flags left out are false. They come in the order Hidden, Checkable, Break,
// so the \"false, false, true\" of Cut does no more than put a separator before it.
struct TEntry {
  I Item;
  int Menu;  // index into the menu list
  const char* Caption;
  QKeyCombination Shortcut;
  bool Hidden = false;
  bool Checkable = false;
  // A separator goes before the entry.
  bool Break = false;
};

// No shortcut (a default key combination is Qt::Key_unknown).
constexpr QKeyCombination None{};
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Alt = Qt::AltModifier;

// Within a menu the entries appear in the order of the rows. Each item needs a row, because Apply
// dereferences the action of each item number, and a second row for an item would replace the
// first one's action in Items.
const TEntry Entries[] = {
    {I::EditUndoAlt, 0, "AltUndo", Alt | Qt::Key_Backspace, true},
    {I::EditUndo, 0, "&Undo", Ctrl | Qt::Key_Z},
    {I::EditRedoAlt, 0, "AltRedo", Alt | Shift | Qt::Key_Backspace, true},
    {I::EditRedo, 0, "&Redo", Ctrl | Shift | Qt::Key_Z},
    {I::EditCut, 0, "Cu&t", Ctrl | Qt::Key_X, false, false, true},
    {I::EditCopy, 0, "&Copy", Ctrl | Qt::Key_C},
    {I::EditPaste, 0, "&Paste", Ctrl | Qt::Key_V},
    {I::EditDelete, 0, "&Delete", Ctrl | Qt::Key_Delete},
    {I::EditReplaceable, 0, "Rep&lacable", QKeyCombination(Qt::Key_F3), false, true, true},
    {I::EditMatrix, 0, "&Matrix", Ctrl | Qt::Key_A},
    {I::EditAssertion, 0, "&Set membership...", Ctrl | Qt::Key_M},
    {I::EditEngines, 0, "&Engines...", Ctrl | Qt::Key_E},
    {I::EditObject, 0, "&Object...", Ctrl | Qt::Key_O},
    {I::EditPopupMenu, 0, "Popup me&nu...", None},
    {I::EditUses, 0, "&Uses...", None},
    {I::EditJump, 0, "&Jump...", Ctrl | Qt::Key_J},
    {I::EditPageSetup, 0, "P&age setup...", None, false, false, true},
    {I::EditParaFmt, 0, "Paragraph &format...", Ctrl | Qt::Key_P},
    {I::EditStyles, 0, "St&yles...", None},
    {I::SearchFind, 1, "&Find...", Ctrl | Qt::Key_F},
    {I::SearchReplace, 1, "&Replace...", Ctrl | Qt::Key_R},
    {I::SearchAgain, 1, "&Search again", QKeyCombination(Qt::Key_F5)},
    {I::SearchSpellChk, 1, "Spell &check...", None, false, false, true},
    {I::SearchObjUpdate, 1, "&Object update...", None, false, false, true},
    {I::StyleUpdateItem, 1, "Style &update...", None},
    {I::InsertNewExpr, 2, "&Expression", QKeyCombination(Qt::Key_F2)},
    {I::InsertMatrix, 2, "&Matrix", QKeyCombination(Qt::Key_F6)},
    {I::InsertJump, 2, "&Jump...", Ctrl | Shift | Qt::Key_J},
    {I::InsertNewObject, 2, "&New object...", None},
    {I::InsertSectionBrk, 2, "&Section break...", None, false, false, true},
    {I::InsertPgBrk, 2, "&Page break", None},
    {I::ViewDetails, 3, "&Calculation details", None, false, true},
    {I::ViewAlignPlt, 3, "&Alignment palette", None, false, true},
    {I::ViewPagePreview, 3, "&Page preview", None, false, true},
    {I::ViewMarkers, 3, "Paragraph &markers", None, false, true},
    {I::ViewObjCompl, 3, "O&bject completion", QKeyCombination(Qt::Key_F4), false, true},
};

struct TMenuName {
  const char* Name;
  const char* Caption;
};
// The position here is the Menu number used in Entries, 0 for Edit up to 3 for View. The
// constructor reads one name for each place in MenuList, so the two sizes must agree.
constexpr TMenuName MenuNames[] = {
    {"EditMenu", "&Edit"}, {"SearchMenu", "&Search"}, {"InsertMenu", "&Insert"}, {"ViewMenu", "&View"}};

}  // namespace

// A new command needs a case here before Apply will enable its entry. SearchFind has none, so
// Ctrl+F stays off even when the document's state allows it.
bool TDocMenus::Available(TDocMenuItem item) {
  switch (item) {
    case I::EditUndoAlt:
    case I::EditUndo:
    case I::EditRedoAlt:
    case I::EditRedo:
    case I::EditCut:
    case I::EditCopy:
    case I::EditPaste:
    case I::EditDelete:
    case I::EditReplaceable:
    case I::EditJump:
    case I::InsertNewExpr:
    case I::InsertJump:
    case I::InsertPgBrk:
    case I::ViewPagePreview:
    case I::ViewMarkers: return true;
    default:
      // Their dialogs and windows are not part of the program yet.
      return false;
  }
}

TDocMenus::TDocMenus(QWidget& owner) : QObject(&owner) {
  for (std::size_t i = 0; i < MenuList.size(); ++i) {
    auto* menu = new QMenu(QString::fromLatin1(MenuNames[i].Caption), &owner);
    menu->setObjectName(QLatin1String(MenuNames[i].Name));
    menu->setProperty("HelpContext", hcMenus);
    MenuList[i] = menu;
  }
  for (const TEntry& entry : Entries) {
    QMenu& menu = *MenuList[static_cast<std::size_t>(entry.Menu)];
    if (entry.Break) menu.addSeparator();
    QAction* action = menu.addAction(QString::fromLatin1(entry.Caption));
    action->setObjectName(QLatin1String(DocMenuItemName(entry.Item)));
    if (entry.Shortcut.key() != Qt::Key_unknown) action->setShortcut(QKeySequence(entry.Shortcut));
    action->setCheckable(entry.Checkable);
    // Nothing can be chosen until the first Apply.
    action->setEnabled(false);
    const I item = entry.Item;
    connect(action, &QAction::triggered, this, [this, item] {
      // Tested when the entry fires, since OnCommand can be set only after this constructor has
      // returned.
      if (OnCommand) OnCommand(item);
    });
    if (entry.Hidden) {
      action->setVisible(false);
      // The key is read back from the action, so setShortcut must have run before this.
      auto* key = new QShortcut(action->shortcut(), &owner);
      key->setObjectName(action->objectName());
      key->setEnabled(false);
      connect(key, &QShortcut::activated, this, [this, item] {
        if (OnCommand) OnCommand(item);
      });
      HiddenKeys[static_cast<std::size_t>(item)] = key;
    }
    Items[static_cast<std::size_t>(item)] = action;
  }
}

// A hidden entry's action stays disabled, so its shortcut object answers instead: EditUndoAlt is
// looked up in HiddenKeys, EditUndo in its action.
bool TDocMenus::IsEnabled(TDocMenuItem item) const {
  const QShortcut* key = HiddenKeys[static_cast<std::size_t>(item)];
  return key ? key->isEnabled() : Item(item)->isEnabled();
}

void TDocMenus::Apply(const TDocMenuState& state) {
  for (int i = 0; i < DocMenuItemCount; ++i) {
    const auto item = static_cast<I>(i);
    const bool enabled = Available(item) && state.IsEnabled(item);
    if (QShortcut* key = HiddenKeys[static_cast<std::size_t>(i)])
      key->setEnabled(enabled);
    else
      Item(item)->setEnabled(enabled);
    QAction* action = Item(item);
    // setChecked does not emit triggered, so bringing the check mark in step does not run the
    // command.
    if (action->isCheckable()) action->setChecked(state.IsChecked(item));
  }
}

void TDocMenus::Release() {
  // Relies on a default TDocMenuState having nothing enabled and nothing checked.
  Apply(TDocMenuState{});
}

}  // namespace tavlin
