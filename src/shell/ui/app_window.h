// The application's frame: a multiple-document window with the tool bar,
// the status line and the File, Window and Help menus.
//
// Every menu entry exists from the start, with its caption, accelerator and
// shortcut; the entries that the application keeps hidden exist too. An
// entry is enabled only when its command works: the entries that need a
// document are enabled while the area has a child window, Next while it
// has two, and the commands whose windows are not part of the program yet
// stay disabled. Closing the frame closes every child and then writes the
// settings.
#pragma once

#include <memory>
#include <vector>

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace tavlin {

class TINIData;
struct TToolBarInfo;
class TStatusBar;
class TToolPanel;

inline constexpr const char* ApplicationTitle = "Tavlin 2.0";
inline constexpr const char* HelpFileName = "Tavlin95.hlp";
inline constexpr int hcMenus = 101;

class TAppWindow : public QMainWindow {
public:
  // settings outlives the frame.
  explicit TAppWindow(TINIData& settings, QWidget* parent = nullptr);
  ~TAppWindow() override;

  QMdiArea& MdiArea() const { return *Area; }
  TStatusBar& Status() const { return *StatusLine; }
  TToolPanel& ToolBar() const { return *Tools; }

  // Shows page as a child window of the area, the entries following it
  // in and out.
  QMdiSubWindow* AddChild(QWidget* page);
  // Brings the entries' enabled and checked states in step with the child
  // windows and the settings.
  void UpdateMenuItems();
  // Brings the tool bar in step with the active document; without info
  // every control is disabled and released.
  void UpdateToolBar(const TToolBarInfo* info);

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QAction* AddItem(QMenu& menu, const char* name, const char* caption, const QKeySequence& shortcut = {});
  void BuildFileMenu();
  void BuildWindowMenu();
  void BuildHelpMenu();
  void ListChildWindows(QMenu& menu);
  void ArrangeIcons();
  void MinimizeAll();

  TINIData& Settings;
  QMdiArea* Area;
  TToolPanel* Tools;
  std::unique_ptr<TStatusBar> StatusLine;
  // Enabled while there is a child window.
  std::vector<QAction*> DocumentItems;
  QAction* NextItem = nullptr;
  QAction* DisplayRules = nullptr;
  std::vector<QAction*> WindowListItems;
};

}  // namespace tavlin
