/*
 * Connects the frame, which knows a document only as a QWidget page, with the TDocumentWin behind
 * it. Open builds the window and hangs callbacks on it, so menu changes, recent files and messages
 * travel from the window up to the frame. The other methods go the opposite way: each turns the
 * page back into its window and passes on a query, a command or a notice about engines and uses.
 * The class holds no list of windows and no state beyond the frame reference, so the caller has to
 * say which page it means every time.
 */
#include "shell/ui/document_windows.h"

#include "display/format_cmd.h"
#include "document/defaults.h"
#include "document/doc_key_list.h"
#include "document/file_use_obj.h"
#include "editing/equ_highlight.h"
#include "persist/file_name.h"
#include "shell/ini_data.h"
#include "shell/ui/app_window.h"
#include "shell/ui/document_win.h"
#include "styles/style.h"
#include "styles/style_list.h"
#include "text/attr_list.h"
#include "text/control_obj.h"

namespace tavlin {

namespace {

// The cast is unchecked, so a page must be one that Open made. Any other widget passed to the
// methods below would be undefined behaviour, not an error that can be caught.
TDocumentWin& Window(QWidget& page) {
  return static_cast<TDocumentWin&>(page);
}

}  // namespace

// The window takes over the name, while file manager, status bar and printer stay the frame's and
// are only pointed to, so the frame has to outlive each window. The result is a bare pointer
// without a parent set here; TAppWindow::OpenWindow hands it on to AddChild.
QWidget* TDocumentWindows::Open(std::unique_ptr<TFileNameObj> name) {
  auto* window = new TDocumentWin(Frame.FileManager(), std::move(name));
  window->StatusBar = &Frame.Status();
  window->Printer = &Frame.Printer();
  // A document may come without a key list, and then there is nowhere to record the frame's
  // shortcuts.
  if (window->FileUse().KeyList) Frame.RegisterShortCuts(*window->FileUse().KeyList);
  // The menus and the tool bar follow the active window only; the frame
  // reads the tool bar's state when it brings the menus in step.
  window->OnMenusChanged = [this, window] {
    // A document in the background can change too. Without this test its state would be shown in
    // menus that belong to the active one.
    if (Frame.ActivePage() == window) Frame.UpdateMenuItems();
  };
  window->OnAddRecent = [this](const std::string& path) { Frame.AddRecent(path); };
  // The meaning of first depends on the message: for Loaded it is the file id that DocumentLoaded
  // sends round to the open windows. The other two cases ignore it.
  window->OnFrameMessage = [this](TWinMessage message, int16_t first, const TFileNameObj* target) {
    switch (message) {
      case TWinMessage::OpenJump:
        // A jump message can arrive with a null target, and it is then dropped, since OpenJump
        // takes a reference.
        if (target) Frame.OpenJump(*target);
        break;
      // RefreshStyles asks the frame for its active page and does not use this window, so it shows
      // the styles of whichever page the frame counts as active at that moment.
      case TWinMessage::Activated: Frame.RefreshStyles(); break;
      case TWinMessage::Loaded: Frame.DocumentLoaded(first); break;
      default: break;
    }
  };
  return window;
}

std::string TDocumentWindows::FileOf(QWidget& page) const {
  return Window(page).FileName().Path();
}

// Takes a snapshot by value; it does not follow later changes of the selection, so the menus need
// a new call after each change.
TDocMenuQueries TDocumentWindows::MenuQueries(QWidget& page) const {
  TDocumentWin& window = Window(page);
  const TBaseHighlightObj& h = window.Selection();
  TDocMenuQueries q;
  q.Minimized = window.IsMinimized();
  q.PreviewOn = window.IsPreview();
  q.MarkersOn = window.MarkersOn();
  q.DetailsShown = window.ToolBarInfo().DetailsShown;
  q.CanUndo = window.CanUndo();
  q.CanRedo = window.CanRedo();
  q.CanPaste = window.CanPaste();
  q.EquationMode = h.Mode == THighlightMode::Equation;
  q.CompletionShowing = window.ToolBarInfo().CompletionShowing;
  q.HasSelection = h.HasSelection();
  q.IsTextSelection = h.IsTextSelection();
  q.HasEquationSelected = h.HasEquationSelected();
  q.HasJumpAtCaret = h.HasJumpAtCaret();
  q.HasParagraphSelected = h.HasParagraphSelected();
  q.HasTextOrBlock = h.HasTextOrBlock();
  q.IsBetweenObjects = h.IsBetweenObjects();
  // These answers exist only for an equation highlight. For other selections the cast gives null
  // and the fields keep the defaults of TDocMenuQueries.
  if (const auto* equation = dynamic_cast<const TEquHighlightObj*>(&h)) {
    q.InRulePart = equation->InRulePart();
    // GetReplaceable returns a value that is not a plain yes or no; the menu needs only whether it
    // is nonzero.
    q.Replaceable = equation->GetReplaceable() != 0;
    q.CanComplete = equation->CanComplete();
    q.CanEditEquation = equation->CanEditEquation();
    q.AtMatrix = equation->AtMatrix();
    q.AtPlaceholder = equation->AtPlaceholder();
    q.HasPlaceholder = equation->HasPlaceholder();
  }
  return q;
}

TToolBarInfo TDocumentWindows::ToolBarInfo(QWidget& page) const {
  return Window(page).ToolBarInfo();
}

// Two entries may share one action: the Alt forms of undo and redo fall through to the plain ones,
// and EditJump and InsertJump both run EditJumpClick. A new entry needs a case here, or choosing
// it silently does nothing.
void TDocumentWindows::Command(QWidget& page, TDocMenuItem item) {
  TDocumentWin& window = Window(page);
  using I = TDocMenuItem;
  switch (item) {
    case I::EditUndoAlt:
    case I::EditUndo: window.EditUndoClick(); break;
    case I::EditRedoAlt:
    case I::EditRedo: window.EditRedoClick(); break;
    case I::EditCut: window.EditCutClick(); break;
    case I::EditCopy: window.EditCopyClick(); break;
    case I::EditPaste: window.EditPasteClick(); break;
    case I::EditDelete: window.EditDeleteClick(); break;
    case I::EditReplaceable: window.EditReplaceableClick(); break;
    case I::EditJump:
    case I::InsertJump: window.EditJumpClick(); break;
    case I::InsertNewExpr: window.InsertNewExprClick(); break;
    case I::InsertPgBrk: window.InsertPgBrkClick(); break;
    case I::ViewPagePreview: window.ViewPagePreviewClick(); break;
    case I::ViewMarkers: window.ViewMarkersClick(); break;
    default:
      // The menus keep the other entries disabled.
      break;
  }
}

void TDocumentWindows::FileCommand(QWidget& page, TFileCommand command) {
  TDocumentWin& window = Window(page);
  // There is no default case, so a compiler that warns about unhandled enum values can point out a
  // command added later.
  switch (command) {
    case TFileCommand::Save: window.Save(); break;
    case TFileCommand::SaveAs: window.SaveAs(); break;
    case TFileCommand::Print: window.Print(); break;
    case TFileCommand::ExportRTF: window.ExportRTF(); break;
    case TFileCommand::ExportHTML: window.ExportHTML(); break;
    case TFileCommand::ExportText: window.ExportText(); break;
    case TFileCommand::ExportMetafile: window.ExportMetafile(); break;
    case TFileCommand::ExportEngineInfo: window.ExportEngineInfo(); break;
  }
}

// Only bold, italic, underline and bullet read down, because they are on or off. The other buttons
// act once per call whatever its value. Several cases call the same window methods as Command,
// which keeps button and menu entry in step.
void TDocumentWindows::ToolCommand(QWidget& page, TToolControl control, bool down) {
  TDocumentWin& window = Window(page);
  using C = TToolControl;
  switch (control) {
    case C::PgPreview: window.ViewPagePreviewClick(); break;
    case C::Cut: window.EditCutClick(); break;
    case C::Copy: window.EditCopyClick(); break;
    case C::Paste: window.EditPasteClick(); break;
    case C::NumDigUp: window.MoreDigits(); break;
    case C::NumDigDn: window.FewerDigits(); break;
    case C::EditMode: window.ToggleCompletion(); break;
    case C::Replaceable: window.EditReplaceableClick(); break;
    case C::Paragraph: window.ViewMarkersClick(); break;
    case C::Bold: window.ApplyFormat(TFormatCmdObj::FontAttribute(akBold, down)); break;
    case C::Italic: window.ApplyFormat(TFormatCmdObj::FontAttribute(akItalic, down)); break;
    case C::Underline: window.ApplyFormat(TFormatCmdObj::FontAttribute(akUnderline, down)); break;
    // An equation moves by a default tab; a paragraph's indent by its tab.
    case C::IncIndent: window.ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, DefaultTabSpacing)); break;
    case C::DecIndent: window.ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveLeft, DefaultTabSpacing)); break;
    case C::Bullet: window.ApplyFormat(TFormatCmdObj::Bullet(down)); break;
    // The alignment codes do not follow the order of the buttons: left is 0, right is 1 and centre
    // is 2. Numbering them from left to right would swap centre and right.
    case C::LeftAlign: window.ApplyFormat(TFormatCmdObj::Alignment(0)); break;
    case C::CenterAlign: window.ApplyFormat(TFormatCmdObj::Alignment(2)); break;
    case C::RightAlign: window.ApplyFormat(TFormatCmdObj::Alignment(1)); break;
    default: break;
  }
}

// The name is looked up in this document's own style list, so the same name can give different
// styles in two documents. If the document has no defaults, no list or no such style, nothing is
// applied.
void TDocumentWindows::ApplyStyle(QWidget& page, const std::string& name) {
  const TDefaults* defaults = Window(page).FileUse().Defaults.get();
  TStyleObj* style = defaults && defaults->Styles ? defaults->Styles->FindByName(name) : nullptr;
  if (style) Window(page).ApplyFormat(TFormatCmdObj::SetStyle(style));
}

void TDocumentWindows::ApplyFont(QWidget& page, const std::string& face) {
  Window(page).ApplyFormat(TFormatCmdObj::SetFontFace(face));
}

void TDocumentWindows::ApplySize(QWidget& page, int points) {
  Window(page).ApplyFormat(TFormatCmdObj::SetFontSize(points));
}

// The engine number travels together with file, the file object that NotifyEngines takes from the
// file manager's current file.
void TDocumentWindows::EngineChanged(QWidget& page, int16_t engine, TEngineChange change, const TFileUseObj& file) {
  switch (change) {
    case TEngineChange::Update: Window(page).UpdateEngine(engine, file); break;
    case TEngineChange::Add: Window(page).AddEngine(engine, file); break;
    case TEngineChange::Remove: Window(page).RemoveEngine(engine, file); break;
  }
}

// The direction matters: page is the document that gains the use, and used is the one it refers
// to. OpenJump passes the new document first and the one the jump came from second.
void TDocumentWindows::AddUse(QWidget& page, QWidget& used) {
  Window(page).FileUse().AddUse(Window(used).FileUse(), Window(used).FileName());
}

void TDocumentWindows::ReloadUses(QWidget& page, int16_t fileId) {
  Window(page).ReloadUses(fileId);
}

// Unlike the direct calls above, this goes through the window's message handler, with the flag
// choosing between two messages and usingFile as their number.
void TDocumentWindows::UsesChanged(QWidget& page, bool added, int16_t usingFile) {
  Window(page).HandleMessage(added ? TWinMessage::UseAdded : TWinMessage::UseRemoved, usingFile);
}

// The names keep the order of the style list, and the result is empty when the document has no
// defaults or no list. RefreshStyles gives them to the tool panel, and ApplyStyle finds a style
// again by name, so they must be passed on unaltered.
std::vector<std::string> TDocumentWindows::StyleNames(QWidget& page) const {
  std::vector<std::string> names;
  const TDefaults* defaults = Window(page).FileUse().Defaults.get();
  if (!defaults || !defaults->Styles) return names;
  for (int i = 0; i < defaults->Styles->GetCount(); ++i) names.push_back(defaults->Styles->At(i)->GetName());
  return names;
}

}  // namespace tavlin
