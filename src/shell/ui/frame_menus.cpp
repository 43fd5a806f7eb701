// The frame's menus and what their entries do.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "shell/ini_data.h"
#include "shell/ui/about_box.h"
#include "shell/ui/app_window.h"
#include "shell/ui/doc_menus.h"
#include "shell/ui/document_set.h"
#include "shell/ui/file_locations.h"
#include "shell/ui/menu_view.h"
#include "support/help_viewer.h"

namespace tavlin {

namespace {

// The object name is separate from the caption, so the caption can be reworded, or its "&" moved,
// without affecting code that finds the menu by name.
QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption) {
  // The frame keeps the menu while the bar is rebuilt.
  auto* menu = new QMenu(QString::fromLatin1(caption), bar.parentWidget());
  bar.addMenu(menu);
  menu->setObjectName(QLatin1String(name));
  menu->setProperty("HelpContext", hcMenus);
  return menu;
}

}  // namespace

// An entry starts disabled; the builders enable what works.
QAction* TAppWindow::AddItem(QMenu& menu, const char* name, const char* caption, const QKeySequence& shortcut) {
  // The caption's "&" marks the mnemonic letter. An empty shortcut leaves the entry without a key.
  QAction* item = menu.addAction(QString::fromLatin1(caption));
  item->setObjectName(QLatin1String(name));
  item->setShortcut(shortcut);
  item->setEnabled(false);
  return item;
}

// Entries that work without a document, such as New, Open and Exit, are enabled here. Those that
// act on one stay disabled, as AddItem leaves them, and are gathered in DocumentItems. A new entry
// needs one or the other, or it remains grey.
void TAppWindow::BuildFileMenu() {
  FileMenu = AddMenu(*menuBar(), "FileMenu", "&File");
  QMenu& file = *FileMenu;
  QAction* newItem = AddItem(file, "FileNewItem", "&New...");
  newItem->setEnabled(true);
  connect(newItem, &QAction::triggered, this, [this] { FileNewItemClick(); });
  QAction* open = AddItem(file, "FileOpenItem", "&Open...");
  open->setEnabled(true);
  connect(open, &QAction::triggered, this, [this] { FileOpenItemClick(); });
  QAction* close = AddItem(file, "FileCloseItem", "&Close");
  connect(close, &QAction::triggered, Area, &QMdiArea::closeActiveSubWindow);
  DocumentItems.push_back(close);
  // Ties an entry to a TFileCommand and returns it, leaving the caller to decide whether it joins
  // DocumentItems. The inner lambda copies command, because it runs long after this function has
  // returned.
  auto fileCommand = [this](QMenu& menu, const char* name, const char* caption, TFileCommand command,
                            const QKeySequence& shortcut = {}) {
    QAction* item = AddItem(menu, name, caption, shortcut);
    connect(item, &QAction::triggered, this, [this, command] { RunFileCommand(command); });
    return item;
  };
  DocumentItems.push_back(
      fileCommand(file, "FileSaveItem", "&Save", TFileCommand::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
  DocumentItems.push_back(fileCommand(file, "FileSaveAsItem", "Save &As...", TFileCommand::SaveAs));
  file.addSeparator();
  DocumentItems.push_back(fileCommand(file, "PrintDoc", "&Print...", TFileCommand::Print));
  QAction* printerSetup = AddItem(file, "PrinterSetup", "P&rinter setup...");
  connect(printerSetup, &QAction::triggered, this, [this] { PrinterSetupClick(); });
  DocumentItems.push_back(printerSetup);
  QAction* filesSetup = AddItem(file, "FilesSetup", "&Files setup...");
  filesSetup->setEnabled(true);
  // The dialog is a temporary: exec blocks until it is closed, and the object is destroyed at the
  // end of the statement.
  connect(filesSetup, &QAction::triggered, this, [this] { TFileSetup(Settings, this).exec(); });
  file.addSeparator();
  QMenu* import = file.addMenu(QStringLiteral("&Import"));
  import->setObjectName(QStringLiteral("ImportItem"));
  import->menuAction()->setObjectName(QStringLiteral("ImportItem"));
  import->menuAction()->setVisible(false);
  AddItem(*import, "ImportRTF", "RTF file");
  AddItem(*import, "ImportText", "Plain text file");
  QMenu* exports = file.addMenu(QStringLiteral("&Export"));
  exports->setObjectName(QStringLiteral("FileExportItem"));
  exports->menuAction()->setObjectName(QStringLiteral("FileExportItem"));
  exports->menuAction()->setEnabled(false);
  // The submenu's own action joins the list, not its entries. That is why the RTF and text exports
  // below can be enabled at once: they cannot be reached while the submenu is disabled.
  DocumentItems.push_back(exports->menuAction());
  fileCommand(*exports, "ExportRTF", "To &Rich Text Format", TFileCommand::ExportRTF)->setEnabled(true);
  // The hidden exports are never chosen; their dialogs are not part of
  // the program yet.
  AddItem(*exports, "ExportHTML", "To &HTML")->setVisible(false);
  fileCommand(*exports, "ExportText", "To plain &text", TFileCommand::ExportText)->setEnabled(true);
  AddItem(*exports, "ExportMetafile", "To metafile")->setVisible(false);
  AddItem(*exports, "ExportEngineInfo", "Engine Info")->setVisible(false);
  DisplayRules = AddItem(file, "DisplayRules", "&Use automatic rules");
  DisplayRules->setCheckable(true);
  DisplayRules->setEnabled(true);
  // toggled is also sent when code changes the check mark, so the setting follows the entry in
  // both cases; triggered would report only the user's choice.
  connect(DisplayRules, &QAction::toggled, this, [this](bool checked) { Settings.AutoRules = checked; });
  file.addSeparator();
  QAction* exit = AddItem(file, "FileExitItem", "E&xit");
  exit->setEnabled(true);
  // Leaving goes through the window's close, so the frame's close handling applies just as it does
  // for the title bar's button.
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TAppWindow::BuildWindowMenu() {
  WindowMenu = AddMenu(*menuBar(), "WindowMenu", "&Window");
  QMenu& window = *WindowMenu;
  QAction* cascade = AddItem(window, "WindowCascadeItem", "&Cascade");
  connect(cascade, &QAction::triggered, Area, &QMdiArea::cascadeSubWindows);
  QAction* tile = AddItem(window, "WindowTileItem", "&Tile");
  connect(tile, &QAction::triggered, Area, &QMdiArea::tileSubWindows);
  QAction* arrange = AddItem(window, "WindowArrangeItem", "&Arrange Icons");
  connect(arrange, &QAction::triggered, this, [this] { ArrangeIcons(); });
  QAction* minimize = AddItem(window, "WindowMinimizeItem", "&Minimize All");
  connect(minimize, &QAction::triggered, this, [this] { MinimizeAll(); });
  // These four go into the list together. Next and the startup entry are kept in members of their
  // own instead.
  DocumentItems.insert(DocumentItems.end(), {cascade, tile, arrange, minimize});
  NextItem = AddItem(window, "WindowNextItem", "&Next", QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(NextItem, &QAction::triggered, Area, &QMdiArea::activateNextSubWindow);
  StartupItem = AddItem(window, "StartupDlgItem", "&Startup dialog...");
  StartupItem->setEnabled(true);
  connect(StartupItem, &QAction::triggered, this, [this] { ShowStartup(); });
  // The list of children is made afresh just before each showing, so opening, closing or renaming
  // a document needs no update of this menu.
  connect(&window, &QMenu::aboutToShow, this, [this, &window] { ListChildWindows(window); });
}

void TAppWindow::BuildHelpMenu() {
  HelpMenu = AddMenu(*menuBar(), "HelpMenu", "&Help");
  QMenu& help = *HelpMenu;
  // Help entries need no document, so they are enabled at once and stay out of DocumentItems.
  // command is captured by value because the inner lambda outlives this call.
  auto helpItem = [this, &help](const char* name, const char* caption, THelpCommand command,
                                const QKeySequence& shortcut = {}) {
    QAction* item = AddItem(help, name, caption, shortcut);
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, [command] { ShowHelp({command, 0, {}}); });
  };
  helpItem("HelpContents", "&Contents", THelpCommand::Contents);
  helpItem("HelpTSearch", "&Topic search", THelpCommand::KeywordSearch, QKeySequence(Qt::CTRL | Qt::Key_F1));
  QAction* tutorials = AddItem(help, "HelpTutorials", "T&utorials");
  tutorials->setEnabled(true);
  connect(tutorials, &QAction::triggered, this, [this] { HelpTutorialsClick(); });
  helpItem("Howtousehelp", "&How to use help", THelpCommand::HelpOnHelp);
  help.addSeparator();
  QAction* about = AddItem(help, "HelpAbout", "&About...");
  about->setEnabled(true);
  connect(about, &QAction::triggered, this, [this] { MakeAboutBox(this)->exec(); });
}

// Walks the menus in the order File, document menus, Window, Help and adds each to the document's
// key list. TDocumentWindows::Open calls it for a new window, so all of these menus must be built
// before the first document opens. A shortcut set on an entry afterwards is not passed on to lists
// already filled.
void TAppWindow::RegisterShortCuts(TKeyList& keys) const {
  std::vector<QMenu*> menus{FileMenu};
  menus.insert(menus.end(), DocMenus->Menus().begin(), DocMenus->Menus().end());
  menus.insert(menus.end(), {WindowMenu, HelpMenu});
  for (const QMenu* menu : menus) keys.AddMenu(TActionMenuView(*menu->menuAction()), "");
}

// The Window menu ends with the child windows, the active one checked.
void TAppWindow::ListChildWindows(QMenu& menu) {
  // Only the entries added last time are removed, separator included; the fixed ones above stay.
  // Removing an action from a menu does not free it, so it is deleted as well, and the list is
  // cleared so that no dangling pointers remain for the next showing.
  for (QAction* item : WindowListItems) {
    menu.removeAction(item);
    delete item;
  }
  WindowListItems.clear();
  const QList<QMdiSubWindow*> children = Area->subWindowList();
  // Returning before the separator is added keeps the menu from ending in a bare line.
  if (children.isEmpty()) return;
  WindowListItems.push_back(menu.addSeparator());
  for (int i = 0; i < children.size(); ++i) {
    QMdiSubWindow* child = children[i];
    // The numbers start at 1 and the "&" makes the digit the mnemonic: a first child titled
    // "a.equ" appears as "1 a.equ" and is chosen with 1.
    QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()));
    item->setCheckable(true);
    item->setChecked(child == Area->activeSubWindow());
    // The child is captured as a plain pointer, which is good only as long as the child lives; the
    // entries are replaced at the next showing.
    connect(item, &QAction::triggered, Area, [this, child] { Area->setActiveSubWindow(child); });
    WindowListItems.push_back(item);
  }
}

// The minimized children in a row along the bottom of the area.
void TAppWindow::ArrangeIcons() {
  // x is the left edge of the next icon and grows only for minimized children, so others leave no
  // gap. With icons 160 wide and 30 high in an area 600 high, they land at x = 0, 160 and 320, all
  // with y = 570.
  int x = 0;
  for (QMdiSubWindow* child : Area->subWindowList()) {
    if (!child->isMinimized()) continue;
    child->move(x, Area->viewport()->height() - child->height());
    x += child->width();
  }
}

void TAppWindow::MinimizeAll() {
  for (QMdiSubWindow* child : Area->subWindowList()) child->showMinimized();
}

}  // namespace tavlin
