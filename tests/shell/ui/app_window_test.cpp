// The frame window's wiring: its menus with their captions, shortcuts and
// states, the tool bar, the status line and the settings it writes.
#include <filesystem>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include "harness/seams.h"
#include "shell/ini_data.h"
#include "shell/shell_run.h"
#include "shell/ui/about_box.h"
#include "shell/ui/app_window.h"
#include "shell/ui/frame_fixture.h"
#include "shell/ui/status_bar.h"
#include "shell/ui/tool_panel.h"
#include "support/color_list.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// Drives a real frame window through its menu actions, tool bar and status line, and checks what
// they show and what they change. AddChild puts plain widgets into the MDI area, and the tests
// compare the frame's entries as such children are added, activated and closed. A plain widget is
// no document window, so the tool bar stays disabled unless a test passes the frame an info
// itself. The frame works on the fixture's Settings object, which the tests read and change
// directly. Where a result depends on window events, they are processed before it is read.
class AppWindowTest : public test::TFrameTest {
protected:
  AppWindowTest() : TFrameTest("tavlin_frame_") {}

  // Events are processed before returning, so that the frame has reacted to the new child by the
  // time the caller looks at its entries. The title given here is also what the Window menu lists,
  // as in "&1 One".
  QMdiSubWindow* AddChild(const QString& title) {
    auto* page = new QWidget;
    page->setWindowTitle(title);
    QMdiSubWindow* child = Frame->AddChild(page);
    QCoreApplication::processEvents();
    return child;
  }
};

TEST_F(AppWindowTest, TheMenuBarHoldsFileWindowAndHelp) {
  QStringList titles;
  // The action text keeps the ampersand that marks the mnemonic letter, so the expected titles
  // carry it too.
  for (QAction* menu : Frame->menuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Window", "&Help"}));
  for (const char* name : {"FileMenu", "WindowMenu", "HelpMenu"})
    EXPECT_EQ(Menu(name).property("HelpContext").toInt(), 101) << name;
  EXPECT_EQ(Frame->windowTitle(), "Tavlin 2.0");
}

TEST_F(AppWindowTest, EveryMenuHasItsEntriesInOrderWithTheHiddenOnes) {
  // In these lists brackets mark a hidden entry and "-" a separator. Hidden entries keep their
  // place, so moving one or making it visible fails the test as well.
  EXPECT_EQ(Captions(Menu("FileMenu")),
            (QStringList{"&New...", "&Open...", "&Close", "&Save", "Save &As...", "-", "&Print...", "P&rinter setup...",
                         "&Files setup...", "-", "[&Import]", "&Export", "&Use automatic rules", "-", "E&xit"}));
  EXPECT_EQ(Captions(Menu("ImportItem")), (QStringList{"RTF file", "Plain text file"}));
  EXPECT_EQ(Captions(Menu("FileExportItem")),
            (QStringList{"To &Rich Text Format", "[To &HTML]", "To plain &text", "[To metafile]", "[Engine Info]"}));
  EXPECT_EQ(Captions(Menu("WindowMenu")),
            (QStringList{"&Cascade", "&Tile", "&Arrange Icons", "&Minimize All", "&Next", "&Startup dialog..."}));
  EXPECT_EQ(Captions(Menu("HelpMenu")),
            (QStringList{"&Contents", "&Topic search", "T&utorials", "&How to use help", "-", "&About..."}));
}

TEST_F(AppWindowTest, EntriesHaveTheirShortcuts) {
  struct TCase {
    const char* Name;
    QKeySequence Shortcut;
  };
  // An empty key sequence means the entry must have no shortcut. Ctrl+N belongs to the next-window
  // command, which is why FileNewItem is listed with none.
  for (const TCase& c : {TCase{"FileSaveItem", QKeySequence(Qt::CTRL | Qt::Key_S)},
                         TCase{"WindowNextItem", QKeySequence(Qt::CTRL | Qt::Key_N)},
                         TCase{"HelpTSearch", QKeySequence(Qt::CTRL | Qt::Key_F1)}, TCase{"FileNewItem", {}},
                         TCase{"FileOpenItem", {}}, TCase{"FileExitItem", {}}})
    EXPECT_EQ(Item(c.Name)->shortcut(), c.Shortcut) << c.Name;
}

// Enabled with no child, one child and two children. Entries whose windows
// are not part of the program yet stay disabled in every state.
TEST_F(AppWindowTest, EntriesAreEnabledAsTheChildWindowsAllow) {
  struct TCase {
    const char* Name;
    std::array<bool, 3> Enabled;
  };
  // The array index is the number of open children. WindowNextItem has {false, false, true}
  // because it needs a second window to go to, while closing or tiling already works with one.
  const std::vector<TCase> cases = {
      {"FileNewItem", {true, true, true}},         {"FileOpenItem", {true, true, true}},
      {"FileCloseItem", {false, true, true}},      {"FileSaveItem", {false, true, true}},
      {"FileSaveAsItem", {false, true, true}},     {"PrintDoc", {false, true, true}},
      {"PrinterSetup", {false, true, true}},       {"FilesSetup", {true, true, true}},
      {"ImportRTF", {false, false, false}},        {"ImportText", {false, false, false}},
      {"FileExportItem", {false, true, true}},     {"DisplayRules", {true, true, true}},
      {"FileExitItem", {true, true, true}},        {"WindowCascadeItem", {false, true, true}},
      {"WindowTileItem", {false, true, true}},     {"WindowArrangeItem", {false, true, true}},
      {"WindowMinimizeItem", {false, true, true}}, {"WindowNextItem", {false, false, true}},
      {"StartupDlgItem", {true, true, true}},      {"HelpContents", {true, true, true}},
      {"HelpTSearch", {true, true, true}},         {"HelpTutorials", {true, true, true}},
      {"Howtousehelp", {true, true, true}},        {"HelpAbout", {true, true, true}},
  };

  // Children are added and not removed between passes, so the counter equals the number open: none
  // in pass 0, "Child 1" in pass 1, and both "Child 1" and "Child 2" in pass 2.
  for (int children = 0; children < 3; ++children) {
    if (children > 0) AddChild(QStringLiteral("Child %1").arg(children));
    for (const TCase& c : cases)
      EXPECT_EQ(Item(c.Name)->isEnabled(), c.Enabled[children]) << c.Name << " with " << children;
    EXPECT_FALSE(Frame->ToolBar().isEnabled()) << "no document window drives the tool bar yet";
  }
  // Going back to no children shows that the entries are updated when windows close, not just when
  // they are added.
  Frame->MdiArea().closeAllSubWindows();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Item("FileCloseItem")->isEnabled()) << "the last child closed";
  EXPECT_FALSE(Item("WindowTileItem")->isEnabled());
}

TEST_F(AppWindowTest, TheWindowCommandsArrangeTheChildren) {
  QMdiSubWindow* first = AddChild("One");
  QMdiSubWindow* second = AddChild("Two");
  // Activating the first child fixes the starting point; with two children the next one after it
  // can only be the second.
  Frame->MdiArea().setActiveSubWindow(first);
  Item("WindowNextItem")->trigger();
  EXPECT_EQ(Frame->MdiArea().activeSubWindow(), second);
  Item("WindowMinimizeItem")->trigger();
  EXPECT_TRUE(first->isMinimized());
  EXPECT_TRUE(second->isMinimized());
  // Closing acts on a single child, so one of the two is left, and the next-window entry must go
  // back to disabled.
  Item("FileCloseItem")->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Frame->MdiArea().subWindowList().size(), 1);
  EXPECT_FALSE(Item("WindowNextItem")->isEnabled());
}

TEST_F(AppWindowTest, TheWindowMenuListsTheChildren) {
  QMdiSubWindow* first = AddChild("One");
  AddChild("Two");
  Frame->MdiArea().setActiveSubWindow(first);
  // The cast is needed because Menu gives a const reference and emitting aboutToShow is not a
  // const operation. Emitting it by hand runs the code that lists the children without opening a
  // popup.
  QMenu& menu = const_cast<QMenu&>(Menu("WindowMenu"));
  emit menu.aboutToShow();
  emit menu.aboutToShow();  // a second showing lists them once
  QStringList captions = Captions(menu);
  // The six fixed entries take indexes 0 to 5, so the added part starts at 6 with its separator.
  // That puts "One" at 7, checked because it is the active child, and "Two" at 8.
  EXPECT_EQ(captions.mid(6), (QStringList{"-", "&1 One", "&2 Two"}));
  EXPECT_TRUE(menu.actions().at(7)->isChecked());
  menu.actions().at(8)->trigger();
  EXPECT_EQ(Frame->MdiArea().activeSubWindow()->windowTitle(), "Two");
}

TEST_F(AppWindowTest, UseAutomaticRulesShowsAndSetsTheSwitch) {
  QAction* rules = Item("DisplayRules");
  EXPECT_TRUE(rules->isCheckable());
  EXPECT_TRUE(rules->isChecked());
  // trigger() flips a checkable action just as a click does, so the first call takes AutoRules
  // from true to false and the second takes it back.
  rules->trigger();
  EXPECT_FALSE(Settings.AutoRules);
  rules->trigger();
  EXPECT_TRUE(Settings.AutoRules);
}

TEST_F(AppWindowTest, ExitClosesTheFrameAndWritesTheSettings) {
  Settings.ShowStartupDialog = false;
  // The frame has to be visible first, or the check that it is hidden after the exit command would
  // prove nothing.
  Frame->show();
  AddChild("One");
  Item("FileExitItem")->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Frame->isVisible());
  EXPECT_TRUE(Frame->MdiArea().subWindowList().isEmpty());
  // The switch was changed in memory only, so it has to reach the file on exit; a second TINIData
  // on the same path reads it back.
  TINIData written(Settings.Path());
  EXPECT_FALSE(written.ShowStartupDialog);
}

TEST_F(AppWindowTest, TheToolBarHasItsControlsWithTheirHints) {
  TToolPanel& tools = Frame->ToolBar();
  QStringList names;
  QStringList tips;
  // Buttons holds one button for each of the 21 slots, from left to right. NumDigDn shares a slot
  // with NumDigUp and is not in the list, so its hint is checked separately below.
  for (QToolButton* button : tools.Buttons) {
    names << button->objectName();
    tips << button->toolTip();
  }
  EXPECT_EQ(names, (QStringList{"OpenBtn",      "SaveBtn",      "PgPreviewBtn", "PrintBtn",     "CutBtn",
                                "CopyBtn",      "PasteBtn",     "NumDigUp",     "EditModeBtn",  "ReplaceableBtn",
                                "DebugBtn",     "ParagraphBtn", "BoldBtn",      "ItalicBtn",    "UnderlineBtn",
                                "IncIndentBtn", "DecIndentBtn", "BulletBtn",    "LeftAlignBtn", "CenterAlignBtn",
                                "RightAlignBtn"}));
  EXPECT_EQ(tips, (QStringList{"Open",
                               "Save",
                               "Page preview",
                               "Print",
                               "Cut",
                               "Copy",
                               "Paste",
                               "Increase digits",
                               "Object completion",
                               "Replaceable",
                               "Display calc details",
                               "Paragraph markers",
                               "Bold",
                               "Italic",
                               "Underline",
                               "Increase indent",
                               "Decrease indent",
                               "Bullet",
                               "Align Left",
                               "Center",
                               "Align Right"}));
  EXPECT_EQ(tools.NumDigDn->toolTip(), "Decrease digits");
  // Indexes 12 to 14 are BoldBtn, ItalicBtn and UnderlineBtn in the list of names above; a button
  // inserted before them shifts these numbers.
  EXPECT_EQ(tools.Buttons[12]->text(), "b");
  EXPECT_EQ(tools.Buttons[13]->text(), "i");
  EXPECT_EQ(tools.Buttons[14]->text(), "u");
  QStringList sizes;
  for (int i = 0; i < tools.SizeCombo->count(); ++i) sizes << tools.SizeCombo->itemText(i);
  EXPECT_EQ(sizes, (QStringList{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48",
                                "72"}));
  EXPECT_EQ(tools.StyleCombo->maxVisibleItems(), 12);
  QStringList fonts;
  for (int i = 0; i < tools.FontCombo->count(); ++i) fonts << tools.FontCombo->itemText(i);
  EXPECT_FALSE(fonts.isEmpty());
  // The installed fonts differ between machines, so the test can only ask that there are some and
  // that they are in sorted order.
  QStringList sorted = fonts;
  sorted.sort();
  EXPECT_EQ(fonts, sorted);
  EXPECT_FALSE(tools.isEnabled());
}

TEST_F(AppWindowTest, TheToolBarFollowsTheDocumentsInfo) {
  TToolPanel& tools = Frame->ToolBar();
  // The style names are put in by hand because no document supplies them here; the info's "Heading
  // 1" needs an item to match.
  tools.StyleCombo->addItems({"Normal", "Heading 1"});
  TToolBarInfo info;
  info.Editable = info.HasCharAttrs = info.Bold = info.HasParagraph = true;
  info.Justification = TJustification::Center;
  info.StyleName = "Heading 1";
  info.SizeText = "12";
  Frame->UpdateToolBar(&info);
  EXPECT_TRUE(tools.isEnabled());
  // Control also serves the combo boxes, so its result has to be cast. The static_cast is
  // unchecked and is valid only for controls that are buttons.
  auto* bold = static_cast<QToolButton*>(tools.Control(TToolControl::Bold));
  EXPECT_TRUE(bold->isEnabled());
  EXPECT_TRUE(bold->isChecked());
  EXPECT_TRUE(static_cast<QToolButton*>(tools.Control(TToolControl::CenterAlign))->isChecked());
  EXPECT_FALSE(static_cast<QToolButton*>(tools.Control(TToolControl::LeftAlign))->isChecked());
  // Cut is off because the info leaves HasSelection false, and NumDigDn because it leaves
  // HasMathHighlight false.
  EXPECT_FALSE(tools.Control(TToolControl::Cut)->isEnabled());
  EXPECT_FALSE(tools.NumDigDn->isEnabled());
  EXPECT_EQ(tools.StyleCombo->currentText(), "Heading 1");
  EXPECT_EQ(tools.SizeCombo->currentText(), "12");
  // A null info stands for no document: the panel is disabled, pressed buttons are released and
  // the style box is left without a current item, which Qt reports as index -1.
  Frame->UpdateToolBar(nullptr);
  EXPECT_FALSE(tools.isEnabled());
  EXPECT_FALSE(bold->isChecked());
  EXPECT_EQ(tools.StyleCombo->currentIndex(), -1);
}

TEST_F(AppWindowTest, ANarrowFrameMovesTheCombosToASecondRow) {
  // Qt holds back resize events for a hidden widget, so the frame is shown first, and events are
  // processed after each resize before any geometry is read.
  Frame->show();
  Frame->resize(1200, 600);
  QCoreApplication::processEvents();
  // The wide values are saved now because the second resize changes the same widgets. 29 and 55
  // are the panel heights the layout gives for one row and two.
  const int wide = Frame->ToolBar().height();
  const int comboY = Frame->ToolBar().StyleCombo->y();
  Frame->resize(400, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(wide, 29);
  EXPECT_EQ(comboY, 2);
  EXPECT_EQ(Frame->ToolBar().height(), 55);
  EXPECT_EQ(Frame->ToolBar().StyleCombo->pos(), QPoint(1, 28));
}

TEST_F(AppWindowTest, TheStatusLineShowsPositionPageModifiedAndMode) {
  TStatusBar& status = Frame->Status();
  EXPECT_EQ(status.ModeLabel->text(), "Object:");
  EXPECT_EQ(status.PageLabel->text(), "");
  EXPECT_EQ(status.TextLabel->text(), "");
  EXPECT_EQ(status.PosXLabel->text(), "");
  EXPECT_EQ(status.TimeLabel->text(), " ");
  EXPECT_TRUE(status.TimeLabel->isHidden());
  // OnJump starts out true although the mode label still says "Object:". The label follows the
  // flag only at the next call of Show, which then writes "Jump to:  ".
  EXPECT_TRUE(status.OnJump);
  // The vertical position comes before the horizontal one: 1.5 ends up in PosYLabel and 0.25 in
  // PosXLabel. The text is in a single-byte encoding where \xe9 is é, not UTF-8, and the escape
  // ends at the t because that is not a hex digit.
  status.Show(2, 7, true, "Jump \xe9t\xe9", 1.5, 0.25);
  EXPECT_EQ(status.ModeLabel->text(), "Jump to:  ");
  EXPECT_EQ(status.TextLabel->text(), QString::fromUtf8("Jump été"));
  EXPECT_EQ(status.PosXLabel->text(), "0.25\"");
  EXPECT_EQ(status.PosYLabel->text(), "1.50\"");
  EXPECT_EQ(status.PageLabel->text(), "2 of 7");
  EXPECT_EQ(status.ModifiedLabel->text(), "Modified");
  status.OnJump = false;
  // 10.125 is exact in binary, so it is a true tie at two decimals and must round up to 10.13; a
  // formatter that rounds ties to even would give 10.12.
  status.Show(1, 1, false, "x", 0, 10.125);
  EXPECT_EQ(status.ModeLabel->text(), "Object:  ");
  EXPECT_EQ(status.PosXLabel->text(), "10.13\"");
  EXPECT_EQ(status.ModifiedLabel->text(), " ");
  status.ShowModified(true);
  EXPECT_EQ(status.ModifiedLabel->text(), "Modified");
}

TEST_F(AppWindowTest, TheAboutBoxNamesTheProductAndItsVersion) {
  std::unique_ptr<QDialog> box = MakeAboutBox(Frame.get());
  EXPECT_EQ(box->windowTitle(), "About");
  EXPECT_EQ(box->findChild<QLabel*>("ProductName")->text(), "Tavlin 2.0");
  EXPECT_TRUE(box->findChild<QLabel*>("Version")->text().startsWith("Version "));
  // exec() blocks until the box closes, so the key press has to be queued beforehand. The zero
  // timer fires once the box's own event loop runs; without it the test would hang.
  QTimer::singleShot(0, box.get(), [&box] { QTest::keyClick(box.get(), Qt::Key_Return); });
  EXPECT_EQ(box->exec(), QDialog::Accepted);
}

TEST_F(AppWindowTest, TheFrameTakesTheColoursOfTheSettings) {
  Settings.ReplaceablesColor = "clRed";
  Settings.JumpsColor = "clBlue";
  // The fixture's frame was built before the colours were changed, so a second one is constructed
  // from the changed settings. The result is read from ColorList, which is shared and not part of
  // either frame.
  TAppWindow frame(Settings);
  EXPECT_EQ(ColorList->ReplaceColor, ColorRed);
  EXPECT_EQ(ColorList->JumpColor, ColorBlue);
}

}  // namespace
}  // namespace tavlin
