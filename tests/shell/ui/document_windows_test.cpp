// The frame over real document windows: files open once each, the menus
// and the tool bar follow the active window, and the menu entries reach it.
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QToolButton>
#include <QtTest/QTest>

#include "document/doc_key_list.h"
#include "document/file_use_obj.h"
#include "editing/base_highlight.h"
#include "harness/seams.h"
#include "persist/file_name.h"
#include "shell/ini_data.h"
#include "shell/shell_run.h"
#include "shell/ui/app_window.h"
#include "shell/ui/doc_menus.h"
#include "shell/ui/document_win.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/frame_fixture.h"
#include "shell/ui/tool_panel.h"
#include "support/key_codes.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;
using I = TDocMenuItem;

// Puts real document windows into the base fixture's frame. They are installed before the frame is
// shown, so files opened by a test already go through them.
class DocumentWindowsTest : public test::TFrameTest {
protected:
  DocumentWindowsTest() : TFrameTest("tavlin_docwindows_") {
    Frame->SetDocuments(std::make_unique<TDocumentWindows>(*Frame));
    Frame->show();
  }

  // Looks the active page up afresh at each call, so after another file is opened or jumped to it
  // gives the new window. A reference kept from before still means the old one.
  TDocumentWin& Active() const {
    auto* window = dynamic_cast<TDocumentWin*>(Frame->ActivePage());
    EXPECT_TRUE(window);
    return *window;
  }

  // Collects the messages the windows give, so a test can check their kind or that there were
  // none.
  test::TScriptedMessages Messages;
};

TEST_F(DocumentWindowsTest, AFileOpensInOneWindowWhoseCaptionIsItsPath) {
  const std::string paper = (Folder / "Paper One.equ").string();
  // The same path is given twice in one call; the second must find the window of the first instead
  // of opening another.
  Frame->OpenFiles({paper, paper});
  QCoreApplication::processEvents();
  ASSERT_EQ(Frame->MdiArea().subWindowList().size(), 1);
  EXPECT_EQ(Active().FileName().Path(), paper);
  EXPECT_EQ(Active().windowTitle().toStdString(), paper);
  EXPECT_TRUE(Messages.Messages().empty());
}

// As `tavlin FILE` names it: the message, and the window goes again; the
// file is left as it was.
TEST_F(DocumentWindowsTest, ADamagedFileIsRefusedWithItsMessage) {
  const fs::path damaged = Folder / "damaged.equ";
  std::ofstream(damaged, std::ios::binary) << "not a document at all";
  Frame->OpenFiles({damaged.string()});
  // Handling one event can post further ones, such as the closing after the refused load, so
  // several rounds are run before the windows are counted.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ASSERT_FALSE(Messages.Messages().empty());
  EXPECT_EQ(Messages.Messages().front().Kind, TMsgKind::Error);
  EXPECT_TRUE(Frame->MdiArea().subWindowList().isEmpty());
  EXPECT_EQ(fs::file_size(damaged), std::string("not a document at all").size());
}

// So that no engine or style takes a key a menu entry has.
TEST_F(DocumentWindowsTest, TheFilesKeyListHoldsEveryMenuShortcut) {
  Frame->OpenFiles({(Folder / "paper.equ").string()});
  QCoreApplication::processEvents();
  // The list belongs to the file, not to the frame, so the menu shortcuts have to be entered for
  // each file that is opened.
  const TKeyList& keys = *Active().FileUse().KeyList;
  struct TCase {
    QKeyCombination Key;
    const char* UsedBy;
  };
  // The table mixes plain and modified keys. Ctrl+J and Ctrl+Shift+J lead to different entries,
  // which shows that the conversion to the list's key codes keeps Shift apart.
  for (const TCase& c :
       {TCase{Qt::CTRL | Qt::Key_S, "File->Save"}, TCase{Qt::CTRL | Qt::Key_J, "Edit->Jump..."},
        TCase{Qt::CTRL | Qt::SHIFT | Qt::Key_J, "Insert->Jump..."}, TCase{Qt::ALT | Qt::Key_Backspace, "Edit->AltUndo"},
        TCase{QKeyCombination(Qt::Key_F2), "Insert->Expression"}, TCase{Qt::CTRL | Qt::Key_N, "Window->Next"},
        TCase{Qt::CTRL | Qt::Key_F1, "Help->Topic search"}}) {
    EXPECT_EQ(keys.UsedBy(ShortCutFromQt(c.Key)), c.UsedBy);
    EXPECT_EQ(keys.KeyKind(ShortCutFromQt(c.Key)), TKeyList::MenuCommand) << c.UsedBy;
  }
  EXPECT_FALSE(keys.IsUsed(ShortCutFromQt(QKeyCombination(Qt::Key_F8)))) << "F8 stays free for the engines";
}

TEST_F(DocumentWindowsTest, TheMenusAndTheToolBarFollowTheWindow) {
  Frame->OpenFiles({(Folder / "paper.equ").string()});
  QCoreApplication::processEvents();
  TDocMenus& menus = Frame->DocumentMenus();
  EXPECT_TRUE(menus.IsEnabled(I::ViewMarkers));
  EXPECT_FALSE(menus.IsEnabled(I::EditUndo)) << "a new document has nothing to undo";
  EXPECT_TRUE(Frame->ToolBar().isEnabled());
  // One trigger must show in three places: the window's own state, the menu's check mark and the
  // pressed tool button. The latter two are refreshed from the window.
  menus.Item(I::ViewMarkers)->trigger();
  EXPECT_TRUE(Active().MarkersOn());
  EXPECT_TRUE(menus.Item(I::ViewMarkers)->isChecked());
  EXPECT_TRUE(static_cast<QToolButton*>(Frame->ToolBar().Control(TToolControl::Paragraph))->isChecked());
  menus.Item(I::ViewPagePreview)->trigger();
  EXPECT_TRUE(Active().IsPreview());
  EXPECT_TRUE(menus.Item(I::ViewPagePreview)->isChecked());
  // The entry is switched off because the window is not editable in the preview, not because a
  // document is lacking.
  EXPECT_FALSE(menus.IsEnabled(I::InsertPgBrk)) << "nothing edits the preview";
  menus.Item(I::ViewPagePreview)->trigger();
  EXPECT_FALSE(Active().IsPreview());
  // With the last window gone there is no active document left for the tool bar to act on, so it
  // is disabled as a whole.
  Frame->MdiArea().closeAllSubWindows();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Frame->ToolBar().isEnabled());
}

// What Printer setup chooses is what the next print of any window starts
// from.
TEST_F(DocumentWindowsTest, PrinterSetupKeepsItsChoiceForThePrintsThatFollow) {
  // Stands in for the dialog: it changes the printer it is given and returns true, as when the
  // user accepts.
  Frame->PrinterSetupDialog = [](QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    return true;
  };
  Frame->OpenFiles({(Folder / "paper.equ").string()});
  QCoreApplication::processEvents();
  Item("PrinterSetup")->trigger();
  std::vector<QPageLayout::Orientation> offered;
  // Records what the printer is set to when the dialog would open, then returns false as for
  // Cancel, so nothing is printed.
  Active().PrintDialog = [&](QPrinter& printer, int) {
    offered.push_back(printer.pageLayout().orientation());
    return false;
  };
  Active().Print();
  // The second print shows that the chosen orientation outlasts a cancelled one and is not used up
  // by the first.
  Active().Print();
  EXPECT_EQ(offered, (std::vector{QPageLayout::Landscape, QPageLayout::Landscape}));
}

// Insert Expression between objects: equation mode at the new equation's
// placeholder, which the window's answers show.
TEST_F(DocumentWindowsTest, TheMenusHearTheEquationQueries) {
  Frame->OpenFiles({(Folder / "paper.equ").string()});
  QCoreApplication::processEvents();
  TDocMenus& menus = Frame->DocumentMenus();
  ASSERT_TRUE(menus.IsEnabled(I::InsertNewExpr)) << "an empty document has its caret between objects";
  menus.Item(I::InsertNewExpr)->trigger();
  EXPECT_EQ(Active().Selection().Mode, THighlightMode::Equation);
  // The queries are put to a newly made TDocumentWindows, so the answers cannot rest on anything
  // the frame's own instance has remembered.
  const TDocMenuQueries q = TDocumentWindows(*Frame).MenuQueries(Active());
  EXPECT_TRUE(q.EquationMode);
  EXPECT_TRUE(q.AtPlaceholder);
  EXPECT_TRUE(q.HasPlaceholder);
  EXPECT_FALSE(q.InRulePart);
  EXPECT_FALSE(q.IsBetweenObjects);
  // The same entry was enabled before the trigger; inside an equation the caret is no longer
  // between objects.
  EXPECT_FALSE(menus.IsEnabled(I::InsertNewExpr));
}

TEST_F(DocumentWindowsTest, AJumpToAMissingFileMakesADocumentThatUsesTheJumpingOne) {
  const std::string from = (Folder / "From.equ").string();
  Frame->OpenFiles({from});
  QCoreApplication::processEvents();
  // The jumping document is saved first, so that the new document's use refers to a file that
  // exists on disk.
  Item("FileSaveItem")->trigger();
  ASSERT_TRUE(fs::exists(from));
  Frame->OpenJump(TFileNameObj("", (Folder / "Target.equ").string()));
  QCoreApplication::processEvents();
  ASSERT_EQ(Frame->MdiArea().subWindowList().size(), 2);
  // The jump leaves the new document's window active, so Active now gives the target and no longer
  // the window jumped from.
  TFileUseObj& target = Active().FileUse();
  EXPECT_EQ(target.FileName->FilePart(), "Target.equ");
  // Must hold before the first name is read below; exactly one use also rules out the jumping file
  // being entered twice.
  ASSERT_EQ(target.GetUsesNames().GetCount(), 1);
  EXPECT_EQ(target.UsesNameAt(0)->Path(), from);
}

TEST_F(DocumentWindowsTest, FileSaveWritesTheActiveDocumentAndMakesItRecent) {
  const std::string paper = (Folder / "Saved.equ").string();
  Frame->OpenFiles({paper});
  QCoreApplication::processEvents();
  QAction* save = Item("FileSaveItem");
  ASSERT_TRUE(save);
  save->trigger();
  EXPECT_TRUE(fs::exists(paper));
  // The whole list is compared, so it must be empty before the save and hold the path once after
  // it.
  EXPECT_EQ(Settings.RecentFiles, (std::vector<std::string>{paper}));
}

}  // namespace
}  // namespace tavlin
