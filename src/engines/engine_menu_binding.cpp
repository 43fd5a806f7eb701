// The engine list's side of the popup menu: which definition holds which
// item. A definition's MenuIndex is the truth; the menu only shows it, so
// every change of the indexes ends in RefreshMenu.
#include <string>
#include <vector>

#include "engines/engine_menu.h"
#include "engines/math_eng_list.h"

namespace tavlin {

namespace {

std::string NameText(const TMathEngDef& definition) {
  const std::string* name = definition.GetName();
  return name ? *name : std::string();
}

}  // namespace

TMathEngDef* TMathEngList::MenuEntry(int index) const {
  for (TObject* item : *this)
    if (static_cast<TMathEngDef*>(item)->MenuIndex == index) return static_cast<TMathEngDef*>(item);
  return nullptr;
}

void TMathEngList::RefreshMenu() {
  if (!Menu) return;
  for (int i = 0; i < TEngineMenu::ItemCount; ++i) Menu->SetVisible(i, false);
  for (TObject* item : *this) {
    auto* definition = static_cast<TMathEngDef*>(item);
    if (definition->MenuIndex < 0 || definition->MenuIndex >= TEngineMenu::ItemCount) continue;
    Menu->SetCaption(definition->MenuIndex, NameText(*definition));
    Menu->SetVisible(definition->MenuIndex, true);
  }
}

void TMathEngList::IncludeMenu(const TMathEngList& other) {
  // The leading run of items that show an engine.
  int k = 0;
  while (k <= TMathEngDef::MaxMenuIndex && MenuEntry(k)) ++k;

  // This list's definitions in the places the other menu gives them; gaps
  // stay empty.
  std::vector<TMathEngDef*> entries;
  for (TObject* item : other) {
    auto* theirs = static_cast<const TMathEngDef*>(item);
    if (theirs->MenuIndex < 0) continue;
    if (static_cast<int>(entries.size()) <= theirs->MenuIndex) entries.resize(theirs->MenuIndex + 1, nullptr);
    entries[theirs->MenuIndex] = FindEngine(theirs->NameID);
  }
  // Engines already among the leading items are not offered twice.
  std::erase_if(entries, [&](const TMathEngDef* entry) {
    if (!entry) return false;
    for (int i = 0; i < k; ++i)
      if (MenuEntry(i)->NameID == entry->NameID) return true;
    return false;
  });

  for (int j = 0; j < static_cast<int>(entries.size()) && k + j <= TMathEngDef::MaxMenuIndex; ++j) {
    TMathEngDef* entry = entries[j];
    if (!entry) continue;
    // An item belongs to one engine: whoever held it before gives it up.
    if (TMathEngDef* holder = MenuEntry(k + j); holder && holder != entry) holder->MenuIndex = -1;
    entry->MenuIndex = static_cast<int16_t>(k + j);
  }
  RefreshMenu();
}

}  // namespace tavlin
