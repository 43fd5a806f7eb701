// The document menus in the frame: the menu bar with and without a
// document window, every entry's caption, shortcut and state in the states
// a document goes through, and the commands reaching the active document.
#include <filesystem>
#include <set>

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "shell/ini_data.h"
#include "shell/shell_run.h"
#include "shell/ui/app_window.h"
#include "shell/ui/doc_menus.h"
#include "shell/ui/fake_documents.h"
#include "shell/ui/frame_fixture.h"
#include "shell/ui/tool_panel.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;
using I = TDocMenuItem;

// Runs the frame on fake documents and checks what the document menus show and which commands
// reach which document. Tests put the state to report into Docs->Queries and Docs->Tools, call
// UpdateMenuItems so that the frame reads it, and then trigger entries, keys or buttons. The fake
// logs each command in Sent as a file path and a number: menu items use their own value, file
// commands start at 100 and tool controls at 200, so the kinds cannot be confused. Choices in the
// combo boxes are logged in Applied as path and text.
class DocMenusTest : public test::TFrameTest {
protected:
  DocMenusTest() : TFrameTest("tavlin_docmenus_") {
    auto documents = std::make_unique<test::TFakeDocuments>();
    // The raw pointer has to be taken before the move below, which leaves the local pointer null.
    // From then on the frame owns the fake, and Docs must not be used after the frame lets go of
    // it.
    Docs = documents.get();
    Frame->SetDocuments(std::move(documents));
  }

  // The full path inside the fixture's folder is what identifies the document in the fake's logs,
  // so tests that check Sent or Applied build the same string for comparison.
  QMdiSubWindow* Open(const std::string& file) {
    QMdiSubWindow* child = Frame->OpenWindow(TFileNameObj("", (Folder / file).string()));
    QCoreApplication::processEvents();
    return child;
  }
  QStringList BarTitles() const {
    QStringList titles;
    for (QAction* menu : Frame->menuBar()->actions()) titles << menu->text();
    return titles;
  }
  QAction* DocItem(I item) const { return Frame->DocumentMenus().Item(item); }
  // Qt matches shortcuts only for the active window, so a test that sends keys must call this
  // first. A failed ASSERT leaves just this helper, not the test that called it.
  void ShowActive() {
    Frame->show();
    QApplication::setActiveWindow(Frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
  }

  test::TFakeDocuments* Docs = nullptr;
};

TEST_F(DocMenusTest, TheMenuBarHoldsTheDocumentMenusWhileThereIsADocument) {
  const QStringList bare{"&File", "&Window", "&Help"};
  // The four document menus go between File and Window, so the frame's own menus keep their
  // relative order.
  const QStringList full{"&File", "&Edit", "&Search", "&Insert", "&View", "&Window", "&Help"};
  EXPECT_EQ(BarTitles(), bare);
  Open("one.equ");
  EXPECT_EQ(BarTitles(), full);
  Open("two.equ");
  EXPECT_EQ(BarTitles(), full) << "a second document adds no second set";
  Frame->MdiArea().closeAllSubWindows();
  QCoreApplication::processEvents();
  EXPECT_EQ(BarTitles(), bare);
  // The menus have left the bar by now but still exist: DocumentMenus keeps them, so they can be
  // put back for the next document.
  for (QMenu* menu : Frame->DocumentMenus().Menus()) EXPECT_EQ(menu->property("HelpContext").toInt(), 101);
}

TEST_F(DocMenusTest, EveryDocumentMenuHasItsEntriesInOrderWithTheHiddenOnes) {
  // No document is open here, so the entries exist from the start, before the menus are ever in
  // the bar. Indexes 0 to 3 are Edit, Search, Insert and View.
  const auto& menus = Frame->DocumentMenus().Menus();
  EXPECT_EQ(Captions(*menus[0]), (QStringList{"[AltUndo]",
                                              "&Undo",
                                              "[AltRedo]",
                                              "&Redo",
                                              "-",
                                              "Cu&t",
                                              "&Copy",
                                              "&Paste",
                                              "&Delete",
                                              "-",
                                              "Rep&lacable",
                                              "&Matrix",
                                              "&Set membership...",
                                              "&Engines...",
                                              "&Object...",
                                              "Popup me&nu...",
                                              "&Uses...",
                                              "&Jump...",
                                              "-",
                                              "P&age setup...",
                                              "Paragraph &format...",
                                              "St&yles..."}));
  EXPECT_EQ(Captions(*menus[1]), (QStringList{"&Find...", "&Replace...", "&Search again", "-", "Spell &check...", "-",
                                              "&Object update...", "Style &update..."}));
  EXPECT_EQ(Captions(*menus[2]), (QStringList{"&Expression", "&Matrix", "&Jump...", "&New object...", "-",
                                              "&Section break...", "&Page break"}));
  EXPECT_EQ(Captions(*menus[3]), (QStringList{"&Calculation details", "&Alignment palette", "&Page preview",
                                              "Paragraph &markers", "O&bject completion"}));
}

TEST_F(DocMenusTest, EntriesHaveTheirShortcutsAndNoTwoShareOne) {
  struct TCase {
    I Item;
    QKeySequence Shortcut;
  };
  // The two hidden Alt entries give undo and redo a second shortcut each, since every entry here
  // has at most one. An empty sequence means the entry must have none.
  const std::vector<TCase> cases = {
      {I::EditUndoAlt, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
      {I::EditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {I::EditRedoAlt, QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Backspace)},
      {I::EditRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {I::EditCut, QKeySequence(Qt::CTRL | Qt::Key_X)},
      {I::EditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
      {I::EditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
      {I::EditDelete, QKeySequence(Qt::CTRL | Qt::Key_Delete)},
      {I::EditReplaceable, QKeySequence(Qt::Key_F3)},
      {I::EditMatrix, QKeySequence(Qt::CTRL | Qt::Key_A)},
      {I::EditAssertion, QKeySequence(Qt::CTRL | Qt::Key_M)},
      {I::EditEngines, QKeySequence(Qt::CTRL | Qt::Key_E)},
      {I::EditObject, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {I::EditPopupMenu, {}},
      {I::EditUses, {}},
      {I::EditJump, QKeySequence(Qt::CTRL | Qt::Key_J)},
      {I::EditPageSetup, {}},
      {I::EditParaFmt, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {I::EditStyles, {}},
      {I::SearchFind, QKeySequence(Qt::CTRL | Qt::Key_F)},
      {I::SearchReplace, QKeySequence(Qt::CTRL | Qt::Key_R)},
      {I::SearchAgain, QKeySequence(Qt::Key_F5)},
      {I::SearchSpellChk, {}},
      {I::SearchObjUpdate, {}},
      {I::StyleUpdateItem, {}},
      {I::InsertNewExpr, QKeySequence(Qt::Key_F2)},
      {I::InsertMatrix, QKeySequence(Qt::Key_F6)},
      {I::InsertJump, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
      {I::InsertNewObject, {}},
      {I::InsertSectionBrk, {}},
      {I::InsertPgBrk, {}},
      {I::ViewDetails, {}},
      {I::ViewAlignPlt, {}},
      {I::ViewPagePreview, {}},
      {I::ViewMarkers, {}},
      {I::ViewObjCompl, QKeySequence(Qt::Key_F4)},
  };
  // The table must name as many entries as there are items, so adding a menu item without a row
  // here stops the test instead of going unnoticed.
  ASSERT_EQ(cases.size(), static_cast<std::size_t>(DocMenuItemCount));
  for (const TCase& c : cases) {
    EXPECT_EQ(DocItem(c.Item)->shortcut().toString(), c.Shortcut.toString()) << DocMenuItemName(c.Item);
    EXPECT_EQ(DocItem(c.Item)->objectName(), DocMenuItemName(c.Item));
  }
  // The frame's own entries take part: Qt ignores a shortcut two entries share.
  std::set<QString> keys;
  for (QAction* action : Frame->findChildren<QAction*>()) {
    // Entries without a shortcut are skipped; otherwise the second of them would count as a
    // duplicate of the empty string.
    if (action->shortcut().isEmpty()) continue;
    // insert() returns false in second when the key is already in the set, so the entry reported
    // is the later of the two that clash.
    EXPECT_TRUE(keys.insert(action->shortcut().toString()).second)
        << action->objectName().toStdString() << " " << action->shortcut().toString().toStdString();
  }
}

// The entries enabled and checked in each state, as the window's queries
// give them; entries whose commands are not part of the program stay
// disabled.
TEST_F(DocMenusTest, EntriesAreEnabledAndCheckedAsTheDocumentsStateSays) {
  struct TCase {
    const char* What;
    void (*Set)(TDocMenuQueries&);
    std::vector<I> Enabled;
    std::vector<I> Checked;
  };
  // Each case lists just the entries that must be on, and all others must be off. Reading cases
  // side by side gives the conditions: CanUndo turns on both undo entries, and EditPaste appears
  // only where CanPaste and IsTextSelection are both set.
  const std::vector<TCase> cases = {
      {"no selection",
       [](TDocMenuQueries& q) { q.CanUndo = q.CanPaste = q.IsTextSelection = q.HasTextOrBlock = true; },
       {I::EditUndo, I::EditUndoAlt, I::EditPaste, I::InsertPgBrk, I::ViewPagePreview, I::ViewMarkers},
       {}},
      {"caret between objects",
       [](TDocMenuQueries& q) { q.IsBetweenObjects = q.MarkersOn = true; },
       {I::InsertNewExpr, I::InsertPgBrk, I::ViewPagePreview, I::ViewMarkers},
       {I::ViewMarkers}},
      {"text selection",
       [](TDocMenuQueries& q) {
         q.HasSelection = q.IsTextSelection = q.HasParagraphSelected = q.HasTextOrBlock = q.CanPaste = true;
       },
       {I::EditCut, I::EditCopy, I::EditPaste, I::EditDelete, I::EditJump, I::InsertJump, I::InsertPgBrk,
        I::ViewPagePreview, I::ViewMarkers},
       {}},
      {"equation mode",
       [](TDocMenuQueries& q) {
         // Many flags are set at once to show which have no effect: ViewObjCompl and EditMatrix
         // stay off although CanComplete and AtMatrix are set, and EditPaste stays off with
         // CanPaste alone.
         q.EquationMode = q.HasSelection = q.HasEquationSelected = q.CanEditEquation = q.CanComplete = true;
         q.InRulePart = q.Replaceable = q.AtPlaceholder = q.HasPlaceholder = q.AtMatrix = q.CanPaste = true;
       },
       {I::EditCut, I::EditCopy, I::EditDelete, I::EditReplaceable, I::InsertPgBrk, I::ViewPagePreview, I::ViewMarkers},
       {I::EditReplaceable}},
      {"page preview",
       [](TDocMenuQueries& q) {
         // Preview overrides the editing flags: undo, redo and paste are all possible by their own
         // flags, yet just two View entries remain. ViewPagePreview is checked and stays enabled,
         // so the preview can be left again.
         q.PreviewOn = q.CanUndo = q.CanRedo = q.CanPaste = q.IsTextSelection = q.HasJumpAtCaret = true;
       },
       {I::ViewPagePreview, I::ViewMarkers},
       {I::ViewPagePreview}},
      {"minimized",
       [](TDocMenuQueries& q) {
         // A minimized window loses even the View entries and page break that the other
         // unpreviewed states keep. EditPaste is the exception and still follows CanPaste and
         // IsTextSelection.
         q.Minimized = q.CanUndo = q.HasSelection = q.CanPaste = q.IsTextSelection = q.IsBetweenObjects = true;
       },
       {I::EditPaste},
       {}},
  };
  Open("one.equ");
  for (const TCase& c : cases) {
    // Clearing the queries keeps one case's flags out of the next. The fake's new state has no
    // effect on the entries until UpdateMenuItems is called.
    Docs->Queries = {};
    c.Set(Docs->Queries);
    Frame->UpdateMenuItems();
    const std::set<I> enabled(c.Enabled.begin(), c.Enabled.end());
    const std::set<I> checked(c.Checked.begin(), c.Checked.end());
    // Going through all items catches an entry that is wrongly on as well as one that is wrongly
    // off. The cast relies on the items being numbered from 0 without gaps.
    for (int i = 0; i < DocMenuItemCount; ++i) {
      const auto item = static_cast<I>(i);
      EXPECT_EQ(Frame->DocumentMenus().IsEnabled(item), enabled.contains(item))
          << c.What << ": " << DocMenuItemName(item);
      EXPECT_EQ(DocItem(item)->isChecked(), checked.contains(item)) << c.What << ": " << DocMenuItemName(item);
    }
  }
  Frame->MdiArea().closeAllSubWindows();
  QCoreApplication::processEvents();
  // The fake still holds the flags of the last case, which had EditPaste enabled, so it is the
  // lack of a document that must turn everything off here.
  for (int i = 0; i < DocMenuItemCount; ++i)
    EXPECT_FALSE(Frame->DocumentMenus().IsEnabled(static_cast<I>(i)))
        << "no document: " << DocMenuItemName(static_cast<I>(i));
}

// Real key events through Qt's shortcut map: Ctrl+J reaches Edit Jump,
// Ctrl+Shift+J Insert Jump, and a hidden entry's shortcut fires only while
// the entry is enabled.
TEST_F(DocMenusTest, ShortcutsReachTheActiveDocument) {
  ShowActive();
  Open("one.equ");
  const std::string two = (Folder / "two.equ").string();
  Open("two.equ");
  // These flags enable the two jump entries and undo. CanRedo stays false, so of the four key
  // presses below only three may leave a record in Sent.
  Docs->Queries.HasParagraphSelected = Docs->Queries.HasSelection = true;
  Docs->Queries.CanUndo = true;
  Frame->UpdateMenuItems();
  // The keys go to the widget inside the current child, as they would for someone typing in the
  // document, and must find their way to the frame's menu entries from there.
  QWidget* focus = Frame->MdiArea().currentSubWindow()->widget();
  QTest::keyClick(focus, Qt::Key_J, Qt::ControlModifier);
  QTest::keyClick(focus, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  // Alt+Backspace belongs to the hidden EditUndoAlt, so that item's number is logged and not
  // EditUndo's, though both stand for undo.
  QTest::keyClick(focus, Qt::Key_Backspace, Qt::AltModifier);
  QTest::keyClick(focus, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);  // nothing to redo
  using S = test::TFakeDocuments::TSent;
  EXPECT_EQ(Docs->Sent, (std::vector<S>{{two, static_cast<int>(I::EditJump)},
                                        {two, static_cast<int>(I::InsertJump)},
                                        {two, static_cast<int>(I::EditUndoAlt)}}));
}

TEST_F(DocMenusTest, TheFileEntriesActOnTheActiveDocument) {
  Open("one.equ");
  QMdiSubWindow* second = Open("two.equ");
  // The second document is made active explicitly, because all the commands below must be logged
  // under its path and none under the first one's.
  Frame->MdiArea().setActiveSubWindow(second);
  for (const char* name : {"FileSaveItem", "FileSaveAsItem", "PrintDoc", "ExportRTF", "ExportText"}) {
    QAction* item = Item(name);
    // The pointer is checked before use, so a renamed entry fails the test here instead of
    // crashing it at trigger().
    ASSERT_TRUE(item);
    item->trigger();
  }
  const std::string two = (Folder / "two.equ").string();
  using S = test::TFakeDocuments::TSent;
  EXPECT_EQ(Docs->Sent, (std::vector<S>{{two, 100 + static_cast<int>(TFileCommand::Save)},
                                        {two, 100 + static_cast<int>(TFileCommand::SaveAs)},
                                        {two, 100 + static_cast<int>(TFileCommand::Print)},
                                        {two, 100 + static_cast<int>(TFileCommand::ExportRTF)},
                                        {two, 100 + static_cast<int>(TFileCommand::ExportText)}}));
}

TEST_F(DocMenusTest, TheToolBarActsOnTheActiveDocument) {
  Open("one.equ");
  QMdiSubWindow* second = Open("two.equ");
  Frame->MdiArea().setActiveSubWindow(second);
  // This is a reference into the fake, so the fields set next are what the frame gets when
  // UpdateMenuItems asks for the tool bar's state.
  TToolBarInfo& info = Docs->Tools;
  info.Editable = info.HasSelection = info.HasCharAttrs = info.HasParagraph = true;
  Frame->UpdateMenuItems();
  TToolPanel& tools = Frame->ToolBar();
  // ToolBarState enables Debug even for a default info, so the frame has to switch this button off
  // on its own account.
  EXPECT_FALSE(tools.Control(TToolControl::Debug)->isEnabled()) << "its window is not part of the program yet";
  auto click = [&tools](TToolControl control) {
    auto* button = static_cast<QToolButton*>(tools.Control(control));
    // click() does nothing on a disabled button, so this check names the control at fault instead
    // of leaving a gap in Sent to puzzle over.
    ASSERT_TRUE(button->isEnabled()) << static_cast<int>(control);
    button->click();
  };
  click(TToolControl::Save);
  click(TToolControl::Cut);
  click(TToolControl::Bold);
  // Bold is clicked twice on purpose: the first click presses the button and is logged as down,
  // the second releases it and is logged as up.
  click(TToolControl::Bold);
  click(TToolControl::CenterAlign);
  const std::string two = (Folder / "two.equ").string();
  // Each control takes two numbers, even for up and odd for down: a control with value 5 would be
  // logged as 210 or 211. Save is the exception among the clicks, as it arrives as a file command
  // from 100 up.
  auto tool = [](TToolControl control, bool down) { return 200 + static_cast<int>(control) * 2 + (down ? 1 : 0); };
  using S = test::TFakeDocuments::TSent;
  EXPECT_EQ(Docs->Sent, (std::vector<S>{{two, 100 + static_cast<int>(TFileCommand::Save)},
                                        {two, tool(TToolControl::Cut, false)},
                                        {two, tool(TToolControl::Bold, true)},
                                        {two, tool(TToolControl::Bold, false)},
                                        {two, tool(TToolControl::CenterAlign, true)}}));
  // The style box has to be filled from the document first, or index 1, which is "Normal" here,
  // would not exist.
  Frame->RefreshStyles();
  tools.StyleCombo->setCurrentIndex(1);
  // Qt emits activated only when the user picks an item, not when code sets the index, so the test
  // sends the signal itself after each setCurrentIndex.
  emit tools.StyleCombo->activated(1);
  // Looking the size up by its text keeps the test independent of its position in the list;
  // findText would return -1 if "14" were missing.
  tools.SizeCombo->setCurrentIndex(tools.SizeCombo->findText("14"));
  emit tools.SizeCombo->activated(tools.SizeCombo->currentIndex());
  using A = std::pair<std::string, std::string>;
  EXPECT_EQ(Docs->Applied, (std::vector<A>{{two, "Normal"}, {two, "14"}}));
}

}  // namespace
}  // namespace tavlin
