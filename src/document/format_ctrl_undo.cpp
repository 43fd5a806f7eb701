/*
 * Undoing swaps states: the present page setup is cloned into the opposite record first, and only
 * then does this record's clone go into it, so redo can repeat the same step.
 */
#include "document/format_ctrl_undo.h"

#include "text/page_setup.h"

namespace tavlin {

TFormatCtrlUndo::TFormatCtrlUndo(TPageSetupObj& pageSetup, uint8_t action) : TUndo(&pageSetup, action) {
  Clone = CloneOf(pageSetup);
  Clone->SetSelected(false);
}

TFormatCtrlUndo::~TFormatCtrlUndo() = default;

TPageSetupObj& TFormatCtrlUndo::PageSetup() const {
  return static_cast<TPageSetupObj&>(*Subject);
}

std::unique_ptr<TUndo> TFormatCtrlUndo::Undo(TUndoTarget&, TDC&) {
  TPageSetupObj& pageSetup = PageSetup();
  auto opposite = std::make_unique<TFormatCtrlUndo>(pageSetup, Action);
  // This consumes the clone, so a record can be undone once.
  pageSetup.AssignBreak(std::move(Clone));
  // The page width follows the margins taken over.
  pageSetup.LayoutValid = 0;
  Done = true;
  return opposite;
}

}  // namespace tavlin
