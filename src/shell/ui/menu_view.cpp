/*
 * Mirrors a QAction and the entries below it as a tree built once in the constructor, while
 * captions and shortcuts are read from Qt when asked for.
 */
#include "shell/ui/menu_view.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include "support/key_codes.h"
#include "support/text_codec.h"

namespace tavlin {

TActionMenuView::TActionMenuView(const QAction& action) : Action(action) {
  if (const QMenu* menu = action.menu())
    for (const QAction* item : menu->actions())
      if (!item->isSeparator()) Items.push_back(std::make_unique<TActionMenuView>(*item));
}

std::string TActionMenuView::Caption() const {
  QString caption = Action.text();
  // A doubled mark leaves one: "&Save && Quit" gives "Save & Quit".
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  return ToWindows1252(caption);
}

uint16_t TActionMenuView::ShortCut() const {
  const QKeySequence shortcut = Action.shortcut();
  // Of a shortcut made of several chords, the first is taken.
  return shortcut.isEmpty() ? 0 : ShortCutFromQt(shortcut[0]);
}

}  // namespace tavlin
