// The document window's Edit, Insert and View commands, undo and redo, page
// preview and the engine popup.
#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>

#include "display/paint_info.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/doc_highlight.h"
#include "editing/selection_undo.h"
#include "interchange/math_clipboard.h"
#include "persist/errors.h"
#include "shell/ui/document_win.h"
#include "shell/ui/document_win_parts.h"
#include "styles/style_list.h"
#include "support/message_box.h"
#include "text/break_obj.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// The preview layout of the window: pages one below the other.
constexpr uint8_t WindowPreviewMode = 1;
// RTF mode of the clipboard's copy: the whole document frame.
constexpr int32_t ClipboardRTFMode = 1;

// Accepts any std::exception and shows its own text with only an OK button. It returns normally,
// so a caller's catch block can carry on with its remaining steps.
void ShowFailure(const std::exception& e) {
  MessageDlg(e.what(), TMsgKind::Error, mbOK);
}

}  // namespace

// ---------------------------------------------------------------------------
// Undo and redo

void TDocumentWin::EditUndoClick() {
  UndoStep(false);
}

void TDocumentWin::EditRedoClick() {
  UndoStep(true);
}

// One body serves both directions: redo picks the stack that is stepped and, reversed, the stack
// that receives the current selection. A step that cannot be taken only beeps and leaves both
// stacks and the modified mark alone.
void TDocumentWin::UndoStep(bool redo) {
  if (!(redo ? CanRedo() : CanUndo())) {
    Beep();
    return;
  }
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  TUndoStack& opposite = redo ? *Doc->UndoStack : *Doc->RedoStack;
  // Pushed before Unhighlight and before the step, while the highlight and caret still stand where
  // the user left them. For an undo this goes on RedoStack, for a redo on UndoStack.
  opposite.Push(std::make_unique<THighlightUndo>(*Highlighter, uaSelection, *CaretObj));
  Highlighter->Unhighlight();
  try {
    if (redo)
      Doc->Redo();
    else
      Doc->Undo();
  } catch (const Exception& e) {
    // The exception stops here so that pagination, repaint and FinishEdit still run on whatever
    // state the step left.
    ShowFailure(e);
  }
  File->Modified = 1;
  Doc->Paginate(Doc->Bottom);
  // This is QWidget's update(), which schedules a repaint of the whole widget; the window's own
  // Update() is a different method.
  update();
  FinishEdit();
}

// ---------------------------------------------------------------------------
// The clipboard

void TDocumentWin::EditCutClick() {
  if (!Highlighter->HasSelection()) {
    Beep();
    return;
  }
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  File->Modified = 1;
  // The record has to be made before Cut, because afterwards the selection it is built from is
  // gone.
  Doc->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlighter, hkCut, *CaretObj));
  std::unique_ptr<TDisplayCollection> cut = Highlighter->Cut();
  if (cut && cut->GetCount() > 0) {
    // Heights are made relative to the first object, so the clipboard content starts at 0 wherever
    // it was cut. Objects at 5000 and 5400 go out at 0 and 400; their X stays as it was.
    const int32_t top = cut->At<TDisplayObj>(0)->GetY(TAnchor::TopLeft);
    for (TObject* item : *cut) {
      auto* obj = static_cast<TDisplayObj*>(item);
      obj->SetPos(obj->GetX(TAnchor::TopLeft), obj->GetY(TAnchor::TopLeft) - top, TAnchor::TopLeft);
    }
    ToClipboard(*cut);
  }
  FinishEdit();
}

void TDocumentWin::EditCopyClick() {
  if (!Highlighter->HasSelection()) {
    Beep();
    return;
  }
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  std::unique_ptr<TDisplayCollection> copy = Highlighter->CopySelection();
  if (copy && copy->GetCount() > 0) ToClipboard(*copy);
  FinishEdit();
}

// Shared by cut and copy. A failure is shown and not passed on, so both callers still reach
// FinishEdit.
void TDocumentWin::ToClipboard(TDisplayCollection& collection) {
  try {
    TMathClipBoard clipboard(*QGuiApplication::clipboard());
    clipboard.Defaults = &Doc->GetDefaults();
    clipboard.CopyCollection(*DC, collection, ClipboardRTFMode);
  } catch (const Exception& e) {
    ShowFailure(e);
  }
}

void TDocumentWin::EditPasteClick() {
  if (!Editable()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  TMathClipBoard clipboard(*QGuiApplication::clipboard());
  clipboard.Defaults = &Doc->GetDefaults();
  std::unique_ptr<TDisplayCollection> pasted = clipboard.PasteCollection();
  // An empty or missing result skips the whole block: no undo record is pushed, the document is
  // not marked modified, and only the closing Update runs.
  if (pasted && pasted->GetCount() > 0) {
    if (Highlighter->Mode != THighlightMode::Caret) Update();
    Highlighter->Unhighlight();
    Doc->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlighter, hkPaste, *CaretObj));
    TDisplayObj* last = Doc->PasteAt(*pasted, CaretObj->X, CaretObj->Y);
    pasted.reset();
    File->Modified = 1;
    // When the last pasted object is a paragraph the caret moves into it; otherwise CaretModeAt
    // below works from the caret's present position.
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(last)) CaretObj->PlaceIn(paragraph);
    Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
    ScrollIntoView(Highlighter->GetFocusRect());
    if (OnFrameMessage) OnFrameMessage(TWinMessage::Activated, File->PathNumber, nullptr);
  }
  Update();
}

// ---------------------------------------------------------------------------
// Insert

void TDocumentWin::InsertPgBrkClick() {
  if (!Editable()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->Unhighlight();
  Doc->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlighter, hkPageBreak, *CaretObj));
  // The break goes in as a paste of one object: a paragraph at the caret
  // is cut there and its tail follows the break.
  TDisplayCollection content(&Doc->GetDefaults());
  // The temporary collection borrows the document's layout callback, so its content is laid out
  // the way the document's own objects are.
  content.OnLayout = Doc->OnLayout;
  auto brk = std::make_unique<THardPageBrkObj>(&Doc->GetStyles().TextStyle(), TBreakKind::HardPage, 0, 0);
  brk->Layout(*DC);
  const int32_t width = Doc->ColumnRightAt(CaretObj->X, CaretObj->Y) - Doc->LeftMarginAt(CaretObj->X, CaretObj->Y);
  // Set after Layout so that the column width is the one that stays. The clamp keeps the cast to
  // 16 bits in range: margins at 100 and 6500 give 6400, a right edge left of the margin gives 0,
  // and anything above 32767 gives 32767.
  brk->Width = static_cast<int16_t>(std::clamp<int32_t>(width, 0, INT16_MAX));
  content.InsertNew(std::move(brk), 0, uaNone, TInsertMode::Plain);
  // Taken before the paste, which may cut this paragraph. The search below uses it to pass over
  // hard breaks that lie higher in the document.
  const int32_t from = Highlighter->Paragraph ? Highlighter->Paragraph->GetY(TAnchor::TopLeft) : CaretObj->Y;
  Doc->PasteAt(content, CaretObj->X, CaretObj->Y);
  File->Modified = 1;
  // The caret goes on at the start of what follows the break.
  for (int i = 0; i < Doc->GetCount(); ++i) {
    auto* placed = dynamic_cast<THardPageBrkObj*>(Doc->At<TDisplayObj>(i));
    if (!placed || placed->GetY(TAnchor::TopLeft) < from) continue;
    if (auto* tail = i + 1 < Doc->GetCount() ? dynamic_cast<TParagraphObj*>(Doc->At<TDisplayObj>(i + 1)) : nullptr) {
      tail->SetCaret(0);
      Highlighter->SetSelection(THighlightMode::Caret, tail);
    } else {
      // Reached when the break is the last object or something other than a paragraph follows. The
      // caret then goes to the left margin just under the break: top 3000 and height 200 give
      // 3200.
      const int32_t below = placed->GetY(TAnchor::TopLeft) + placed->Height;
      Highlighter->CaretModeAt(Doc->LeftMarginAt(0, below), below);
    }
    break;
  }
  update();
  FinishEdit();
}

// ---------------------------------------------------------------------------
// View

void TDocumentWin::ViewMarkersClick() {
  ToggleMarkers();
}

void TDocumentWin::ToggleMarkers() {
  // The exclusive or flips only the marker bit: from the starting 0x5F the first call gives 0x7F,
  // the second 0x5F again.
  Flags ^= dfMarkers;
  Update();
  update();
}

void TDocumentWin::ViewPagePreviewClick() {
  if (IsPreview())
    EndPreview();
  else
    StartPreview();
}

void TDocumentWin::StartPreview() {
  if (IsPreview()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // Any selection is reduced to a plain caret before the preview flag goes up.
  Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
  // The flag is set before Update so that the menu and tool bar queries, such as Editable and
  // CanUndo, already answer for preview.
  Flags |= dfPreview;
  Update();
  Doc->SetPreviewMode(WindowPreviewMode);
  Scroll->ScrollTo(0, 0);
  // The range is set again after the mode change, since it was last computed for the other page
  // layout.
  SetScrollRange();
  update();
  HideCaret();
}

void TDocumentWin::EndPreview() {
  if (!IsPreview()) return;
  // The complement is an int, hence the cast; 0xDF becomes 0x5F and the marker bit keeps its
  // state.
  Flags &= static_cast<uint16_t>(~dfPreview);
  Doc->SetPreviewMode(pmNormal);
  Scroll->ScrollTo(0, 0);
  SetScrollRange();
  update();
  ShowCaret();
  Update();
  // Comes last because the scroll to the origin above left the caret's place; this brings the
  // focus back into view in the normal layout.
  ScrollIntoView(Highlighter->GetFocusRect());
}

}  // namespace tavlin
