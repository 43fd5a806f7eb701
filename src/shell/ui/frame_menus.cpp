// The frame's menus and what their entries do.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "shell/ini_data.h"
#include "shell/ui/about_box.h"
#include "shell/ui/app_window.h"
#include "shell/ui/file_locations.h"

namespace tavlin {

namespace {

QMenu* AddMenu(QMenuBar& bar, const char* name, const char* caption) {
  QMenu* menu = bar.addMenu(QString::fromLatin1(caption));
  menu->setObjectName(QLatin1String(name));
  menu->setProperty("HelpContext", hcMenus);
  return menu;
}

}  // namespace

// An entry starts disabled; the builders enable what works.
QAction* TAppWindow::AddItem(QMenu& menu, const char* name, const char* caption, const QKeySequence& shortcut) {
  QAction* item = menu.addAction(QString::fromLatin1(caption));
  item->setObjectName(QLatin1String(name));
  item->setShortcut(shortcut);
  item->setEnabled(false);
  return item;
}

void TAppWindow::BuildFileMenu() {
  QMenu& file = *AddMenu(*menuBar(), "FileMenu", "&File");
  AddItem(file, "FileNewItem", "&New...");
  AddItem(file, "FileOpenItem", "&Open...");
  QAction* close = AddItem(file, "FileCloseItem", "&Close");
  connect(close, &QAction::triggered, Area, &QMdiArea::closeActiveSubWindow);
  DocumentItems.push_back(close);
  AddItem(file, "FileSaveItem", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  AddItem(file, "FileSaveAsItem", "Save &As...");
  file.addSeparator();
  AddItem(file, "PrintDoc", "&Print...");
  AddItem(file, "PrinterSetup", "P&rinter setup...");
  QAction* filesSetup = AddItem(file, "FilesSetup", "&Files setup...");
  filesSetup->setEnabled(true);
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
  AddItem(*exports, "ExportRTF", "To &Rich Text Format");
  AddItem(*exports, "ExportHTML", "To &HTML")->setVisible(false);
  AddItem(*exports, "ExportText", "To plain &text");
  AddItem(*exports, "ExportMetafile", "To metafile")->setVisible(false);
  AddItem(*exports, "ExportEngineInfo", "Engine Info")->setVisible(false);
  DisplayRules = AddItem(file, "DisplayRules", "&Use automatic rules");
  DisplayRules->setCheckable(true);
  DisplayRules->setEnabled(true);
  connect(DisplayRules, &QAction::toggled, this, [this](bool checked) { Settings.AutoRules = checked; });
  file.addSeparator();
  QAction* exit = AddItem(file, "FileExitItem", "E&xit");
  exit->setEnabled(true);
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TAppWindow::BuildWindowMenu() {
  QMenu& window = *AddMenu(*menuBar(), "WindowMenu", "&Window");
  QAction* cascade = AddItem(window, "WindowCascadeItem", "&Cascade");
  connect(cascade, &QAction::triggered, Area, &QMdiArea::cascadeSubWindows);
  QAction* tile = AddItem(window, "WindowTileItem", "&Tile");
  connect(tile, &QAction::triggered, Area, &QMdiArea::tileSubWindows);
  QAction* arrange = AddItem(window, "WindowArrangeItem", "&Arrange Icons");
  connect(arrange, &QAction::triggered, this, [this] { ArrangeIcons(); });
  QAction* minimize = AddItem(window, "WindowMinimizeItem", "&Minimize All");
  connect(minimize, &QAction::triggered, this, [this] { MinimizeAll(); });
  DocumentItems.insert(DocumentItems.end(), {cascade, tile, arrange, minimize});
  NextItem = AddItem(window, "WindowNextItem", "&Next", QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(NextItem, &QAction::triggered, Area, &QMdiArea::activateNextSubWindow);
  AddItem(window, "StartupDlgItem", "&Startup dialog...");
  connect(&window, &QMenu::aboutToShow, this, [this, &window] { ListChildWindows(window); });
}

void TAppWindow::BuildHelpMenu() {
  QMenu& help = *AddMenu(*menuBar(), "HelpMenu", "&Help");
  AddItem(help, "HelpContents", "&Contents");
  AddItem(help, "HelpTSearch", "&Topic search", QKeySequence(Qt::CTRL | Qt::Key_F1));
  AddItem(help, "HelpTutorials", "T&utorials");
  AddItem(help, "Howtousehelp", "&How to use help");
  help.addSeparator();
  QAction* about = AddItem(help, "HelpAbout", "&About...");
  about->setEnabled(true);
  connect(about, &QAction::triggered, this, [this] { MakeAboutBox(this)->exec(); });
}

// The Window menu ends with the child windows, the active one checked.
void TAppWindow::ListChildWindows(QMenu& menu) {
  for (QAction* item : WindowListItems) {
    menu.removeAction(item);
    delete item;
  }
  WindowListItems.clear();
  const QList<QMdiSubWindow*> children = Area->subWindowList();
  if (children.isEmpty()) return;
  WindowListItems.push_back(menu.addSeparator());
  for (int i = 0; i < children.size(); ++i) {
    QMdiSubWindow* child = children[i];
    QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()));
    item->setCheckable(true);
    item->setChecked(child == Area->activeSubWindow());
    connect(item, &QAction::triggered, Area, [this, child] { Area->setActiveSubWindow(child); });
    WindowListItems.push_back(item);
  }
}

// The minimized children in a row along the bottom of the area.
void TAppWindow::ArrangeIcons() {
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
