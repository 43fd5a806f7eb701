// The document window's file commands: save, save as, the save question on
// closing, the exports and printing.
#include <filesystem>
#include <system_error>

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>

#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "editing/doc_highlight.h"
#include "editing/input_queue.h"
#include "engines/math_eng_list.h"
#include "interchange/export_files.h"
#include "math/math_obj.h"
#include "persist/errors.h"
#include "shell/ui/document_win.h"
#include "shell/ui/status_bar.h"
#include "support/file_dialog.h"
#include "support/message_box.h"
#include "text/caret.h"

namespace tavlin {

namespace {

// Carries the document from its window to disk, to export files and to the printer, and settles on
// closing whether it has to be saved. Save and SaveAs both write through WriteDocument, whose
// result comes from the modified state, so closeEvent can tell a failed save from a good one and
// keep the window open. The exports take their target from AskExportName, where an empty string
// means that the user gave up. What needs layout runs between BeginDraw and the end of a local
// TDrawEnd. Exceptions thrown by the writers and by the page printing end as error messages.
constexpr const char* MathFilesFilter = "Math files (*.equ)|*.equ|All files (*.*)|*.*";
constexpr const char* TextFilter = "TXT (*.txt)|*.txt|All files (*.*)|*.*";

// A file can be made under this name: its folder exists and it names a
// file, not a folder.
bool CanCreate(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  // False for an empty path and for one that ends in a separator, so "docs/" is refused before the
  // disk is asked.
  if (!file.has_filename()) return false;
  const std::filesystem::path folder = file.parent_path();
  // A bare name has an empty parent and is taken relative to the current folder, so there is no
  // folder to check. The error_code form returns false when the look-up fails instead of throwing:
  // a folder that cannot be examined counts as missing.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return false;
  return !std::filesystem::is_directory(file, error);
}

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::string WithExtension(const std::string& path, const std::string& ext) {
  // Replaces the last extension alone: "a.b.equ" with ".rtf" becomes "a.b.rtf". A name without an
  // extension gets one appended.
  return std::filesystem::path(path).replace_extension(ext).string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving

bool TDocumentWin::Save() {
  const std::string path = File->FileName->Path();
  // Asked before the write, which creates the file and would make the test fail.
  if (!Exists(path) && OnAddRecent) OnAddRecent(path);
  if (!CanCreate(path)) {
    MessageDlg(path + " is not a legal file name", TMsgKind::Error, mbOK);
    // The result of SaveAs becomes that of Save, so a cancelled dialog tells closeEvent that the
    // document is still unsaved.
    return SaveAs();
  }
  return WriteDocument();
}

bool TDocumentWin::WriteDocument() {
  try {
    DC->BeginDraw();
    // A local, so its destructor runs on every way out of the block, a throw from SaveFiles
    // included.
    TDrawEnd drawEnd(*DC);
    // What an undo left to be measured is measured before it is stored.
    for (TObject* item : *Doc)
      if (auto* obj = static_cast<TDisplayObj*>(item); !obj->IsLayoutValid()) obj->Layout(*DC);
    File->SaveFiles(*Doc);
    // Reached only when SaveFiles has not thrown.
    File->Modified = 0;
  } catch (const std::exception& e) {
    // The document file may have been written and its rule file not: the
    // document still differs from what is on disk.
    File->Modified = 1;
    MessageDlg(e.what(), TMsgKind::Error, mbOK);
  }
  if (StatusBar) StatusBar->ShowModified(Modified());
  return !Modified();
}

bool TDocumentWin::SaveAs() {
  Files.SaveDialog.Kind = TFileDialogKind::Save;
  Files.SaveDialog.Filter = MathFilesFilter;
  Files.SaveDialog.DefaultExt = ".equ";
  std::unique_ptr<TFileNameObj> chosen = Files.AskFileName(*File->FileName, "Save As", hcSaveAs);
  if (!chosen) return false;
  // Kept as a string because chosen is moved into ChangeName below, while the path is still needed
  // for the title and the recent list.
  const std::string path = chosen->Path();
  // Choosing the document's own name is a plain save: no questions, no renaming, and the title
  // stays.
  if (chosen->SameAs(File->FileName->Path())) return WriteDocument();
  if (MessageDlg("Save file as " + path, TMsgKind::Confirmation, mbOKCancel) != TMsgButton::OK) return false;
  if (Exists(path) && !AskOverwrite(path)) return false;
  // Copied before ChangeName replaces it, so that a failed write can put it back.
  std::unique_ptr<TFileNameObj> old = File->FileName->Copy();
  // The name has to change first: SaveFiles is given no path and works from File.
  File->ChangeName(std::move(chosen));
  if (!WriteDocument()) {
    // The document keeps the name of the file it still belongs to.
    File->ChangeName(std::move(old));
    return false;
  }
  setWindowTitle(QString::fromStdString(path));
  if (QWidget* frame = parentWidget()) frame->setWindowTitle(windowTitle());
  if (OnAddRecent) OnAddRecent(path);
  return true;
}

bool TDocumentWin::AskOverwrite(const std::string& path) const {
  return MessageDlg(path + " already exists, overwrite it?", TMsgKind::Confirmation, mbOKCancel) == TMsgButton::OK;
}

void TDocumentWin::closeEvent(QCloseEvent* event) {
  // Once a close has been agreed, a further close event passes at once, without a second question
  // or a second closing of the queue.
  if (Closing) {
    event->accept();
    return;
  }
  if (Modified()) {
    const TMsgButton answer =
        MessageDlg(File->FileName->Path() + " has changed, save file?", TMsgKind::Confirmation, mbYesNoCancel);
    // A save that failed keeps the window with its document.
    if (answer == TMsgButton::Cancel || (answer == TMsgButton::Yes && !Save())) {
      event->ignore();
      return;
    }
  }
  // Set before the queue is closed, so that a close event arriving meanwhile takes the branch at
  // the top.
  Closing = true;
  event->accept();
  InputQueue->Close([] {});
}

// ---------------------------------------------------------------------------
// Exports

std::string TDocumentWin::AskExportName(const std::string& title, const std::string& filter, const std::string& ext) {
  TFileDialogRequest request;
  request.Kind = TFileDialogKind::Save;
  request.Title = title;
  request.Filter = filter;
  request.FileName = WithExtension(File->FileName->Path(), ext);
  request.DefaultExt = ext;
  request.HelpContext = hcExport;
  const std::optional<std::string> chosen = RunFileDialog(request);
  if (!chosen || chosen->empty()) return {};
  if (Exists(*chosen) && !AskOverwrite(*chosen)) return {};
  return *chosen;
}

// The common course of the RTF and text exports. The write callback reports failure by throwing;
// the caret is set again after success and failure alike.
void TDocumentWin::ExportLaidOut(const std::string& title, const std::string& filter, const std::string& ext,
                                 const std::function<void(const std::string& path)>& write) {
  const std::string path = AskExportName(title, filter, ext);
  if (path.empty()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->Unhighlight();
  try {
    write(path);
    MessageDlg("Export complete", TMsgKind::Information, mbOK);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), TMsgKind::Error, mbOK);
  }
  Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
  Update();
}

void TDocumentWin::ExportRTF() {
  ExportLaidOut("Save As RTF", "RTF (*.rtf)|*.rtf|All files (*.*)|*.*", ".rtf",
                [this](const std::string& path) { WriteRTFFile(path, *Doc, *DC); });
}

void TDocumentWin::ExportText() {
  ExportLaidOut("Save As Text", TextFilter, ".txt",
                [this](const std::string& path) { WriteTextFile(path, *Doc, *DC); });
}

void TDocumentWin::ExportHTML() {
  const std::string page = AskExportName("Save As HTML", "HTML (*.html)|*.html|All files (*.*)|*.*", ".html");
  if (page.empty()) return;
  const std::string& source = File->FileName->Path();
  // The page was asked for; the images beside it may stand for other files.
  for (const std::string& file : ExistingFiles(HTMLExportFiles(page, source, *Doc)))
    if (file != page && !AskOverwrite(file)) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->Unhighlight();
  try {
    WriteHTMLFiles(page, std::filesystem::path(source).stem().string(), source, *Doc, *DC);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), TMsgKind::Error, mbOK);
  }
  Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
  Update();
}

void TDocumentWin::ExportMetafile() {
  // Settled before the file dialog opens, so that without a selected equation the user hears a
  // beep instead of choosing a name in vain.
  TMathObj* equation = Highlighter->Mode == THighlightMode::Equation
                           ? Highlighter->FirstHighlightedEquation(TDisplayState::Selected)
                           : nullptr;
  if (!equation) {
    Beep();
    return;
  }
  const std::string path = AskExportName("Save As MetaFile", "WMF (*.wmf)|*.wmf|All files (*.*)|*.*", ".wmf");
  if (path.empty()) return;
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  try {
    WriteEquationPictures(path, *equation, *DC);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), TMsgKind::Error, mbOK);
  }
  Update();
}

void TDocumentWin::ExportEngineInfo() {
  const std::string path = AskExportName("Save As Text", TextFilter, ".txt");
  if (path.empty()) return;
  try {
    // Gives the writer a valid list to refer to when the file has no engines.
    const TMathEngList none;
    WriteEngineInfoFile(path, File->Engines ? *File->Engines : none);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), TMsgKind::Error, mbOK);
  }
}

// ---------------------------------------------------------------------------
// Printing

void TDocumentWin::Print() {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->Unhighlight();
  Doc->Paginate(Doc->Bottom);
  // At least one page, so the range handed to the printer and the dialog is never 1 to 0.
  const int pages = std::max(1, Doc->PageCount());
  QPrinter fresh;
  QPrinter& printer = Printer ? *Printer : fresh;
  printer.setDocName(QString::fromStdString(File->FileName->Path()));
  printer.setFromTo(1, pages);
  // A PrintDialog function that has been set takes the place of Qt's dialog; the lambda is called
  // on the spot, and only without one.
  const bool confirmed = PrintDialog ? PrintDialog(printer, pages) : [&] {
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pages);
    return dialog.exec() == QDialog::Accepted;
  }();
  if (confirmed) {
    // Qt reports 0 for a page range that is not set. With 7 pages, 0 and 0 print pages 1 to 7,
    // while 2 and 4 print just those.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? printer.toPage() : pages;
    try {
      PrintPages(*Doc, printer, first, last, printer.docName());
    } catch (const std::exception& e) {
      MessageDlg(e.what(), TMsgKind::Error, mbOK);
    }
  }
  update();
  Highlighter->CaretModeAt(CaretObj->X, CaretObj->Y);
  Update();
}

}  // namespace tavlin
