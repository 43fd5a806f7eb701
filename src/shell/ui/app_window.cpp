/*
 * Builds the main window and keeps its menus, tool bar and child windows in step with each other.
 * Commands from the document menus and the tool bar go to the active page through the document
 * set, and are dropped while there is no page or no set. State comes back through UpdateMenuItems,
 * which asks the set about the active page and applies the answers to the menus and the tool bar.
 * It runs when a child is added, activated or destroyed.
 */
#include "shell/ui/app_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/file_manager.h"
#include "persist/file_name.h"
#include "shell/doc_menu_state.h"
#include "shell/ini_data.h"
#include "shell/ui/doc_menus.h"
#include "shell/ui/document_set.h"
#include "shell/ui/math_file_dialog.h"
#include "shell/ui/printer_setup.h"
#include "shell/ui/startup_dialog.h"
#include "shell/ui/status_bar.h"
#include "shell/ui/tool_panel.h"
#include "support/color_list.h"
#include "support/help_viewer.h"

namespace tavlin {

TAppWindow::TAppWindow(TINIData& settings, QWidget* parent)
    : QMainWindow(parent), Settings(settings), LastFileName(std::make_unique<TFileNameObj>("", "*.equ")) {
  setObjectName(QStringLiteral("AppWindow"));
  setWindowTitle(QString::fromLatin1(ApplicationTitle));
  if (ColorList.Exists()) {
    ColorList->SetColorByName("Replaceables", Settings.ReplaceablesColor);
    ColorList->SetColorByName("Jumps", Settings.JumpsColor);
  }
  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The panel and the area are created without a parent; the column and setCentralWidget bring
  // them under the frame, which then deletes them.
  Tools = new TToolPanel;
  column->addWidget(Tools);
  Area = new QMdiArea;
  Area->setObjectName(QStringLiteral("MdiArea"));
  column->addWidget(Area, 1);
  setCentralWidget(central);
  statusBar()->setSizeGripEnabled(true);
  StatusLine = std::make_unique<TStatusBar>(*statusBar());
  Files = std::make_unique<TFileManagerObj>();
  Files->OnResolveLocation = [this](TFileNameObj& name) { Settings.ResolveLocation(name); };
  // The message decides which number counts: first is the loaded file, second the file whose uses
  // list changed. Whatever is not Loaded is handled as a uses change.
  Files->OnMessage = [this](TFileMessage message, int16_t first, int16_t second) {
    if (message == TFileMessage::Loaded)
      DocumentLoaded(first);
    else
      UsesChanged(message == TFileMessage::UseAdded, second);
  };
  PrinterSettings = std::make_unique<QPrinter>();
  PrinterSetupDialog = [this](QPrinter& printer) { return EditPrinterSetup(printer, this); };
  AskOpenName = [this](const TFileNameObj& start) {
    return TMathFileDialog(Settings, "Open file", this).Execute(start);
  };
  // The callbacks test Documents when they run, because SetDocuments can install the set only
  // after this constructor.
  DocMenus = new TDocMenus(*this);
  DocMenus->OnCommand = [this](TDocMenuItem item) {
    if (QWidget* page = ActivePage(); page && Documents) Documents->Command(*page, item);
  };
  // UpdateMenuItems dereferences NextItem, DisplayRules and WindowMenu, which are null until the
  // menus are built, so the builders run before it is connected or called.
  BuildFileMenu();
  BuildWindowMenu();
  BuildHelpMenu();
  ConnectToolBar();
  connect(Area, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
  Tools->LayOut(width());
  UpdateMenuItems();
}

// The windows go first, also those closed and not yet deleted: their
// documents' file records belong to the file manager, and they clear the
// status line.
TAppWindow::~TAppWindow() {
  // findChildren returns a list of its own, so deleting the windows does not disturb the loop.
  for (QMdiSubWindow* child : Area->findChildren<QMdiSubWindow*>()) delete child;
}

// An earlier set is destroyed. The menus and the tool bar are not refreshed here; they follow at
// the next UpdateMenuItems.
void TAppWindow::SetDocuments(std::unique_ptr<TDocumentSet> documents) {
  Documents = std::move(documents);
}

// The current child is asked for, not the active one, so the page is still found while another
// application has the keyboard. A hidden child is one already closed and counts as no page.
QWidget* TAppWindow::ActivePage() const {
  QMdiSubWindow* child = Area->currentSubWindow();
  return child && !child->isHidden() ? child->widget() : nullptr;
}

void TAppWindow::UpdateMenuItems() {
  // A child that was closed is still listed until it is gone.
  int children = 0;
  for (QMdiSubWindow* child : Area->subWindowList())
    if (!child->isHidden()) ++children;
  // With one child the document entries are enabled and Next is not; with two, both are.
  for (QAction* item : DocumentItems) item->setEnabled(children > 0);
  NextItem->setEnabled(children > 1);
  DisplayRules->setChecked(Settings.AutoRules);
  RebuildMenuBar(children > 0);
  QWidget* page = ActivePage();
  if (page && Documents) {
    DocMenus->Apply(DocMenuState(Documents->MenuQueries(*page)));
    const TToolBarInfo info = Documents->ToolBarInfo(*page);
    UpdateToolBar(&info);
  } else {
    DocMenus->Release();
    UpdateToolBar(nullptr);
  }
}

// Only the document menus come and go, so that the menu a command was
// chosen from stays in the bar while the command opens or closes a window.
void TAppWindow::RebuildMenuBar(bool withDocument) {
  // The first document menu answers for the whole set, since they are put in and taken out
  // together.
  const bool shown = menuBar()->actions().contains(DocMenus->Menus().front()->menuAction());
  if (shown == withDocument) return;
  // Each menu is inserted directly before Window, so walking the list in order leaves Edit,
  // Search, Insert and View from left to right.
  for (QMenu* menu : DocMenus->Menus()) {
    if (withDocument)
      menuBar()->insertMenu(WindowMenu->menuAction(), menu);
    else
      menuBar()->removeAction(menu->menuAction());
  }
}

void TAppWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Losing the activation also sends this event, hence the isActiveWindow test. The flag is
  // cleared before the dialog opens, so the activation that returns when it closes does not open
  // another.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !FirstActivation) return;
  FirstActivation = false;
  // The dialog is window-modal and does not block: activation goes on.
  if (Settings.ShowStartupDialog) ShowStartup();
}

// open returns at once, so the choice arrives later through the callback, and the dialog deletes
// itself when it closes.
void TAppWindow::ShowStartup() {
  auto* dialog = new TStartupDlg(
      Settings,
      [this](TStartupChoice choice, const std::string& name) { OpenFromStartup(static_cast<int>(choice), name); },
      this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

void TAppWindow::UpdateToolBar(const TToolBarInfo* info) {
  if (!info) {
    Tools->Release();
    return;
  }
  // Update comes first, so that disabling Debug afterwards overrides whatever state the info gave
  // that control.
  Tools->Update(*info);
  // The calculation details window is not part of the program yet.
  Tools->Control(TToolControl::Debug)->setEnabled(false);
}

void TAppWindow::ConnectToolBar() {
  for (int i = 0; i < ToolControlCount; ++i) {
    const auto control = static_cast<TToolControl>(i);
    // Controls that are not tool buttons give null here and are skipped; the style, font and size
    // choices come through the OnApply callbacks below.
    auto* button = qobject_cast<QToolButton*>(Tools->Control(control));
    if (!button) continue;
    connect(button, &QToolButton::clicked, this, [this, control](bool down) {
      QWidget* page = ActivePage();
      // This test stands before the switch, so Open on the tool bar also needs an active page.
      if (!page || !Documents) return;
      switch (control) {
        case TToolControl::Open: FileOpenItemClick(); break;
        case TToolControl::Save: RunFileCommand(TFileCommand::Save); break;
        case TToolControl::Print: RunFileCommand(TFileCommand::Print); break;
        default: Documents->ToolCommand(*page, control, down); break;
      }
    });
  }
  Tools->OnFocusDocument = [this] {
    if (QWidget* page = ActivePage()) page->setFocus();
  };
  Tools->OnApplyStyle = [this](const std::string& name) {
    if (QWidget* page = ActivePage(); page && Documents) Documents->ApplyStyle(*page, name);
  };
  Tools->OnApplyFont = [this](const std::string& face) {
    if (QWidget* page = ActivePage(); page && Documents) Documents->ApplyFont(*page, face);
  };
  Tools->OnApplySize = [this](int points) {
    if (QWidget* page = ActivePage(); page && Documents) Documents->ApplySize(*page, points);
  };
}

QMdiSubWindow* TAppWindow::AddChild(QWidget* page) {
  QMdiSubWindow* child = Area->addSubWindow(page);
  // Queued: while it is destroyed the area still lists it.
  connect(
      child, &QObject::destroyed, this, [this] { UpdateMenuItems(); }, Qt::QueuedConnection);
  // The new child may already be the current one, so it is not compared with itself. It follows a
  // maximized neighbour; otherwise it takes four fifths of the area, 640 by 480 in one of 800 by
  // 600.
  const QMdiSubWindow* active = Area->currentSubWindow();
  if (active && active != child && active->isMaximized()) {
    child->showMaximized();
  } else {
    child->resize(Area->size() * 4 / 5);
    child->show();
  }
  FocusChild(*child);
  UpdateMenuItems();
  return child;
}

void TAppWindow::FocusChild(QMdiSubWindow& child) {
  // A dialog that closed (the file dialog of New or Open) leaves no window
  // active where no window manager hands the keyboard back: the frame
  // takes it itself, or the keys and the menus' shortcuts reach nobody.
  if (isVisible()) activateWindow();
  Area->setActiveSubWindow(&child);
  // When the focus arrives, a TDocumentWin makes its file the file manager's current one.
  if (QWidget* page = child.widget()) page->setFocus(Qt::ActiveWindowFocusReason);
}

void TAppWindow::closeEvent(QCloseEvent* event) {
  // A child still listed after this, such as one that refused to close, cancels the frame's
  // closing before the settings are written or the help is told to quit.
  Area->closeAllSubWindows();
  if (!Area->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  Settings.Write();
  ShowHelp({THelpCommand::Quit, 0, {}});
  event->accept();
}

void TAppWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Tools->LayOut(width());
}

}  // namespace tavlin
