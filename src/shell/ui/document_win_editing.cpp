// The document window's commands that hand the selection to the highlight:
// formats, jumps, rules, digits, completion and the engine popup.
#include "display/format_cmd.h"
#include "document/file_use_obj.h"
#include "editing/mouse_highlight.h"
#include "shell/ui/document_win.h"
#include "support/message_box.h"

namespace tavlin {

void TDocumentWin::ApplyFormat(const TFormatCmdObj& command) {
  if (!Editable()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->ApplyFormat(command);
  File->Modified = 1;
  FinishEdit();
}

// The commands below need the equation and block steps of the highlight,
// which this window does not hold yet: they are refused.

void TDocumentWin::EditReplaceableClick() {
  Beep();
}

void TDocumentWin::EditMatrixClick() {
  Beep();
}

void TDocumentWin::CreateRuleClick() {
  Beep();
}

void TDocumentWin::EditJumpClick() {
  Beep();
}

void TDocumentWin::EditParaFmtClick() {
  Beep();
}

void TDocumentWin::InsertNewExprClick() {
  Beep();
}

void TDocumentWin::EditModeClick() {
  ToggleCompletion();
}

void TDocumentWin::ToggleCompletion() {
  Beep();
}

void TDocumentWin::MoreDigits() {
  Beep();
}

void TDocumentWin::FewerDigits() {
  Beep();
}

void TDocumentWin::PopupMenuClick(int) {
  Beep();
}

}  // namespace tavlin
