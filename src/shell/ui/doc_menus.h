// The document menus "&Edit", "&Search", "&Insert" and "&View": one set for
// the frame, standing for the active document window's menus, since Qt
// merges no menus of child windows into the frame's menu bar.
//
// Every entry exists with its caption and shortcut, the hidden ones too.
// Qt disables a hidden action and drops its shortcut, so a hidden entry's
// shortcut is a QShortcut of its own that is enabled while the entry's
// command is. An entry whose command is not part of the program yet stays
// disabled whatever the document's state. A chosen entry goes to
// OnCommand.
//
// Ctrl+J belongs to Edit Jump alone: two entries with one shortcut make
// Qt's shortcut ambiguous, and then neither fires. Edit Jump's command
// also sets a jump whenever Insert Jump is enabled, and Edit Jump is
// enabled whenever Insert Jump is, so Ctrl+J does both; Insert Jump has
// Ctrl+Shift+J, a key no menu uses.
#pragma once

#include <array>
#include <functional>

#include <QObject>

#include "shell/doc_menu_state.h"

class QAction;
class QMenu;
class QShortcut;
class QWidget;

namespace tavlin {

class TDocMenus : public QObject {
public:
  // The menus belong to owner; the hidden entries' shortcuts act in its
  // window.
  explicit TDocMenus(QWidget& owner);

  // In menu-bar order.
  const std::array<QMenu*, 4>& Menus() const { return MenuList; }
  QAction* Item(TDocMenuItem item) const { return Items[static_cast<std::size_t>(item)]; }
  // The entry's command can be chosen (by its shortcut, for a hidden one).
  bool IsEnabled(TDocMenuItem item) const;
  // The command exists in the program.
  static bool Available(TDocMenuItem item);

  // The entries' states for the active document.
  void Apply(const TDocMenuState& state);
  // Every entry disabled and unchecked: no document.
  void Release();

  std::function<void(TDocMenuItem)> OnCommand;

private:
  std::array<QMenu*, 4> MenuList{};
  std::array<QAction*, DocMenuItemCount> Items{};
  // The hidden entries' shortcuts; none for the others.
  std::array<QShortcut*, DocMenuItemCount> HiddenKeys{};
};

}  // namespace tavlin
