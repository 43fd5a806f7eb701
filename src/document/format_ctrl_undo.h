// The undo record of a page-setup change: a deselected clone of the page
// setup as it was, given back to it on undo.
//
// The clone is the record's until it is undone; the page setup then takes
// over its break fields and controls and the clone is consumed. The
// document re-applies the section after undoing such a record.
#pragma once

#include <memory>

#include "document/undo_records.h"

namespace tavlin {

class TPageSetupObj;

class TFormatCtrlUndo : public TUndo {
public:
  TFormatCtrlUndo(TPageSetupObj& pageSetup, uint8_t action);
  ~TFormatCtrlUndo() override;

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

  TPageSetupObj& PageSetup() const;

private:
  std::unique_ptr<TPageSetupObj> Clone;
};

}  // namespace tavlin
