#include "shell/ui/app_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QVBoxLayout>

#include "shell/ini_data.h"
#include "shell/ui/status_bar.h"
#include "shell/ui/tool_panel.h"
#include "support/color_list.h"

namespace tavlin {

TAppWindow::TAppWindow(TINIData& settings, QWidget* parent) : QMainWindow(parent), Settings(settings) {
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
  Tools = new TToolPanel;
  column->addWidget(Tools);
  Area = new QMdiArea;
  Area->setObjectName(QStringLiteral("MdiArea"));
  column->addWidget(Area, 1);
  setCentralWidget(central);
  statusBar()->setSizeGripEnabled(true);
  StatusLine = std::make_unique<TStatusBar>(*statusBar());
  BuildFileMenu();
  BuildWindowMenu();
  BuildHelpMenu();
  connect(Area, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
  Tools->LayOut(width());
  UpdateMenuItems();
}

TAppWindow::~TAppWindow() = default;

void TAppWindow::UpdateMenuItems() {
  // A child that was closed is still listed until it is gone.
  int children = 0;
  for (QMdiSubWindow* child : Area->subWindowList())
    if (!child->isHidden()) ++children;
  for (QAction* item : DocumentItems) item->setEnabled(children > 0);
  NextItem->setEnabled(children > 1);
  DisplayRules->setChecked(Settings.AutoRules);
  if (children == 0) UpdateToolBar(nullptr);
}

void TAppWindow::UpdateToolBar(const TToolBarInfo* info) {
  if (info)
    Tools->Update(*info);
  else
    Tools->Release();
}

QMdiSubWindow* TAppWindow::AddChild(QWidget* page) {
  QMdiSubWindow* child = Area->addSubWindow(page);
  // Queued: while it is destroyed the area still lists it.
  connect(
      child, &QObject::destroyed, this, [this] { UpdateMenuItems(); }, Qt::QueuedConnection);
  child->show();
  UpdateMenuItems();
  return child;
}

void TAppWindow::closeEvent(QCloseEvent* event) {
  Area->closeAllSubWindows();
  if (!Area->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  Settings.Write();
  event->accept();
}

void TAppWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Tools->LayOut(width());
}

}  // namespace tavlin
