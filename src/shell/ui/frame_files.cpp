// The frame's file commands: new, open, the tutorials, the startup
// choices, jumps, and the File menu's commands on the active document.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "document/file_manager.h"
#include "persist/errors.h"
#include "persist/file_name.h"
#include "shell/ini_data.h"
#include "shell/ui/app_window.h"
#include "shell/ui/document_set.h"
#include "shell/ui/startup_dialog.h"
#include "shell/ui/tool_panel.h"
#include "support/file_dialog.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

// The name of a path from a dialog, the settings or the command line; none
// (after its message) for a path no file name can hold.
std::unique_ptr<TFileNameObj> NameOf(const std::string& path) {
  // The constructor of TFileNameObj throws for a path it cannot hold. The exception stops here, so
  // callers need only test for null and must not show a second message.
  try {
    return std::make_unique<TFileNameObj>("", path);
  } catch (const Exception& error) {
    MessageDlg(error.what(), TMsgKind::Error, TMsgButton::OK, error.HelpContext);
    return nullptr;
  }
}

}  // namespace

void TAppWindow::AddRecent(const std::string& name) {
  Settings.AddRecent(name);
}

// Brings an already open document to the front and returns true, which callers take as the sign
// not to open it again. Hidden children and those without a page are passed over. The comparison
// uses the name as it stands, so a name with a location has to be resolved first.
bool TAppWindow::FindWindow(const TFileNameObj& name) {
  if (!Documents) return false;
  for (QMdiSubWindow* child : Area->subWindowList()) {
    if (child->isHidden() || !child->widget() || !name.SameAs(Documents->FileOf(*child->widget()))) continue;
    if (child->isMinimized()) {
      QMdiSubWindow* active = Area->currentSubWindow();
      // A minimized child takes the state of the current one: if that is maximized, the child is
      // maximized too, else it returns to normal size.
      if (active && active != child && active->isMaximized())
        child->showMaximized();
      else
        child->showNormal();
    }
    Area->setActiveSubWindow(child);
    return true;
  }
  return false;
}

// Opens a window without looking for an open one, so callers try FindWindow first. It also accepts
// a file that does not exist yet, but such a file is not added to the recent list here.
QMdiSubWindow* TAppWindow::OpenWindow(const TFileNameObj& name) {
  if (!Documents) return nullptr;
  const bool existed = name.Exists();
  // The last name is remembered for FileOpenItemClick, which starts its dialog from it.
  LastFileName->Assign(name);
  QWidget* page = Documents->Open(name.Copy());
  page->setWindowTitle(QFile::decodeName(QByteArray::fromStdString(Documents->FileOf(*page))));
  if (existed) AddRecent(name.Path());
  return AddChild(page);
}

// The order counts: the location is resolved in the caller's own name object, and only then can
// the name be compared with open windows or looked for on disk.
void TAppWindow::OpenExisting(TFileNameObj& name) {
  Settings.ResolveLocation(name);
  if (FindWindow(name)) return;
  if (name.Exists())
    OpenWindow(name);
  else
    MessageDlg(name.Path() + " not found", TMsgKind::Error, TMsgButton::OK);
}

void TAppWindow::FileNewItemClick() {
  TFileDialogRequest request;
  request.Kind = TFileDialogKind::Save;
  request.Title = "New file name";
  request.Filter = MathFilter;
  request.FileName = "*.equ";
  request.DefaultExt = "equ";
  request.HelpContext = hcNewFile;
  const std::optional<std::string> chosen = RunFileDialog(request);
  if (!chosen) return;
  std::unique_ptr<TFileNameObj> name = NameOf(*chosen);
  if (!name || FindWindow(*name)) return;
  // Asked before OpenWindow, so that the answer describes the disk as the user left it. Choosing
  // an existing file is no error: it is opened and the user is told.
  const bool existed = name->Exists();
  // A new file would be offered the uses dialog here, once there is one.
  if (OpenWindow(*name) && existed) MessageDlg(name->Path() + " already exists", TMsgKind::Information, TMsgButton::OK);
}

// A path that cannot be a name shows its message and the loop goes on with the next. Unlike
// OpenExisting, this opens a window for a missing file too.
void TAppWindow::OpenFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths)
    if (std::unique_ptr<TFileNameObj> name = NameOf(path); name && !FindWindow(*name)) OpenWindow(*name);
}

void TAppWindow::FileOpenItemClick() {
  // Works on a copy, because replacing the file part with the pattern would otherwise overwrite
  // the last file name. The folder stays, so the dialog begins where the last document was.
  std::unique_ptr<TFileNameObj> start = LastFileName->Copy();
  start->SetFilePart("*.equ");
  std::unique_ptr<TFileNameObj> chosen = AskOpenName ? AskOpenName(*start) : nullptr;
  if (chosen) OpenExisting(*chosen);
}

void TAppWindow::HelpTutorialsClick() {
  TFileNameObj name(TutorialLocation, TutorialFile);
  OpenExisting(name);
}

// kind is the number of a TStartupChoice, and name matters only for Recent. A number outside the
// enum matches no case and does nothing.
void TAppWindow::OpenFromStartup(int kind, const std::string& name) {
  switch (static_cast<TStartupChoice>(kind)) {
    case TStartupChoice::New: FileNewItemClick(); break;
    case TStartupChoice::Existing: FileOpenItemClick(); break;
    case TStartupChoice::Tutorials: HelpTutorialsClick(); break;
    case TStartupChoice::Recent: {
      if (name.empty()) break;
      std::unique_ptr<TFileNameObj> recent = NameOf(name);
      if (recent) OpenExisting(*recent);
      break;
    }
  }
}

void TAppWindow::OpenJump(const TFileNameObj& target) {
  std::unique_ptr<TFileNameObj> name = target.Copy();
  Settings.ResolveLocation(*name);
  if (FindWindow(*name)) return;
  // Both values must be taken before OpenWindow, since a newly opened window can become the active
  // page and the origin of the jump would be lost.
  QWidget* from = ActivePage();
  const bool exists = name->Exists();
  QMdiSubWindow* child = OpenWindow(*name);
  // A new document made by a jump uses the document the jump came from.
  if (child && !exists && from && Documents) Documents->AddUse(*child->widget(), *from);
}

void TAppWindow::RefreshStyles() {
  QWidget* page = ActivePage();
  if (page && Documents) Tools->SetStyles(Documents->StyleNames(*page));
}

// Tells each visible document, including the one that sent the message, that the file with this id
// is loaded, so each can reload its uses of it.
void TAppWindow::DocumentLoaded(int16_t fileId) {
  if (!Documents) return;
  for (QMdiSubWindow* child : Area->subWindowList())
    if (!child->isHidden() && child->widget()) Documents->ReloadUses(*child->widget(), fileId);
}

void TAppWindow::UsesChanged(bool added, int16_t usingFile) {
  if (!Documents) return;
  for (QMdiSubWindow* child : Area->subWindowList())
    if (!child->isHidden() && child->widget()) Documents->UsesChanged(*child->widget(), added, usingFile);
}

void TAppWindow::NotifyEngines(int16_t engine, TEngineChange change) {
  // The current file is passed by reference below, so without one there is nothing to announce.
  if (!Documents || !Files->Current) return;
  for (QMdiSubWindow* child : Area->subWindowList())
    if (!child->isHidden() && child->widget())
      Documents->EngineChanged(*child->widget(), engine, change, *Files->Current);
}

// With no active page or no document set the command is dropped.
void TAppWindow::RunFileCommand(TFileCommand command) {
  if (QWidget* page = ActivePage(); page && Documents) Documents->FileCommand(*page, command);
}

// The dialog is a replaceable function; while none is set, the command does nothing.
void TAppWindow::PrinterSetupClick() {
  if (PrinterSetupDialog) PrinterSetupDialog(*PrinterSettings);
}

}  // namespace tavlin
