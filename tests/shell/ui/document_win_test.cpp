// The document window's wiring: a real window on the offscreen platform,
// driven by QTest's key and mouse events, its boxes and dialogs answered
// through the seams. What the commands do to a document is the model's and
// tested there; these tests check that the window reaches it.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest/QTest>

#include "document/doc_collection.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "editing/base_highlight.h"
#include "editing/input_queue.h"
#include "editing/selection_undo.h"
#include "display/math_name_list.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "harness/full_disk.h"
#include "harness/seams.h"
#include "shell/shell_run.h"
#include "shell/ui/document_win.h"
#include "shell/ui/status_bar.h"
#include "shell/ui/widget_app.h"
#include "math/expr_text.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "styles/style_list.h"
#include "support/message_loop.h"
#include "support/scroller.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

class DocumentWinTest : public test::TWidgetTest {
protected:
  DocumentWinTest() : Folder(FreshFolder("tavlin_docwin_")), Files(std::make_unique<TFileManagerObj>()) {}
  ~DocumentWinTest() override {
    Window.reset();
    Files.reset();
    fs::remove_all(Folder);
  }

  TDocumentWin& Open(const std::string& name = "paper.equ") {
    Window = std::make_unique<TDocumentWin>(*Files, std::make_unique<TFileNameObj>("", (Folder / name).string()));
    Window->resize(640, 480);
    Window->show();
    QCoreApplication::processEvents();
    return *Window;
  }
  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

  // A paragraph of the text style at the left margin, y units down.
  TParagraphObj& AddText(const std::string& text, int32_t y = 0) {
    TDocCollection& doc = Window->Document();
    auto paragraph = std::make_unique<TParagraphObj>(doc.LeftMarginAt(0, y), &doc.GetStyles().TextStyle(), text, y);
    auto* placed = static_cast<TParagraphObj*>(doc.InsertNew(std::move(paragraph), 0, uaNone, TInsertMode::New));
    Window->Update();
    return *placed;
  }
  // The window's client pixel of a document point.
  QPoint Pixel(int32_t x, int32_t y) const {
    int32_t px = 0, py = 0;
    EXPECT_TRUE(Window->Surface().DocToDevice(x, y, px, py));
    return {px, py};
  }
  // The window rendered into an image at the device pixel ratio.
  QImage Render(qreal ratio) const {
    QImage image(Window->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    Window->render(&image);
    return image;
  }
  static int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TShellRun Run;
  fs::path Folder;
  std::unique_ptr<TFileManagerObj> Files;
  std::unique_ptr<TDocumentWin> Window;
  test::TScriptedMessages Boxes;
  test::TCountedBeeps Beeps;
};

// ---------------------------------------------------------------------------
// Creation, painting, scrolling

TEST_F(DocumentWinTest, ANameWithoutAFileOpensANewEmptyUnmodifiedDocument) {
  TDocumentWin& window = Open("new.equ");
  EXPECT_EQ(window.FileName().Path(), PathOf("new.equ"));
  EXPECT_EQ(window.windowTitle().toStdString(), PathOf("new.equ"));
  EXPECT_EQ(window.Document().GetCount(), 0);
  EXPECT_FALSE(window.Modified());
  EXPECT_EQ(Files->Current, &window.FileUse());
  EXPECT_EQ(window.DisplayFlags(), dfStart);
  EXPECT_TRUE(Boxes.Messages().empty());
}

TEST_F(DocumentWinTest, ADamagedFileIsReportedAndTheWindowClosesItself) {
  { std::ofstream(PathOf("broken.equ"), std::ios::binary) << "not a document at all"; }
  TDocumentWin& window = Open("broken.equ");
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Kind, TMsgKind::Error);
  EXPECT_EQ(window.Document().GetCount(), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  // The damaged file was left alone.
  EXPECT_EQ(Content(PathOf("broken.equ")), "not a document at all");
}

TEST_F(DocumentWinTest, PaintsSharplyAtTwiceTheDevicePixelRatio) {
  Open();
  AddText("The quick brown fox jumps over the lazy dog");
  const QImage single = Render(1);
  const QImage twice = Render(2);
  const int darkSingle = DarkPixels(single);
  ASSERT_GT(darkSingle, 50) << "the text is painted";
  // Four times the pixels of ink, not the single image blown up: some ink
  // pixels differ from their right neighbour inside a 2x2 block.
  EXPECT_GT(DarkPixels(twice), 2 * darkSingle);
  int split = 0;
  for (int y = 0; y < twice.height(); y += 2)
    for (int x = 0; x + 1 < twice.width(); x += 2)
      if ((qGray(twice.pixel(x, y)) < 128) != (qGray(twice.pixel(x + 1, y)) < 128)) ++split;
  EXPECT_GT(split, 20);
}

TEST_F(DocumentWinTest, TheScrollRangeIsTwiceTheWidthAndTheHeightWithMargins) {
  TDocumentWin& window = Open();
  AddText("far down", 6000);
  TDocCollection& doc = window.Document();
  int32_t x = 0, y = 0;
  window.Surface().LogicalToPixels(2 * doc.DocWidth() + 320, doc.DocHeight() + 320, x, y);
  EXPECT_EQ(window.Scroller().XRange, x);
  EXPECT_EQ(window.Scroller().YRange, y);
  EXPECT_EQ(window.VertBar().maximum(), y - window.VertBar().pageStep());
}

TEST_F(DocumentWinTest, TheScrollBarsAndTheWheelMoveTheView) {
  TDocumentWin& window = Open();
  AddText("far down", 6000);
  TScroller& scroller = window.Scroller();
  window.VertBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(scroller.YPos, scroller.YPage);
  EXPECT_EQ(window.VertBar().value(), scroller.YPos);
  window.VertBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(scroller.YPos, scroller.YPage - scroller.YLine);
  QWheelEvent wheel(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&window, &wheel);
  EXPECT_EQ(scroller.YPos, scroller.YPage - scroller.YLine + 3 * scroller.YLine);
  // The surface follows the view: the top of the window is the scrolled-to
  // document point.
  int32_t x = 0, y = 0;
  window.Surface().DeviceToDoc(0, 0, x, y);
  int32_t lx = 0, ly = 0;
  window.Surface().PixelsToLogical(0, scroller.YPos, lx, ly);
  EXPECT_EQ(y, ly);
}

TEST_F(DocumentWinTest, TheBarsDoNotMoveTheViewWhileEnginesRun) {
  TDocumentWin& window = Open();
  AddText("far down", 6000);
  window.FileUse().Engines->RunDepth = 1;
  window.VertBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(window.Scroller().YPos, 0);
  EXPECT_EQ(window.VertBar().value(), 0);
  window.FileUse().Engines->RunDepth = 0;
}

TEST_F(DocumentWinTest, ResizingRecomputesThePage) {
  TDocumentWin& window = Open();
  const int16_t before = window.Scroller().YPage;
  window.resize(640, 300);
  EXPECT_EQ(window.Scroller().YPage, before - 180);
  EXPECT_EQ(window.VertBar().pageStep(), window.Scroller().YPage);
}

TEST_F(DocumentWinTest, ALoadedDocumentTellsTheFrameOnceItIsThere) {
  Open();
  AddText("saved once");
  ASSERT_TRUE(Window->Save());
  Window.reset();
  Window = std::make_unique<TDocumentWin>(*Files, std::make_unique<TFileNameObj>("", PathOf("paper.equ")));
  TDocumentWin& window = *Window;
  std::vector<std::pair<TWinMessage, int16_t>> told;
  window.OnFrameMessage = [&](TWinMessage message, int16_t first, const TFileNameObj*) {
    told.emplace_back(message, first);
  };
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, TWinMessage::Loaded);
  EXPECT_EQ(told[0].second, window.FileUse().PathNumber);
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), "saved once");
  EXPECT_FALSE(window.Modified());
}

TEST_F(DocumentWinTest, TheStatusLineFollowsTheDocumentAndIsClearedWhenTheWindowGoes) {
  QStatusBar bar;
  TStatusBar status(bar);
  TDocumentWin& window = Open();
  window.StatusBar = &status;
  AddText("one line");
  EXPECT_EQ(status.PageLabel->text(), "1 of 1");
  EXPECT_EQ(status.ModifiedLabel->text(), "Modified");
  Window.reset();
  EXPECT_EQ(status.PageLabel->text(), "0 of 0");
  EXPECT_EQ(status.ModifiedLabel->text(), " ");
}

TEST_F(DocumentWinTest, FocusMakesTheCaretAndTheFileCurrentAndLosingItDestroysTheCaret) {
  TDocumentWin& window = Open();
  Files->Current = nullptr;
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(&window, &in);
  EXPECT_TRUE(window.Caret().Created);
  EXPECT_TRUE(window.Caret().Shown);
  EXPECT_EQ(Files->Current, &window.FileUse());
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(&window, &out);
  EXPECT_FALSE(window.Caret().Created);
}

// ---------------------------------------------------------------------------
// Input

TEST_F(DocumentWinTest, TypingKeysWritesAParagraphThatOneUndoTakesBack) {
  TDocumentWin& window = Open();
  QTest::keyClicks(&window, "Hello world");
  TDocCollection& doc = window.Document();
  ASSERT_EQ(doc.GetCount(), 1);
  auto* paragraph = dynamic_cast<TParagraphObj*>(doc.At<TDisplayObj>(0));
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->GetText(), "Hello world");
  EXPECT_TRUE(window.Modified());
  EXPECT_FALSE(window.Busy());
  // Backspace is a command, not a character.
  QTest::keyClick(&window, Qt::Key_Backspace);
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
  auto* equation = dynamic_cast<TMathObj*>(doc.At<TDisplayObj>(0));
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), "xy");
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_NE(window.Selection().Mode, THighlightMode::Equation);
  EXPECT_TRUE(window.Modified());
}

TEST_F(DocumentWinTest, AJumpToAMissingFileAsksTheFrameToOpenIt) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("see the other paper");
  const int32_t y = text.GetY(TAnchor::TopLeft) + 10;
  const QPoint from = Pixel(text.GetX(TAnchor::TopLeft) + 1, y);
  const QPoint to = Pixel(text.GetX(TAnchor::TopLeft) + text.Width - 2, y);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
  ASSERT_TRUE(window.Selection().HasParagraphSelected());
  {
    test::TScriptedFileDialogs dialogs;
    dialogs.Choose(PathOf("missing.equ"));
    window.EditJumpClick();
  }
  std::vector<std::string> targets;
  window.OnFrameMessage = [&](TWinMessage message, int16_t, const TFileNameObj* target) {
    if (message == TWinMessage::OpenJump && target) targets.push_back(target->Path());
  };
  const QPoint middle = Pixel(text.GetX(TAnchor::TopLeft) + text.Width / 2, y);
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, middle);
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(middle), window.mapToGlobal(QPointF(middle)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &twice);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, middle);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0], PathOf("missing.equ"));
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
  QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
  EXPECT_TRUE(window.Selection().HasSelection());
  EXPECT_EQ(window.Selection().Mode, THighlightMode::Block);
  EXPECT_FALSE(window.Busy());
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
  QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &move);
  EXPECT_NE(window.Selection().Mode, THighlightMode::Sweep);
}

TEST_F(DocumentWinTest, CutUndoAndRedoGoThroughTheWindowOneStepEach) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  const int32_t y = text.GetY(TAnchor::TopLeft) + 10;
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, Pixel(text.GetX(TAnchor::TopLeft) + 1, y));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier,
                      Pixel(text.GetX(TAnchor::TopLeft) + text.Width / 2, y));
  ASSERT_TRUE(window.Selection().HasSelection());
  const std::string whole = text.GetText();

  // Shift+Delete cuts.
  QTest::keyClick(&window, Qt::Key_Delete, Qt::ShiftModifier);
  auto* left = static_cast<TParagraphObj*>(window.Document().At<TDisplayObj>(0));
  ASSERT_NE(left, nullptr);
  const std::string cut = left->GetText();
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
  const int32_t x = window.Document().LeftMarginAt(0, 0) + 200, y = 400;
  const QPoint at = Pixel(x, y);
  // As Qt reports a double-click: two clicks, the second press followed by
  // the double-click.
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), window.mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &twice);
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at);
  TDocCollection& doc = window.Document();
  ASSERT_EQ(doc.GetCount(), 1);
  auto* equation = dynamic_cast<TMathObj*>(doc.At<TDisplayObj>(0));
  ASSERT_NE(equation, nullptr);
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
  ASSERT_EQ(window.Selection().Mode, THighlightMode::Caret);
  QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
  TDocCollection& doc = window.Document();
  ASSERT_EQ(doc.GetCount(), 3);
  EXPECT_TRUE(doc.At<TDisplayObj>(1)->IsBreak());
  const std::string head = doc.At<TParagraphObj>(0)->GetText(), tail = doc.At<TParagraphObj>(2)->GetText();
  EXPECT_EQ(head + tail, "Hello wonderful world");
  EXPECT_FALSE(head.empty());
  EXPECT_FALSE(tail.empty());
  EXPECT_GT(doc.At<TDisplayObj>(2)->GetY(TAnchor::TopLeft), doc.At<TDisplayObj>(1)->GetY(TAnchor::TopLeft));
  EXPECT_EQ(doc.PageCount(), 2);
  window.EditUndoClick();
  ASSERT_EQ(doc.GetCount(), 1);
  EXPECT_EQ(doc.At<TParagraphObj>(0)->GetText(), "Hello wonderful world");
}

TEST_F(DocumentWinTest, CtrlInsertCopiesAndShiftInsertPastesThroughTheClipboard) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello wonderful world");
  const int32_t y = text.GetY(TAnchor::TopLeft) + 10;
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, Pixel(text.GetX(TAnchor::TopLeft) + 1, y));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier,
                      Pixel(text.GetX(TAnchor::TopLeft) + text.Width / 3, y));
  ASSERT_TRUE(window.Selection().HasSelection());
  const std::string copied = window.Selection().GetSelectedText();
  const int steps = window.Document().UndoStack->GetCount();
  QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(window.Document().UndoStack->GetCount(), steps) << "a copy changes nothing";
  // Click at the end of the text, then paste.
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                    Pixel(text.GetX(TAnchor::TopLeft) + text.Width - 1, y));
  ASSERT_TRUE(window.CanPaste());
  QTest::keyClick(&window, Qt::Key_Insert, Qt::ShiftModifier);
  std::string all;
  for (TObject* item : window.Document())
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item)) all += paragraph->GetText();
  EXPECT_EQ(all, "Hello wonderful world" + copied);
  EXPECT_TRUE(window.Modified());
}

TEST_F(DocumentWinTest, PagePreviewSwitchesUndoOffAndAnyKeyLeavesIt) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello");
  window.Document().UndoStack->Push(std::make_unique<THighlightUndo>(window.Selection(), 3, window.Caret()));
  (void)text;
  ASSERT_TRUE(window.CanUndo());
  window.ViewPagePreviewClick();
  EXPECT_TRUE(window.IsPreview());
  EXPECT_FALSE(window.Editable());
  EXPECT_FALSE(window.CanUndo());
  EXPECT_NE(window.Document().PreviewMode, pmNormal);
  EXPECT_TRUE(window.ToolBarInfo().PreviewOn);
  EXPECT_FALSE(window.Caret().Shown);
  const int beeps = Beeps.Count();
  window.EditUndoClick();
  EXPECT_EQ(Beeps.Count(), beeps + 1);
  EXPECT_TRUE(window.Document().UndoStack->GetCount() > 0);
  ASSERT_GT(DarkPixels(Render(1)), 0) << "the pages are painted";

  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_FALSE(window.IsPreview());
  EXPECT_EQ(window.Document().PreviewMode, pmNormal);
  EXPECT_TRUE(window.CanUndo());
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), "Hello") << "the key only left the preview";
}

TEST_F(DocumentWinTest, MarkersFlipTheirDisplayFlag) {
  TDocumentWin& window = Open();
  ASSERT_FALSE(window.MarkersOn());
  window.ViewMarkersClick();
  EXPECT_EQ(window.DisplayFlags(), dfStart | dfMarkers);
  EXPECT_TRUE(window.MarkersOn());
  window.ViewMarkersClick();
  EXPECT_EQ(window.DisplayFlags(), dfStart);
}

struct TCancelCase {
  TMsgButton Answer;
  uint8_t Abort;
};

class DocumentWinCancelTest : public DocumentWinTest, public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(DocumentWinCancelTest, EscapeWhileEnginesRunAsksToCancel) {
  TDocumentWin& window = Open();
  TMathEngList& engines = *window.FileUse().Engines;
  engines.RunDepth = 1;
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(Boxes.Messages().empty()) << "asked at the run's next look at the loop";
  Boxes.Answer(GetParam().Answer);
  // The running engine's next yield.
  if (ProcessMessages()) engines.AskCancel();
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, "Cancel calculation?");
  EXPECT_EQ(engines.Abort, GetParam().Abort);
  engines.RunDepth = 0;
  EXPECT_EQ(window.Document().GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, DocumentWinCancelTest,
                         ::testing::Values(TCancelCase{TMsgButton::Yes, 1}, TCancelCase{TMsgButton::No, 0}));

TEST_F(DocumentWinTest, KeysWaitWhileEnginesRunAndReleasingAKeyDropsItsRepeats) {
  TDocumentWin& window = Open();
  TMathEngList& engines = *window.FileUse().Engines;
  engines.RunDepth = 1;
  QTest::keyPress(&window, Qt::Key_Right);
  for (int i = 0; i < 3; ++i) {
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&window, &repeat);
  }
  EXPECT_EQ(window.Queue().Count(), 4);
  // Qt reports an auto-repeat's release too; only the real one counts.
  QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&window, &repeatUp);
  EXPECT_EQ(window.Queue().Count(), 4);
  QTest::keyRelease(&window, Qt::Key_Right);
  EXPECT_EQ(window.Queue().Count(), 1);
  engines.RunDepth = 0;
  window.Queue().ProcessInput();
  EXPECT_EQ(window.Queue().Count(), 0);
}

TEST_F(DocumentWinTest, TheRightMouseMenuHasItsTwentyOneHiddenEngineItems) {
  TDocumentWin& window = Open();
  QMenu& menu = window.RightMouseMenu();
  EXPECT_EQ(menu.objectName(), "RightMouseMenu");
  ASSERT_EQ(menu.actions().size(), RightMouseItems);
  for (int i = 0; i < RightMouseItems; ++i) {
    EXPECT_EQ(menu.actions()[i]->objectName(), QStringLiteral("RM") + QString::number(i));
    EXPECT_FALSE(menu.actions()[i]->isVisible());
  }
}

TEST_F(DocumentWinTest, TheEnginesOfTheFilesPopupListFillTheRightMouseMenu) {
  TDocumentWin& window = Open();
  TMathEngList& engines = *window.FileUse().Engines;
  auto engine = std::make_unique<TMathEngDef>(NameList->GetID("Simplify"), &engines);
  engine->MenuIndex = 2;
  engines.Add(std::move(engine));
  engines.RefreshMenu();
  const QList<QAction*> items = window.RightMouseMenu().actions();
  EXPECT_TRUE(items[2]->isVisible());
  EXPECT_EQ(items[2]->text(), "Simplify");
  EXPECT_FALSE(items[0]->isVisible());
  EXPECT_FALSE(items[3]->isVisible());
}

// ---------------------------------------------------------------------------
// Saving and closing

TEST_F(DocumentWinTest, SaveWritesTheDocumentAndClearsTheModifiedMark) {
  TDocumentWin& window = Open();
  AddText("kept");
  ASSERT_TRUE(window.Modified());
  std::string recent;
  window.OnAddRecent = [&](const std::string& name) { recent = name; };
  EXPECT_TRUE(window.Save());
  EXPECT_FALSE(window.Modified());
  EXPECT_EQ(recent, PathOf("paper.equ"));
  EXPECT_NE(Content(PathOf("paper.equ")).find("kept"), std::string::npos);
}

TEST_F(DocumentWinTest, AFailedSaveShowsWhyAndKeepsTheDocumentModified) {
  TDocumentWin& window = Open();
  AddText("a paragraph long enough not to fit");
  {
    const test::TFullDisk disk(16);
    EXPECT_FALSE(window.Save());
  }
  EXPECT_TRUE(window.Modified());
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Kind, TMsgKind::Error);
  EXPECT_FALSE(fs::exists(PathOf("paper.equ")));
}

TEST_F(DocumentWinTest, ANameThatCannotBeCreatedGoesOnToSaveAs) {
  TDocumentWin& window = Open("missing-folder/paper.equ");
  AddText("text");
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("elsewhere.equ"));
  Boxes.Answer(TMsgButton::OK);  // the not-legal message
  Boxes.Answer(TMsgButton::OK);  // "Save file as ..."
  EXPECT_TRUE(window.Save());
  ASSERT_GE(Boxes.Messages().size(), 2u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("missing-folder/paper.equ") + " is not a legal file name");
  EXPECT_EQ(Boxes.Messages()[1].Text, "Save file as " + PathOf("elsewhere.equ"));
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_EQ(dialogs.Requests()[0].Title, "Save As");
  EXPECT_EQ(dialogs.Requests()[0].HelpContext, hcSaveAs);
  EXPECT_EQ(window.FileName().Path(), PathOf("elsewhere.equ"));
  EXPECT_TRUE(fs::exists(PathOf("elsewhere.equ")));
}

TEST_F(DocumentWinTest, SaveAsOverAnExistingFileAsksTwiceAndCancelLeavesItUnsavedAndUnrenamed) {
  TDocumentWin& window = Open();
  AddText("text");
  { std::ofstream(PathOf("other.equ")) << "someone else's"; }
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("other.equ"));
  Boxes.Answer(TMsgButton::OK);
  Boxes.Answer(TMsgButton::Cancel);
  EXPECT_FALSE(window.SaveAs());
  ASSERT_EQ(Boxes.Messages().size(), 2u);
  EXPECT_EQ(Boxes.Messages()[1].Text, PathOf("other.equ") + " already exists, overwrite it?");
  EXPECT_EQ(window.FileName().Path(), PathOf("paper.equ"));
  EXPECT_TRUE(window.Modified());
  EXPECT_EQ(Content(PathOf("other.equ")), "someone else's");
}

struct TCloseCase {
  const char* Name;
  TMsgButton Answer;
  bool FullDisk;
  bool Closes;
  bool Written;
};

class DocumentWinCloseTest : public DocumentWinTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(DocumentWinCloseTest, TheSaveQuestionDecidesWhetherTheWindowCloses) {
  const TCloseCase& row = GetParam();
  TDocumentWin& window = Open();
  AddText("a paragraph long enough not to fit");
  Boxes.Answer(row.Answer);
  bool closed = false;
  {
    std::unique_ptr<test::TFullDisk> disk = row.FullDisk ? std::make_unique<test::TFullDisk>(16) : nullptr;
    closed = window.close();
  }
  EXPECT_EQ(closed, row.Closes);
  ASSERT_GE(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("paper.equ") + " has changed, save file?");
  EXPECT_EQ(Boxes.Messages()[0].Buttons, mbYesNoCancel);
  EXPECT_EQ(fs::exists(PathOf("paper.equ")), row.Written);
  if (row.FullDisk) {
    // The failure was shown and the document is still unsaved.
    ASSERT_EQ(Boxes.Messages().size(), 2u);
    EXPECT_EQ(Boxes.Messages()[1].Kind, TMsgKind::Error);
    EXPECT_TRUE(window.Modified());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, DocumentWinCloseTest,
                         ::testing::Values(TCloseCase{"Cancel", TMsgButton::Cancel, false, false, false},
                                           TCloseCase{"No", TMsgButton::No, false, true, false},
                                           TCloseCase{"Yes", TMsgButton::Yes, false, true, true},
                                           TCloseCase{"YesButTheSaveFails", TMsgButton::Yes, true, false, false}),
                         [](const ::testing::TestParamInfo<TCloseCase>& row) { return std::string(row.param.Name); });

TEST_F(DocumentWinTest, AnUnmodifiedDocumentClosesWithoutAsking) {
  TDocumentWin& window = Open();
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(Boxes.Messages().empty());
}

TEST_F(DocumentWinTest, DestructionClearsTheCurrentFileAndReleasesTheRecord) {
  TDocumentWin& window = Open();
  TFileUseObj* record = &window.FileUse();
  EXPECT_EQ(record->Active, 1);
  Window.reset();
  EXPECT_EQ(Files->Current, nullptr);
  EXPECT_EQ(Files->Find(TFileNameObj("", PathOf("paper.equ"))), nullptr) << "nothing uses it any more";
}

// ---------------------------------------------------------------------------
// Exports and printing

TEST_F(DocumentWinTest, TheTextExportWritesTheChosenFileAndSaysSo) {
  TDocumentWin& window = Open();
  AddText("exported words");
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("out.txt"));
  window.ExportText();
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_EQ(dialogs.Requests()[0].Title, "Save As Text");
  EXPECT_EQ(dialogs.Requests()[0].FileName, PathOf("paper.txt"));
  EXPECT_EQ(dialogs.Requests()[0].HelpContext, hcExport);
  EXPECT_NE(Content(PathOf("out.txt")).find("exported words"), std::string::npos);
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, "Export complete");
}

TEST_F(DocumentWinTest, AnExportOverAnExistingFileCancelledWritesNothing) {
  TDocumentWin& window = Open();
  AddText("exported words");
  { std::ofstream(PathOf("out.rtf")) << "keep me"; }
  test::TScriptedFileDialogs dialogs;
  dialogs.Choose(PathOf("out.rtf"));
  Boxes.Answer(TMsgButton::Cancel);
  window.ExportRTF();
  EXPECT_EQ(Content(PathOf("out.rtf")), "keep me");
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("out.rtf") + " already exists, overwrite it?");
}

TEST_F(DocumentWinTest, PrintPaintsThePagesOnThePrinter) {
  TDocumentWin& window = Open();
  AddText("printed words");
  int offered = 0;
  window.PrintDialog = [&](QPrinter& printer, int pages) {
    offered = pages;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(PathOf("printed.pdf")));
    return true;
  };
  window.Print();
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(Content(PathOf("printed.pdf")).substr(0, 5), "%PDF-");
  EXPECT_TRUE(Boxes.Messages().empty());
}

}  // namespace
}  // namespace tavlin
