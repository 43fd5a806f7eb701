// The application's frame: a multiple-document window with the tool bar,
// the status line and the File, Window and Help menus, and while it has a
// document window the document menus Edit, Search, Insert and View.
//
// Every menu entry exists from the start, with its caption, accelerator and
// shortcut; the entries that the application keeps hidden exist too. An
// entry is enabled only when its command works: the entries that need a
// document are enabled while the area has a child window, Next while it
// has two, and the commands whose windows are not part of the program yet
// stay disabled. Closing the frame closes every child and then writes the
// settings.
//
// The frame owns the file manager of the run and reaches its document
// windows through a TDocumentSet. A file is shown in one window at most:
// opening it again brings that window to front. Names keep their case.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPrinter>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace tavlin {

enum class TEngineChange : uint8_t;
enum class TFileCommand : uint8_t;
class TDocMenus;
class TDocumentSet;
class TFileManagerObj;
class TFileNameObj;
class TINIData;
class TKeyList;
struct TToolBarInfo;
class TStatusBar;
class TToolPanel;

inline constexpr const char* ApplicationTitle = "Tavlin 2.0";
inline constexpr const char* HelpFileName = "Tavlin95.hlp";
inline constexpr int hcMenus = 101;
inline constexpr int32_t hcNewFile = 260;
inline constexpr const char* MathFilter = "Math files (*.equ)|*.equ|All files (*.*)|*.*";
inline constexpr const char* TutorialLocation = "Tutorials";
inline constexpr const char* TutorialFile = "Tutorial.equ";

class TAppWindow : public QMainWindow {
public:
  // settings outlives the frame.
  explicit TAppWindow(TINIData& settings, QWidget* parent = nullptr);
  ~TAppWindow() override;

  QMdiArea& MdiArea() const { return *Area; }
  TStatusBar& Status() const { return *StatusLine; }
  TToolPanel& ToolBar() const { return *Tools; }
  TFileManagerObj& FileManager() const { return *Files; }
  TDocMenus& DocumentMenus() const { return *DocMenus; }
  TINIData& IniData() const { return Settings; }
  // The printer and its settings that every print of the program uses;
  // Printer setup changes them.
  QPrinter& Printer() const { return *PrinterSettings; }

  // The document windows from now on; the program's are TDocumentWindows.
  void SetDocuments(std::unique_ptr<TDocumentSet> documents);
  // The page of the active child window; none without one.
  QWidget* ActivePage() const;

  // ---- Operations of the frame
  // A window for the file of that name, which becomes the file manager's
  // current file; an existing file joins the recent files. The window
  // caption is the file's path.
  QMdiSubWindow* OpenWindow(const TFileNameObj& name);
  // Brings the window that shows the file to front, restored when it was
  // minimized; false when no window shows it.
  bool FindWindow(const TFileNameObj& name);
  void AddRecent(const std::string& name);
  // A window for each file named, once; a file that does not exist yet
  // opens as a new document of that name.
  void OpenFiles(const std::vector<std::string>& paths);
  void FileNewItemClick();
  void FileOpenItemClick();
  void HelpTutorialsClick();
  // A choice of the startup dialog (kind as TStartupChoice numbers it).
  void OpenFromStartup(int kind, const std::string& name);
  // The engine (its name number) of the file manager's current file was
  // updated, added or removed: every window's document follows.
  void NotifyEngines(int16_t engine, TEngineChange change);
  // A jump's target: its window to front, else a window for it; a target
  // that is no file yet uses the file of the window the jump came from.
  void OpenJump(const TFileNameObj& target);
  // The style box again from the active document, nothing chosen.
  void RefreshStyles();
  // A document was loaded: every window rebuilds what it uses of it.
  void DocumentLoaded(int16_t fileId);
  // A uses list changed (of the file with that PathNumber): every window
  // whose document uses that file rebuilds its uses.
  void UsesChanged(bool added, int16_t usingFile);
  // The startup dialog, when the settings ask for it.
  void ShowStartup();
  // Enters the shortcut of every entry of every menu, the document menus
  // and the hidden entries included, into a file's key list.
  void RegisterShortCuts(TKeyList& keys) const;

  // The name the open dialog returns; none when cancelled. The program
  // shows TMathFileDialog.
  std::function<std::unique_ptr<TFileNameObj>(const TFileNameObj& start)> AskOpenName;
  // The printer setup dialog on the program's printer; true on OK. The
  // program shows EditPrinterSetup.
  std::function<bool(QPrinter& printer)> PrinterSetupDialog;
  // Whether the first activation is still to come; false skips the
  // startup dialog (documents named on the command line).
  bool FirstActivation = true;

  // Shows page as a child window of the area, the entries following it
  // in and out.
  QMdiSubWindow* AddChild(QWidget* page);
  // Makes child the active window, the frame the active top-level window
  // and the child's document the keyboard's focus.
  void FocusChild(QMdiSubWindow& child);
  // Brings the entries' enabled and checked states in step with the child
  // windows and the settings.
  void UpdateMenuItems();
  // Brings the tool bar in step with the active document; without info
  // every control is disabled and released.
  void UpdateToolBar(const TToolBarInfo* info);

protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QAction* AddItem(QMenu& menu, const char* name, const char* caption, const QKeySequence& shortcut = {});
  void BuildFileMenu();
  void BuildWindowMenu();
  void BuildHelpMenu();
  // The tool bar's buttons and boxes act on the active document.
  void ConnectToolBar();
  void ListChildWindows(QMenu& menu);
  // File, the document menus while there is a child, Window, Help.
  void RebuildMenuBar(bool withDocument);
  // "Open file", " not found", or a window; the name after resolving.
  void OpenExisting(TFileNameObj& name);
  void RunFileCommand(TFileCommand command);
  void PrinterSetupClick();
  void ArrangeIcons();
  void MinimizeAll();

  TINIData& Settings;
  QMdiArea* Area;
  TToolPanel* Tools;
  std::unique_ptr<TStatusBar> StatusLine;
  std::unique_ptr<TFileManagerObj> Files;
  std::unique_ptr<QPrinter> PrinterSettings;
  std::unique_ptr<TDocumentSet> Documents;
  TDocMenus* DocMenus = nullptr;
  QMenu* FileMenu = nullptr;
  QMenu* WindowMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  // The name last opened or created.
  std::unique_ptr<TFileNameObj> LastFileName;
  // Enabled while there is a child window.
  std::vector<QAction*> DocumentItems;
  QAction* StartupItem = nullptr;
  QAction* NextItem = nullptr;
  QAction* DisplayRules = nullptr;
  std::vector<QAction*> WindowListItems;
};

}  // namespace tavlin
