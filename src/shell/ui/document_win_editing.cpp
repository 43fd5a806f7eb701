// The document window's commands that hand the selection to the highlight:
// formats, jumps, rules, matrices, digits, completion, a new expression
// and the engine popup.
#include "display/format_cmd.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/doc_highlight.h"
#include "editing/eng_call_info.h"
#include "editing/selection_undo.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "math/math_obj.h"
#include "persist/key_list.h"
#include "shell/ui/document_win.h"
#include "shell/ui/document_win_parts.h"
#include "support/message_box.h"
#include "text/caret.h"

namespace tavlin {

void TDocumentWin::ApplyFormat(const TFormatCmdObj& command) {
  if (!Editable()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->ApplyFormat(command);
  File->Modified = 1;
  FinishEdit();
}

void TDocumentWin::EditDeleteClick() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->KeyCommand(0, vkDelete);
  Update();
}

void TDocumentWin::EditReplaceableClick() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  if (Highlighter->ToggleReplaceable()) File->Modified = 1;
  Update();
}

void TDocumentWin::EditMatrixClick() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->EditMatrix();
  Update();
}

void TDocumentWin::CreateRuleClick() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->MakeRule();
  Update();
}

void TDocumentWin::EditJumpClick() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // Insert Jump sets one on the selected text; Edit Jump clears it.
  if (Highlighter->HasParagraphSelected() && Editable())
    Highlighter->SetJump(true);
  else if (Highlighter->HasJumpAtCaret() || Highlighter->HasParagraphSelected())
    Highlighter->SetJump(false);
  else
    return;
  File->Modified = 1;
  Update();
}

void TDocumentWin::EditParaFmtClick() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->ParagraphFormat();
  Update();
}

void TDocumentWin::InsertNewExprClick() {
  if (!Editable()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // F2 enters the equation at the caret; where there is none, the
  // command inserts a new empty one there.
  if (!Highlighter->EngineKey(ShortCutOf(vkF2, 0), 0)) {
    if (!Highlighter->IsBetweenObjects()) {
      Beep();
      return;
    }
    Doc->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlighter, hkNewEquation, *CaretObj));
    TMathObj* equation = Doc->NewEquation(CaretObj->X, CaretObj->Y);
    LayoutObject(*equation, TLayoutKind::Layout);
    Doc->RecomputeBottom();
    Highlighter->SetSelection(THighlightMode::Equation, equation);
  }
  File->Modified = 1;
  FinishEdit();
}

void TDocumentWin::EditModeClick() {
  ToggleCompletion();
}

void TDocumentWin::ToggleCompletion() {
  // The completion list comes with the completion window: none shows yet.
  Highlighter->ShowCompletion(true);
  Update();
}

void TDocumentWin::MoreDigits() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  if (Highlighter->EngineKey(ShortCutOf('U', ssCtrl), 0)) File->Modified = 1;
  FinishEdit();
}

void TDocumentWin::FewerDigits() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  if (Highlighter->EngineKey(ShortCutOf('D', ssCtrl), 0)) File->Modified = 1;
  FinishEdit();
}

void TDocumentWin::PopupMenuClick(int item) {
  const TMathEngDef* engine = nullptr;
  if (File->Engines)
    for (TObject* entry : *File->Engines)
      if (static_cast<TMathEngDef*>(entry)->MenuIndex == item) engine = static_cast<TMathEngDef*>(entry);
  if (!engine) {
    Beep();
    return;
  }
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  TEngCallInfo call(engine->NameID, *File->Engines);
  if (Highlighter->RunEngines(call)) File->Modified = 1;
  FinishEdit();
}

}  // namespace tavlin
