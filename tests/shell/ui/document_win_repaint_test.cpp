// What the document window shows after its own incremental repaints: after
// each step of a table of edits made through real key and mouse events,
// the offscreen backing store (which holds only what the window's
// invalidations made Qt paint again) must equal a fresh full rendering of
// the same document state, pixel for pixel.
#include <functional>
#include <ostream>
#include <string>

#include <QBackingStore>
#include <QTimer>
#include <QWheelEvent>

#include "shell/ui/document_win_fixture.h"
#include "styles/style.h"

namespace tavlin::test {
namespace {

// Ctrl+G on an equation wraps what is highlighted into a sum with a new
// placeholder: the equation grows to the right.
const char* const PlusScript =
    "Plus: Assert(?u, Add(?u, DefBox))\n"
    "engine Plus single rules=Plus key=Ctrl+G\n";

class TRepaintFixture : public DocumentWinTest {
public:
  // A heading (a larger style whose next style is the text style), three
  // paragraphs of text below it and an equation below them.
  void OpenDocument(int extraParagraphs = 0) {
    Files->ReadsRuleScripts = true;
    const std::string rules = PathOf("plus.rules");
    std::ofstream(rules) << PlusScript;
    Open("engines.equ");
    Window->FileUse().AppendUse(std::make_unique<TFileNameObj>("", rules));
    ASSERT_TRUE(Window->Save());
    Window.reset();
    Open("engines.equ");
    StopBlinking();
    TDocCollection& doc = Window->Document();
    TStyleList& styles = doc.GetStyles();
    TStyleObj* heading = styles.FindByName("Heading");
    if (!heading) heading = styles.AddCopy("Heading", styles.TextStyle());
    heading->SetSize(18);
    heading->SetStyle(fsBold);
    heading->SetLineSpacingExtra(0);
    heading->NextStyle = &styles.TextStyle();
    Heading = &AddStyled("A welcome heading", *heading, 0);
    int32_t y = Heading->GetY(TAnchor::BottomLeft);
    const char* const texts[] = {"First paragraph of plain text", "Second paragraph, a little longer than the first",
                                 "Third paragraph"};
    for (const char* text : texts) {
      Paragraphs.push_back(&AddText(text, y));
      y = Paragraphs.back()->GetY(TAnchor::BottomLeft);
    }
    for (int i = 0; i < extraParagraphs; ++i) {
      Paragraphs.push_back(&AddText("More text " + std::to_string(i), y));
      y = Paragraphs.back()->GetY(TAnchor::BottomLeft);
    }
    Window->InsertNewExprClick();
    Window->Update();
    QCoreApplication::processEvents();
  }

  TDocumentWin& Win() const { return *Window; }

  TParagraphObj& AddStyled(const std::string& text, TStyleObj& style, int32_t y) {
    TDocCollection& doc = Window->Document();
    auto paragraph = std::make_unique<TParagraphObj>(doc.LeftMarginAt(0, y), &style, text, y);
    auto* placed = static_cast<TParagraphObj*>(doc.InsertNew(std::move(paragraph), 0, uaNone, TInsertMode::New));
    Window->Update();
    return *placed;
  }

  // The caret's blinking would change the picture between the two images.
  void StopBlinking() {
    for (QTimer* timer : Window->findChildren<QTimer*>()) timer->stop();
  }

  // A click on the first line of text, at from units from its left edge.
  void ClickIn(const TParagraphObj& text, int32_t from) {
    const QPoint at = Pixel(text.GetX(TAnchor::TopLeft) + from, text.GetY(TAnchor::TopLeft) + 10);
    QTest::mouseClick(Window.get(), Qt::LeftButton, Qt::NoModifier, at);
  }
  void Sweep(const TParagraphObj& text, int32_t from, int32_t to) { SweepOver(text, from, to); }
  // The selection dragged with the right button to the end of target.
  void RightDrag(const TParagraphObj& from, int32_t at, const TParagraphObj& target) {
    const QPoint grab = Pixel(from.GetX(TAnchor::TopLeft) + at, from.GetY(TAnchor::TopLeft) + 10);
    QTest::mousePress(Window.get(), Qt::RightButton, Qt::NoModifier, grab);
    const QPoint drop =
        Pixel(target.GetX(TAnchor::TopLeft) + target.Width - 1, target.GetY(TAnchor::TopLeft) + 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(drop), Window->mapToGlobal(QPointF(drop)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &move);
    QTest::mouseRelease(Window.get(), Qt::RightButton, Qt::NoModifier, drop);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window.get(), key, modifiers);
  }
  void Type(const char* text) { QTest::keyClicks(Window.get(), text); }
  void Wheel(int notches) {
    const QPoint at(100, 100);
    QWheelEvent wheel(QPointF(at), QPointF(Window->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Window.get(), &wheel);
  }
  TMathObj* Equation() const {
    for (TObject* item : Window->Document())
      if (auto* equation = dynamic_cast<TMathObj*>(item)) return equation;
    return nullptr;
  }

  // The window as its repaints left it in the backing store, in device
  // pixels.
  QImage Shown() const {
    QCoreApplication::processEvents();
    QBackingStore* store = Window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) {
      ADD_FAILURE() << "the window paints into no image";
      return {};
    }
    return static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
  }
  // The same document state painted afresh.
  QImage Fresh() const {
    return Window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Compares the two after a step; what differs is named by its bounding
  // box in device pixels.
  void Check(const std::string& step) {
    const QImage shown = Shown();
    const QImage fresh = Fresh();
    ASSERT_EQ(shown.size(), fresh.size()) << step;
    QRect differs;
    for (int y = 0; y < shown.height(); ++y) {
      const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
      const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
      for (int x = 0; x < shown.width(); ++x)
        if (a[x] != b[x]) differs |= QRect(x, y, 1, 1);
    }
    EXPECT_TRUE(differs.isNull()) << "after " << step << ": the window shows stale pixels in "
                                  << differs.x() << "," << differs.y() << " " << differs.width() << "x"
                                  << differs.height();
  }

  // A document longer than the window: the view scrolls, then the edits
  // below the fold repaint what they changed.
  void ScrollThenEdit() {
    OpenDocument(40);
    Check("opening");
    Wheel(-3);
    Check("the wheel");
    TParagraphObj& text = *Paragraphs[12];
    ClickIn(text, 30);
    Type("typed after scrolling");
    Check("typing");
    Key(Qt::Key_Return);
    Check("Enter");
    Key(Qt::Key_Backspace);
    Check("Backspace");
    Key(Qt::Key_PageDown);
    Type("z");
    Check("Page Down and typing");
    Window->VertBar().triggerAction(QAbstractSlider::SliderPageStepSub);
    Check("the bar's page up");
  }

  // The suite's application, made at a device pixel ratio of 2, where
  // document units, logical pixels and device pixels all differ.
  static void SetUpSharpApp() {
    qputenv("QT_SCALE_FACTOR", "2");
    SetUpTestSuite();
    qunsetenv("QT_SCALE_FACTOR");
  }

  TParagraphObj* Heading = nullptr;
  std::vector<TParagraphObj*> Paragraphs;
};

struct TRepaintCase {
  const char* Name;
  // The edit, as steps of events; the fixture compares after each.
  std::function<void(TRepaintFixture& test)> Edit;
};

void PrintTo(const TRepaintCase& edit, std::ostream* out) {
  *out << edit.Name;
}

class DocumentWinRepaintTest : public TRepaintFixture, public ::testing::WithParamInterface<TRepaintCase> {
protected:
  void RunEdit() {
    OpenDocument();
    ASSERT_NE(Equation(), nullptr);
    Check("opening");
    GetParam().Edit(*this);
  }
};

TEST_P(DocumentWinRepaintTest, TheIncrementalRepaintEqualsAFreshPaint) {
  RunEdit();
}

// The same at a device pixel ratio of 2.
class DocumentWinSharpRepaintTest : public DocumentWinRepaintTest {
public:
  static void SetUpTestSuite() { SetUpSharpApp(); }
};

TEST_P(DocumentWinSharpRepaintTest, TheIncrementalRepaintEqualsAFreshPaint) {
  Open("ratio.equ");
  ASSERT_EQ(Window->devicePixelRatio(), 2.0);
  Window.reset();
  RunEdit();
}

const TRepaintCase RepaintCases[] = {
    {"TypingInAParagraph",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Paragraphs[0], 40);
       t.Check("the click");
       t.Type("inserted words ");
       t.Check("typing");
       t.Key(Qt::Key_End);
       t.Type(" and a tail that wraps the paragraph onto a second line of its own, or even a third one");
       t.Check("typing past the line's end");
     }},
    {"EnterInTheMiddleOfTheHeading",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Heading, t.Heading->Width / 2);
       t.Type("xy");
       t.Check("typing into the heading");
       t.Key(Qt::Key_Return);
       t.Check("Enter");
       t.Type("New text");
       t.Check("typing into the new paragraph");
     }},
    {"EnterAtTheEndOfTheHeadingThenTyping",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Heading, 30);
       t.Key(Qt::Key_End);
       t.Type(" and more");
       t.Check("typing at the heading's end");
       t.Key(Qt::Key_Return);
       t.Check("Enter");
       t.Type("A");
       t.Check("the first letter of a new paragraph");
       t.Type(" paragraph typed");
       t.Check("the rest of the new paragraph");
     }},
    {"EnterInTheMiddleOfAParagraph",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Paragraphs[1], t.Paragraphs[1]->Width / 2);
       t.Key(Qt::Key_Return);
       t.Check("Enter");
       t.Key(Qt::Key_Return);
       t.Check("a second Enter");
     }},
    {"BackspaceJoiningParagraphs",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Paragraphs[1], 1);
       t.Key(Qt::Key_Home);
       t.Key(Qt::Key_Backspace);
       t.Check("Backspace at the paragraph's start");
       t.Key(Qt::Key_Backspace);
       t.Check("a second Backspace");
     }},
    {"DeletingABlock",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Paragraphs[0], 20);
       t.Key(Qt::Key_Down, Qt::ShiftModifier);
       t.Key(Qt::Key_Down, Qt::ShiftModifier);
       t.Check("the selection");
       t.Key(Qt::Key_Delete);
       t.Check("Delete");
     }},
    {"PastingSeveralParagraphs",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Paragraphs[0], 20);
       t.Key(Qt::Key_Down, Qt::ShiftModifier);
       t.Key(Qt::Key_Insert, Qt::ControlModifier);
       t.ClickIn(*t.Heading, 30);
       t.Check("the copy");
       t.Key(Qt::Key_Insert, Qt::ShiftModifier);
       t.Check("the paste");
     }},
    {"AnEngineKeyOnAnEquation",
     [](TRepaintFixture& t) {
       TMathObj* equation = t.Equation();
       const int32_t before = equation->Width;
       t.Type("x");
       t.Check("typing into the equation");
       t.Key(Qt::Key_G, Qt::ControlModifier);
       EXPECT_GT(t.Equation()->Width, before) << "the engine wraps the equation";
       t.Check("the engine's result");
       t.Key(Qt::Key_Escape);
       t.Check("leaving the equation");
     }},
    {"SweepingAndDraggingWithTheMouse",
     [](TRepaintFixture& t) {
       TParagraphObj& second = *t.Paragraphs[1];
       t.Sweep(*t.Paragraphs[0], 2, t.Paragraphs[0]->Width / 2);
       t.Check("the sweep");
       t.Sweep(*t.Paragraphs[0], 2, t.Paragraphs[0]->Width / 4);
       t.Check("a shorter sweep");
       t.RightDrag(*t.Paragraphs[0], t.Paragraphs[0]->Width / 8, second);
       t.Check("the right-button drag");
     }},
    {"APageBreakAndTheMarkers",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Paragraphs[1], 1);
       t.Key(Qt::Key_Home);
       t.Key(Qt::Key_Return, Qt::ControlModifier);
       t.Check("Ctrl+Enter");
       t.Win().ViewMarkersClick();
       t.Check("the markers shown");
       t.Type("marked");
       t.Check("typing among the markers");
       t.Win().ViewMarkersClick();
       t.Check("the markers hidden");
     }},
    {"UndoAndRedo",
     [](TRepaintFixture& t) {
       t.ClickIn(*t.Heading, t.Heading->Width / 2);
       t.Key(Qt::Key_Return);
       t.Type("abc");
       t.Check("the edit");
       t.Win().EditUndoClick();
       t.Check("undo");
       t.Win().EditUndoClick();
       t.Check("a second undo");
       t.Win().EditRedoClick();
       t.Check("redo");
       t.Win().EditRedoClick();
       t.Check("a second redo");
     }},
};

std::string NameOf(const ::testing::TestParamInfo<TRepaintCase>& edit) {
  return edit.param.Name;
}

INSTANTIATE_TEST_SUITE_P(Edits, DocumentWinRepaintTest, ::testing::ValuesIn(RepaintCases), NameOf);
INSTANTIATE_TEST_SUITE_P(Edits, DocumentWinSharpRepaintTest, ::testing::ValuesIn(RepaintCases), NameOf);

using DocumentWinScrolledRepaintTest = TRepaintFixture;

TEST_F(DocumentWinScrolledRepaintTest, ScrollingThenEditingRepaintsWhatChanged) {
  ScrollThenEdit();
}

class DocumentWinSharpScrolledRepaintTest : public TRepaintFixture {
public:
  static void SetUpTestSuite() { SetUpSharpApp(); }
};

TEST_F(DocumentWinSharpScrolledRepaintTest, ScrollingThenEditingRepaintsWhatChanged) {
  ScrollThenEdit();
  EXPECT_EQ(Window->devicePixelRatio(), 2.0);
}

}  // namespace
}  // namespace tavlin::test
