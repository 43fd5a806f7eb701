// The document window's input through QTest's key and mouse events:
// typing, equations, the choice list, jumps, sweeps, drags, the clipboard
// keys, undo through the window, and the queue while engines run.
#include <initializer_list>

#include "shell/ui/document_win_fixture.h"

namespace tavlin::test {
namespace {

// ---------------------------------------------------------------------------
// Input

TEST_F(DocumentWinTest, TypingKeysWritesParagraphs) {
  TDocumentWin& window = Open();
  QTest::keyClicks(&window, "Hello world");
  TDocCollection& doc = window.Document();
  // Eleven keys, one object: the first character starts a paragraph in the empty document and the
  // others must join it.
  ASSERT_EQ(doc.GetCount(), 1);
  auto* paragraph = dynamic_cast<TParagraphObj*>(doc.At<TDisplayObj>(0));
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->GetText(), "Hello world");
  EXPECT_TRUE(window.Modified());
  EXPECT_FALSE(window.Busy());
  // Backspace is a command, not a character.
  QTest::keyClick(&window, Qt::Key_Backspace);
  // Read through the pointer taken before the Backspace, so the key has to edit this same
  // paragraph and not put a new one in its place.
  EXPECT_EQ(paragraph->GetText(), "Hello worl");
  QTest::keyClick(&window, Qt::Key_Return);
  QTest::keyClicks(&window, "Next");
  ASSERT_EQ(doc.GetCount(), 2);
  EXPECT_EQ(doc.At<TParagraphObj>(1)->GetText(), "Next");
}

TEST_F(DocumentWinTest, TheNewExpressionCommandStartsAnEquationThatTheKeysTypeInto) {
  TDocumentWin& window = Open();
  // F2 is the shortcut of the menu entry, which the frame's menus carry.
  window.InsertNewExprClick();
  TDocCollection& doc = window.Document();
  ASSERT_EQ(doc.GetCount(), 1);
  ASSERT_NE(dynamic_cast<TMathObj*>(doc.At<TDisplayObj>(0)), nullptr);
  EXPECT_EQ(window.Selection().Mode, THighlightMode::Equation);
  QTest::keyClicks(&window, "xy");
  // Looked up again after the typing, so the check does not depend on the object that stood there
  // before the keys.
  auto* equation = dynamic_cast<TMathObj*>(doc.At<TDisplayObj>(0));
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), "xy");
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_NE(window.Selection().Mode, THighlightMode::Equation);
  EXPECT_TRUE(window.Modified());
}

// A new equation "xy" whose node is offered the results in the text
// notation through the choice list.
TDocHighlightObj& OfferOnTypedEquation(TDocumentWin& window, std::initializer_list<const char*> offered) {
  // The caller needs an open window with an empty document, because the tests read the equation
  // back as item 0.
  window.InsertNewExprClick();
  QTest::keyClicks(&window, "xy");
  TDocHighlightObj& highlight = window.Highlight();
  // Equation is dereferenced below, so the helper stops here when there is none. It uses
  // ADD_FAILURE because the ASSERT macros return without a value and cannot stand in a function
  // that returns a reference.
  if (!highlight.Equation) {
    ADD_FAILURE() << "no equation to offer the results to";
    return highlight;
  }
  // The set is counted by reference and this function holds the first reference. Each parsed
  // expression is released from its smart pointer into the set, which keeps it from then on.
  TSetObj* results = NewSet(0);
  for (const char* result : offered) results->Insert(ParseExpr(result).release());
  highlight.OfferChoice(*results, *highlight.Equation, *highlight.Current);
  // Given up before the caller looks at the list or picks from it, so the offer must not depend on
  // this set staying alive.
  results->Release();
  return highlight;
}

TEST_F(DocumentWinTest, TheChoiceListOffersTheResultsAndAPickReplacesTheNode) {
  TDocumentWin& window = Open();
  TDocHighlightObj& highlight = OfferOnTypedEquation(window, {"Add(x, 1)", "y"});
  // The list keeps copies of its own.
  const QList<QAction*> items = window.ChoiceList().actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "Add(x, 1)");
  EXPECT_EQ(items[1]->text(), "y");
  items[0]->trigger();
  // A pick ends the offer at once, with no event processing in between. The replaced node was the
  // whole expression, so "xy" is gone completely from the text below.
  EXPECT_FALSE(highlight.ChoicePending());
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*window.Document().At<TMathObj>(0))), "Add(x, 1)");
}

TEST_F(DocumentWinTest, AChoiceListClosedWithoutAPickChangesNothing) {
  TDocumentWin& window = Open();
  TDocHighlightObj& highlight = OfferOnTypedEquation(window, {"z"});
  ASSERT_TRUE(highlight.ChoicePending());
  window.ChoiceList().hide();
  // Hiding alone does not yet drop the offer: the check for a pick is queued, and it runs only
  // when events are processed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(highlight.ChoicePending());
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*window.Document().At<TMathObj>(0))), "xy");
}

// The list does not hold the run that offered it: the window may go while
// the list is open, and the list goes with it.
TEST_F(DocumentWinTest, AWindowClosedWhileItsChoiceListIsOpenLeavesNothingBehind) {
  TDocumentWin& window = Open();
  TDocHighlightObj& highlight = OfferOnTypedEquation(window, {"z", "w"});
  ASSERT_TRUE(highlight.ChoicePending());
  window.ChoiceList().popup(window.mapToGlobal(QPoint(10, 10)));
  // Under AddressSanitizer: the list's hiding and its queued check run
  // after the window is gone.
  Window.reset();
  // Runs what was still queued when the window went. There is nothing to expect here: the test
  // passes if no event touches the destroyed window, to which the references above no longer lead.
  QCoreApplication::processEvents();
}

TEST_F(DocumentWinTest, AJumpToAMissingFileAsksTheFrameToOpenIt) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("see the other paper");
  // From just inside the left edge to just inside the right one, so the sweep takes in the whole
  // paragraph, as the next check demands.
  SweepOver(text, 1, text.Width - 2);
  ASSERT_TRUE(window.Selection().HasParagraphSelected());
  {
    // The scripted dialog is needed only to choose the target of the jump. It is gone before the
    // double-click, which has to follow the jump without asking for a file.
    test::TScriptedFileDialogs dialogs;
    dialogs.Choose(PathOf("missing.equ"));
    window.EditJumpClick();
  }
  std::vector<std::string> targets;
  // Other messages to the frame may come this way too, so only an OpenJump with a target is
  // counted. The path is copied during the call and not the pointer kept.
  window.OnFrameMessage = [&](TWinMessage message, int16_t, const TFileNameObj* target) {
    if (message == TWinMessage::OpenJump && target) targets.push_back(target->Path());
  };
  DoubleClick(Pixel(text.GetX(TAnchor::TopLeft) + text.Width / 2, text.GetY(TAnchor::TopLeft) + 10));
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], PathOf("missing.equ"));
  // Following the jump only asks the frame. The window itself must not create the file.
  EXPECT_FALSE(fs::exists(PathOf("missing.equ")));
}

TEST_F(DocumentWinTest, AMouseSweepOverTextSelectsIt) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  const int32_t top = text.GetY(TAnchor::TopLeft) + text.Height / 2;
  const QPoint from = Pixel(text.GetX(TAnchor::TopLeft) + 2, top);
  const QPoint to = Pixel(text.GetX(TAnchor::TopLeft) + text.Width / 2, top);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
  EXPECT_EQ(window.Selection().Mode, THighlightMode::Sweep);
  // Qt reports a move with no button as its cause and the held ones separately. Left must be among
  // the held ones, or the window would take the sweep as ended, as the next test shows.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_TRUE(window.Selection().HasSelection());
  EXPECT_EQ(window.Selection().Mode, THighlightMode::Block);
  EXPECT_FALSE(window.Busy());
  // Only the start is compared. The sweep ends at half the paragraph's width, and which letter
  // lies there depends on the font.
  EXPECT_EQ(window.Selection().GetSelectedText().substr(0, 5), "Hello");
}

TEST_F(DocumentWinTest, ReleasingTheButtonOutsideTheWindowEndsTheSweepAtTheNextMove) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  const QPoint from = Pixel(text.GetX(TAnchor::TopLeft) + 2, text.GetY(TAnchor::TopLeft) + 10);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
  ASSERT_EQ(window.Selection().Mode, THighlightMode::Sweep);
  // A move without the button: it came up outside.
  const QPoint to = from + QPoint(40, 0);
  // Neither a cause nor a held button. No release is ever sent, so this move is the window's only
  // sign that the button came up.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  EXPECT_NE(window.Selection().Mode, THighlightMode::Sweep);
}

TEST_F(DocumentWinTest, CutUndoAndRedoGoThroughTheWindowOneStepEach) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  SweepOver(text, 1, text.Width / 2);
  ASSERT_TRUE(window.Selection().HasSelection());
  // A copy, since the cut may change or replace the paragraph that text refers to.
  const std::string whole = text.GetText();

  // Shift+Delete cuts.
  QTest::keyClick(&window, Qt::Key_Delete, Qt::ShiftModifier);
  auto* left = static_cast<TParagraphObj*>(window.Document().At<TDisplayObj>(0));
  ASSERT_NE(left, nullptr);
  const std::string cut = left->GetText();
  // Only shorter, not an exact text: the sweep ends at a distance, and the font decides how many
  // letters lie within it.
  EXPECT_LT(cut.size(), whole.size());
  EXPECT_TRUE(window.Modified());

  window.EditUndoClick();
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), whole);
  EXPECT_TRUE(window.CanRedo());
  window.EditRedoClick();
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), cut);
  // One redo was one step: nothing of it is left to redo.
  EXPECT_FALSE(window.CanRedo());
  window.EditUndoClick();
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), whole);
}

TEST_F(DocumentWinTest, ADoubleClickOnEmptySpaceStartsAnEquationThere) {
  TDocumentWin& window = Open();
  // The document is empty, so this point, 200 units right of the margin, lies on no object.
  const int32_t x = window.Document().LeftMarginAt(0, 0) + 200, y = 400;
  DoubleClick(Pixel(x, y));
  TDocCollection& doc = window.Document();
  ASSERT_EQ(doc.GetCount(), 1);
  auto* equation = dynamic_cast<TMathObj*>(doc.At<TDisplayObj>(0));
  ASSERT_NE(equation, nullptr);
  // The point reaches the window as whole pixels, so its document position can be off by a little.
  // Hence a tolerance of 3 units and not equality.
  EXPECT_NEAR(equation->GetX(TAnchor::TopLeft), x, 3);
  EXPECT_EQ(window.Selection().Mode, THighlightMode::Equation);
  EXPECT_TRUE(window.Modified());
  // One step undoes it.
  window.EditUndoClick();
  EXPECT_EQ(doc.GetCount(), 0);
}

TEST_F(DocumentWinTest, CtrlEnterBreaksThePageAtTheCaretAsOneUndoStep) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  const QPoint middle = Pixel(text.GetX(TAnchor::TopLeft) + text.Width / 2, text.GetY(TAnchor::TopLeft) + 10);
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, middle);
  // The click has to leave a plain caret inside the text, because that is where Ctrl+Enter splits
  // it.
  ASSERT_EQ(window.Selection().Mode, THighlightMode::Caret);
  QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
  TDocCollection& doc = window.Document();
  // The head of the text, the page break and the tail, in this order.
  ASSERT_EQ(doc.GetCount(), 3);
  EXPECT_TRUE(doc.At<TDisplayObj>(1)->IsBreak());
  const std::string head = doc.At<TParagraphObj>(0)->GetText(), tail = doc.At<TParagraphObj>(2)->GetText();
  // The two parts joined give the old text, so the split neither loses nor doubles a character,
  // not even a space at the break.
  EXPECT_EQ(head + tail, "Hello wonderful world");
  EXPECT_FALSE(head.empty());
  EXPECT_FALSE(tail.empty());
  EXPECT_GT(doc.At<TDisplayObj>(2)->GetY(TAnchor::TopLeft), doc.At<TDisplayObj>(1)->GetY(TAnchor::TopLeft));
  EXPECT_EQ(doc.PageCount(), 2);
  // Typing goes on where the text was broken.
  QTest::keyClicks(&window, "X");
  EXPECT_EQ(doc.At<TParagraphObj>(2)->GetText(), "X" + tail);
  // The first undo takes back the "X", the second the whole page break. If the break were more
  // than one step, the count would not be back from 3 to 1.
  window.EditUndoClick();
  window.EditUndoClick();
  ASSERT_EQ(doc.GetCount(), 1);
  EXPECT_EQ(doc.At<TParagraphObj>(0)->GetText(), "Hello wonderful world");
}

TEST_F(DocumentWinTest, CtrlInsertCopiesAndShiftInsertPastesThroughTheClipboard) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  const int32_t y = text.GetY(TAnchor::TopLeft) + 10;
  SweepOver(text, 1, text.Width / 3);
  ASSERT_TRUE(window.Selection().HasSelection());
  const std::string copied = window.Selection().GetSelectedText();
  // The depth of the undo stack before the copy. A copy that recorded a step would raise it.
  const int steps = window.Document().UndoStack->GetCount();
  QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(window.Document().UndoStack->GetCount(), steps) << "a copy changes nothing";
  // Click at the end of the text, then paste.
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, Pixel(text.GetX(TAnchor::TopLeft) + text.Width - 1, y));
  ASSERT_TRUE(window.CanPaste());
  QTest::keyClick(&window, Qt::Key_Insert, Qt::ShiftModifier);
  // Collected over all paragraphs, so this check looks at the text and its order alone. The last
  // check of the test then demands that it all sits in the first paragraph.
  std::string all;
  for (TObject* item : window.Document())
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item)) all += paragraph->GetText();
  EXPECT_EQ(all, "Hello wonderful world" + copied);
  EXPECT_TRUE(window.Modified());
  // Typing goes on after what came in.
  QTest::keyClicks(&window, "Z");
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), "Hello wonderful world" + copied + "Z");
}

// The answer to the cancel question and the value the engines' Abort should hold after it.
struct TCancelCase {
  TMsgButton Answer;
  uint8_t Abort;
};

class DocumentWinCancelTest : public DocumentWinTest, public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(DocumentWinCancelTest, EscapeWhileEnginesRunAsksToCancel) {
  TDocumentWin& window = Open();
  TMathEngList& engines = *window.FileUse().Engines;
  // Makes the window believe that an engine is running, though none is. The test then plays the
  // engine's part itself.
  engines.RunDepth = 1;
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(Boxes.Messages().empty()) << "asked at the run's next look at the loop";
  Boxes.Answer(GetParam().Answer);
  // The running engine's next yield.
  if (ProcessMessages()) engines.AskCancel();
  // Also covers the condition above: if ProcessMessages had returned false, nothing would have
  // asked and the list would be empty.
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, "Cancel calculation?");
  EXPECT_EQ(engines.Abort, GetParam().Abort);
  // Ends the pretended run before the fixture takes the window down.
  engines.RunDepth = 0;
  EXPECT_EQ(window.Document().GetCount(), 0);
}

// Yes sets Abort to 1, No leaves it at 0 so that the calculation goes on.
INSTANTIATE_TEST_SUITE_P(Answers, DocumentWinCancelTest,
                         ::testing::Values(TCancelCase{TMsgButton::Yes, 1}, TCancelCase{TMsgButton::No, 0}));

TEST_F(DocumentWinTest, KeysWaitWhileEnginesRunAndReleasingAKeyDropsItsRepeats) {
  TDocumentWin& window = Open();
  TMathEngList& engines = *window.FileUse().Engines;
  engines.RunDepth = 1;
  QTest::keyPress(&window, Qt::Key_Right);
  for (int i = 0; i < 3; ++i) {
    // The last argument marks the event as an auto-repeat. QTest's key press sends an ordinary
    // one, so the repeats are built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&window, &repeat);
  }
  // The real press and its three repeats, all waiting because of the run depth.
  EXPECT_EQ(window.Queue().Count(), 4);
  // Qt reports an auto-repeat's release too; only the real one counts.
  QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&window, &repeatUp);
  EXPECT_EQ(window.Queue().Count(), 4);
  QTest::keyRelease(&window, Qt::Key_Right);
  // From 4 to 1: the real release drops the three repeats and keeps the first press. A key held
  // during a long run therefore does not go on moving the caret after it is let go.
  EXPECT_EQ(window.Queue().Count(), 1);
  engines.RunDepth = 0;
  // Nothing has run, so no engine will empty the queue at its end. The test does it, after setting
  // the depth back to 0.
  window.Queue().ProcessInput();
  EXPECT_EQ(window.Queue().Count(), 0);
}

TEST_F(DocumentWinTest, CharactersTypedWhileEnginesRunAreAppliedInOrderAfterwards) {
  TDocumentWin& window = Open();
  TMathEngList& engines = *window.FileUse().Engines;
  engines.RunDepth = 1;
  // Each character is pressed and released while the run lasts. The release may drop only repeats,
  // so all three presses must still be waiting.
  QTest::keyClicks(&window, "abc");
  EXPECT_EQ(window.Document().GetCount(), 0);
  engines.RunDepth = 0;
  window.Queue().ProcessInput();
  ASSERT_EQ(window.Document().GetCount(), 1);
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), "abc");
}

TEST_F(DocumentWinTest, TheRightButtonDragsTheSelectedTextToTheDrop) {
  TDocumentWin& window = Open();
  TParagraphObj& first = AddText("Hello wonderful world");
  // Placed 300 units down, well clear of the first line, so that the drop point belongs to this
  // paragraph alone.
  TParagraphObj& second = AddText("Second line", 300);
  const int32_t y = first.GetY(TAnchor::TopLeft) + 10;
  SweepOver(first, 1, first.Width / 3);
  const std::string moved = window.Selection().GetSelectedText();
  ASSERT_FALSE(moved.empty());
  // A sixth of the width is the middle of the swept third, so the right button goes down on the
  // selection and starts a drag.
  const QPoint grab = Pixel(first.GetX(TAnchor::TopLeft) + first.Width / 6, y);
  QTest::mousePress(&window, Qt::RightButton, Qt::NoModifier, grab);
  ASSERT_EQ(window.Selection().Mode, THighlightMode::DragMove);
  const QPoint drop = Pixel(second.GetX(TAnchor::TopLeft) + second.Width - 1, second.GetY(TAnchor::TopLeft) + 10);
  // The right button is given as held, or the move would look as if the drag had already ended
  // outside the window.
  QMouseEvent move(QEvent::MouseMove, QPointF(drop), window.mapToGlobal(QPointF(drop)), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  QTest::mouseRelease(&window, Qt::RightButton, Qt::NoModifier, drop);
  EXPECT_NE(window.Selection().Mode, THighlightMode::DragMove);
  std::string all;
  for (TObject* item : window.Document())
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item)) all += paragraph->GetText() + "|";
  // The first and the last place found are the same, so the text was moved and not copied. Both
  // would also be equal if it were lost altogether, which the next check rules out.
  EXPECT_EQ(all.find(moved), all.rfind(moved)) << all;
  // The bar after each paragraph keeps a match from running across two of them, so the moved text
  // must stand directly behind "Second line" in the same one.
  EXPECT_NE(all.find("Second line" + moved), std::string::npos) << all;
  // One undo step puts it back.
  window.EditUndoClick();
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), "Hello wonderful world");
}

}  // namespace
}  // namespace tavlin::test
