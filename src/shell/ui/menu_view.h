// A menu entry of Qt as the shortcut registry walks menus: its caption
// without the accelerator mark, its shortcut as a stored keystroke, and
// the entries of its submenu. Separators are left out; hidden entries are
// in, since their shortcuts act.
#pragma once

#include <memory>
#include <vector>

#include "persist/key_list.h"

class QAction;

namespace tavlin {

class TActionMenuView : public TMenuItemView {
public:
  // action outlives the view.
  explicit TActionMenuView(const QAction& action);

  std::string Caption() const override;
  uint16_t ShortCut() const override;
  int ItemCount() const override { return static_cast<int>(Items.size()); }
  const TMenuItemView& Item(int index) const override { return *Items[static_cast<std::size_t>(index)]; }

private:
  const QAction& Action;
  std::vector<std::unique_ptr<TActionMenuView>> Items;
};

}  // namespace tavlin
