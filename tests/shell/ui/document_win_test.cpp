// The document window's wiring, one real window on the offscreen platform
// each: creation and loading, painting, scrolling, focus and the status
// line, the display modes, the frame's messages, the popup and the
// engines of used files. What the commands do to a document is the
// model's and tested there; these tests check that the window reaches it.
#include "shell/ui/document_win_fixture.h"

namespace tavlin::test {
namespace {

// ---------------------------------------------------------------------------
// Creation, painting, scrolling

TEST_F(DocumentWinTest, ANameWithoutAFileOpensANewEmptyUnmodifiedDocument) {
  // The path check compares with PathOf, so the bare name given to Open has to end up as a full
  // path in the test's folder, and the caption shows that same path.
  TDocumentWin& window = Open("new.equ");
  EXPECT_EQ(window.FileName().Path(), PathOf("new.equ"));
  EXPECT_EQ(window.windowTitle().toStdString(), PathOf("new.equ"));
  EXPECT_EQ(window.Document().GetCount(), 0);
  EXPECT_FALSE(window.Modified());
  // Addresses are compared: the current file must be this window's own use object, not another
  // object for the same path.
  EXPECT_EQ(Files->Current, &window.FileUse());
  EXPECT_EQ(window.DisplayFlags(), dfStart);
  EXPECT_TRUE(Boxes.Messages().empty());
}

// The error is there as soon as Open returns, while the closing may still wait in the event queue.
// That is why events are processed before visibility is asked. The fixture keeps owning the closed
// window, so the reference can still be used.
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

// A valid file is written once and then cut at four lengths: nothing, 10 bytes, half, and all but
// the last byte. The last case shows that a loss of a single byte is noticed too. The length is
// streamed into each check so that a failure tells which cut it came from.
TEST_F(DocumentWinTest, ATruncatedOrEmptyFileIsReportedAndLeftAlone) {
  Open("whole.equ");
  AddText("a paragraph that makes the file long enough to cut");
  ASSERT_TRUE(Window->Save());
  // The window goes before its file is read back and the cut copies are opened, so each later Open
  // starts without an earlier document window.
  Window.reset();
  const std::string whole = Content(PathOf("whole.equ"));
  for (const std::size_t keep : {std::size_t(0), std::size_t(10), whole.size() / 2, whole.size() - 1}) {
    const std::string name = "cut" + std::to_string(keep) + ".equ";
    { std::ofstream(PathOf(name), std::ios::binary) << whole.substr(0, keep); }
    // The messages add up over the loop, so each round compares with the count taken just before
    // its own Open.
    const std::size_t before = Boxes.Messages().size();
    TDocumentWin& window = Open(name);
    EXPECT_EQ(window.Document().GetCount(), 0) << keep;
    EXPECT_FALSE(window.Modified()) << keep;
    ASSERT_EQ(Boxes.Messages().size(), before + 1) << keep;
    EXPECT_EQ(Boxes.Messages().back().Kind, TMsgKind::Error) << keep;
    // A deferred close gets its turn before the file is read again; a window that wrote on its way
    // out would be caught here.
    QCoreApplication::processEvents();
    EXPECT_EQ(Content(PathOf(name)), whole.substr(0, keep)) << keep;
    Window.reset();
  }
}

TEST_F(DocumentWinTest, PaintsSharplyAtTwiceTheDevicePixelRatio) {
  Open();
  AddText("The quick brown fox jumps over the lazy dog");
  const QImage single = Render(1);
  const QImage twice = Render(2);
  const int darkSingle = DarkPixels(single);
  // Stops here when there is hardly any ink, since the comparisons below would then say nothing
  // about sharpness.
  ASSERT_GT(darkSingle, 50) << "the text is painted";
  // Four times the pixels of ink, not the single image blown up: some ink
  // pixels differ from their right neighbour inside a 2x2 block.
  EXPECT_GT(DarkPixels(twice), 2 * darkSingle);
  // In an image merely enlarged by two, the pixels at x and x + 1 with x even come from one source
  // pixel, so both lie on the same side of 128 and split stays 0. A pair with greys 40 and 200
  // counts one. Only text drawn at the finer resolution produces such pairs.
  int split = 0;
  for (int y = 0; y < twice.height(); y += 2)
    for (int x = 0; x + 1 < twice.width(); x += 2)
      if ((qGray(twice.pixel(x, y)) < 128) != (qGray(twice.pixel(x + 1, y)) < 128)) ++split;
  EXPECT_GT(split, 20);
}

// The paragraph at 6000 makes the document far taller than the window, so the range exceeds one
// page. Both ranges are computed in document units, with 320 added to each, and converted to
// pixels only then; rounding therefore matches the window's only if it converts the whole sum as
// well.
TEST_F(DocumentWinTest, TheScrollRangeIsTwiceTheWidthAndTheHeightWithMargins) {
  TDocumentWin& window = Open();
  AddText("far down", 6000);
  TDocCollection& doc = window.Document();
  int32_t x = 0, y = 0;
  window.Surface().LogicalToPixels(2 * doc.DocWidth() + 320, doc.DocHeight() + 320, x, y);
  EXPECT_EQ(window.Scroller().XRange, x);
  EXPECT_EQ(window.Scroller().YRange, y);
  // A bar's value is the top of the visible page, so its maximum stops one page short of the
  // range: with a range of 1000 and a page of 200 the last position is 800.
  EXPECT_EQ(window.VertBar().maximum(), y - window.VertBar().pageStep());
}

TEST_F(DocumentWinTest, TheScrollBarsAndTheWheelMoveTheView) {
  TDocumentWin& window = Open();
  AddText("far down", 6000);
  TScroller& scroller = window.Scroller();
  // The steps go through the bar's own actions, as clicks on it do, so the path from the bar to
  // the scroller is tested and not the scroller alone.
  window.VertBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(scroller.YPos, scroller.YPage);
  EXPECT_EQ(window.VertBar().value(), scroller.YPos);
  window.VertBar().triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(scroller.YPos, scroller.YPage - scroller.YLine);
  // An angle delta of -120 is one wheel notch towards the user. It moves the view three lines
  // down, so with the line taken back before it the position ends two lines beyond one page.
  QWheelEvent wheel(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&window, &wheel);
  EXPECT_EQ(scroller.YPos, scroller.YPage - scroller.YLine + 3 * scroller.YLine);
  // The surface follows the view: the top of the window is the scrolled-to
  // document point.
  int32_t x = 0, y = 0;
  // The same point is computed in two ways: window pixel 0 through the surface's current origin,
  // and the scroll position through the plain unit conversion. They agree only if the surface's
  // origin was moved along with the scroller.
  window.Surface().DeviceToDoc(0, 0, x, y);
  int32_t lx = 0, ly = 0;
  window.Surface().PixelsToLogical(0, scroller.YPos, lx, ly);
  EXPECT_EQ(y, ly);
}

TEST_F(DocumentWinTest, TheBarsDoNotMoveTheViewWhileEnginesRun) {
  TDocumentWin& window = Open();
  AddText("far down", 6000);
  // A depth above zero stands for an engine at work, so no real engine has to run during the test.
  window.FileUse().Engines->RunDepth = 1;
  window.VertBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(window.Scroller().YPos, 0);
  // The bar must be put back as well; if only the view refused, the bar would show a position the
  // view does not have.
  EXPECT_EQ(window.VertBar().value(), 0);
  window.FileUse().Engines->RunDepth = 0;
}

// The page loses height pixel for pixel with the window. A drop of 180 at the new height of 300
// corresponds to a window opened 480 high, so the number depends on the size the fixture gives it.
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
  // The window is built directly instead of through Open so that the handler can be attached
  // before events are processed. The load reports itself only then; a handler set after that would
  // miss the message.
  Window = std::make_unique<TDocumentWin>(*Files, std::make_unique<TFileNameObj>("", PathOf("paper.equ")));
  TDocumentWin& window = *Window;
  std::vector<std::pair<TWinMessage, int16_t>> told;
  window.OnFrameMessage = [&](TWinMessage message, int16_t first, const TFileNameObj*) {
    told.emplace_back(message, first);
  };
  QCoreApplication::processEvents();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, TWinMessage::Loaded);
  // The message carries the file's path number, by which the receiver can tell which file was
  // loaded.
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
  // The window still writes to the status bar while it is being destroyed. It is destroyed here,
  // while bar and status exist; left to the fixture, it would go after these locals and write
  // through a dangling pointer.
  Window.reset();
  EXPECT_EQ(status.PageLabel->text(), "0 of 0");
  EXPECT_EQ(status.ModifiedLabel->text(), " ");
}

TEST_F(DocumentWinTest, FocusMakesTheBlinkingCaretAndTheFileCurrentAndLosingItDestroysTheCaret) {
  TDocumentWin& window = Open();
  // Opening a window already makes its file current, so this is cleared first; otherwise the check
  // after the focus event would pass without the event doing anything.
  Files->Current = nullptr;
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(&window, &in);
  EXPECT_TRUE(window.Caret().Created);
  EXPECT_TRUE(window.Caret().Shown);
  EXPECT_EQ(Files->Current, &window.FileUse());
  // The window's own timer blinks it.
  EXPECT_TRUE(window.Caret().IsVisible());
  // Shown says that the caret is switched on, IsVisible whether the blink has it drawn at the
  // moment. The wait ends at the first dark phase, with 3000 ms only as the limit, and Shown must
  // remain true through it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Caret().IsVisible(); }, 3000));
  EXPECT_TRUE(window.Caret().Shown);
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(&window, &out);
  EXPECT_FALSE(window.Caret().Created);
}

TEST_F(DocumentWinTest, PagePreviewSwitchesUndoOffAndAnyKeyLeavesIt) {
  TDocumentWin& window = Open();
  TParagraphObj& text = AddText("Hello");
  // A highlight record gives the stack something to undo without changing the text, so the
  // paragraph can be compared with "Hello" at the end.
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
  // The preview only suspends undo: the refused command beeps and leaves the record on the stack,
  // which is why undo is available again after the preview.
  EXPECT_TRUE(window.Document().UndoStack->GetCount() > 0);
  ASSERT_GT(DarkPixels(Render(1)), 0) << "the pages are painted";

  // The key is used up by leaving the preview. Had it also reached the editor, an "a" would appear
  // in the text.
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_FALSE(window.IsPreview());
  EXPECT_EQ(window.Document().PreviewMode, pmNormal);
  EXPECT_TRUE(window.CanUndo());
  EXPECT_EQ(window.Document().At<TParagraphObj>(0)->GetText(), "Hello") << "the key only left the preview";
}

TEST_F(DocumentWinTest, UndoIsOffWhileTheWindowIsMinimized) {
  TDocumentWin& window = Open();
  window.Document().UndoStack->Push(std::make_unique<THighlightUndo>(window.Selection(), 3, window.Caret()));
  ASSERT_TRUE(window.CanUndo());
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());
  EXPECT_FALSE(window.CanUndo());
  // The tool bar's information is brought up to date by UpdateMenus, so it is called before the
  // flag is read.
  window.UpdateMenus();
  EXPECT_TRUE(window.ToolBarInfo().Minimized);
  window.showNormal();
  EXPECT_TRUE(window.CanUndo());
}

TEST_F(DocumentWinTest, MinimizingItsChildWindowInTheFrameUpdatesTheMenus) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  // This window is not held by the fixture: the area's sub-window becomes its parent and owns it.
  // Minimizing acts on that sub-window, and the document window has to learn of it from there.
  auto* window = new TDocumentWin(*Files, std::make_unique<TFileNameObj>("", PathOf("paper.equ")));
  QMdiSubWindow* child = area.addSubWindow(window);
  child->show();
  int updates = 0;
  window->OnMenusChanged = [&] { ++updates; };
  child->showMinimized();
  EXPECT_GT(updates, 0);
  EXPECT_TRUE(window->ToolBarInfo().Minimized);
  EXPECT_TRUE(window->IsMinimized());
  child->showNormal();
  EXPECT_FALSE(window->ToolBarInfo().Minimized);
  // Deletes the document window along with its sub-window while the counter its handler writes to
  // is still in scope.
  delete child;
}

TEST_F(DocumentWinTest, MarkersFlipTheirDisplayFlag) {
  TDocumentWin& window = Open();
  ASSERT_FALSE(window.MarkersOn());
  window.ViewMarkersClick();
  // The whole flag word is compared, so a flip that disturbed another display flag would fail too.
  EXPECT_EQ(window.DisplayFlags(), dfStart | dfMarkers);
  EXPECT_TRUE(window.MarkersOn());
  window.ViewMarkersClick();
  EXPECT_EQ(window.DisplayFlags(), dfStart);
}

// An equation of the text notation labelled as a member of set, as the set
// membership dialog leaves it, placed in the window's document at y.
TMathObj& AddRule(TDocumentWin& window, std::string_view text, std::string_view set, int32_t y) {
  TDocCollection& doc = window.Document();
  std::unique_ptr<TMathObj> equation = ParseExpr(text)->ToMathObj(false);
  // The parsed equation is tied to the document's own styles before it is labelled and inserted.
  equation->RebindStyle(doc.GetStyles());
  std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(*equation, &doc.GetStyles().ParamStyle());
  // AttachRule takes the label over and leaves the pointer empty, so a reference is kept for
  // naming the set afterwards. Label, set and position are all in place before the insertion, and
  // the document receives a finished rule.
  TRuleDispObj& made = *label;
  equation->AttachRule(std::move(label), true);
  made.SetSet(NameList->GetID(set));
  equation->SetPos(doc.LeftMarginAt(0, y), y, TAnchor::TopLeft);
  auto& placed = *static_cast<TMathObj*>(doc.InsertNew(std::move(equation), 0, uaNone, TInsertMode::New));
  window.Update();
  return placed;
}

TEST_F(DocumentWinTest, ARuleInsertedTwiceIsKeptOnceAndTheUserToldAtTheUpdate) {
  TDocumentWin& window = Open();
  TFileRules& rules = *window.FileUse().Rules;
  // The frame passes the file's rule messages on to the windows that use
  // the file, this one among them.
  struct TForward {
    TRuleNotifier Previous;
    ~TForward() { SetRuleNotifier(std::move(Previous)); }
  } forward{SetRuleNotifier([&window](TRuleMessage message, TFileRules& file, TRuleDispObj& label) {
    // Every message other than Added is passed on as a removal. The lambda holds the window by
    // reference; forward puts the previous notifier back at the end of the test body, before the
    // fixture destroys the window.
    window.RuleChanged(message == TRuleMessage::Added ? TWinMessage::RuleAdded : TWinMessage::RuleRemoved, file,
                       label);
  })};
  TMathObj& first = AddRule(window, "Mult(2, z)", "Geometry", 100);
  EXPECT_EQ(rules.RuleCount(), 1);
  EXPECT_TRUE(Boxes.Messages().empty());
  // Same text and same set, only placed lower at 400, so position does not make a rule different.
  // The equation itself stays in the document and loses just its label.
  TMathObj& second = AddRule(window, "Mult(2, z)", "Geometry", 400);
  EXPECT_EQ(rules.RuleCount(), 1);
  EXPECT_EQ(second.FindRuleMarker(), nullptr) << "the copy lost its label";
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, DuplicateRuleText);
  EXPECT_EQ(Boxes.Messages()[0].HelpContext, hcDuplicateRule);
  // Told once: the next update says nothing.
  window.Update();
  EXPECT_EQ(Boxes.Messages().size(), 1u);
  // The rule leaves the file with its equation.
  std::unique_ptr<TDisplayObj> gone = window.Document().DeleteObject(&first, 0, uaNone, TInsertMode::Plain);
  // The removed equation is still alive in gone, so the count falls because the equation left the
  // document, not because it was destroyed.
  EXPECT_EQ(rules.RuleCount(), 0);
}

TEST_F(DocumentWinTest, TheCloseMessageAsksAboutAModifiedDocument) {
  TDocumentWin& window = Open();
  AddText("unsaved");
  // The answer is laid ready before the message is sent, since the question is asked and answered
  // inside HandleMessage. Cancel must leave the window open.
  Boxes.Answer(TMsgButton::Cancel);
  window.HandleMessage(TWinMessage::Close, 0);
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, PathOf("paper.equ") + " has changed, save file?");
  EXPECT_TRUE(window.isVisible());
}

TEST_F(DocumentWinTest, CommandsWithNothingToWorkOnAreRefusedWithABeep) {
  TDocumentWin& window = Open();
  // Held as member pointers so that one loop can run each command on the same new, empty document,
  // where there is neither a selection nor an undo record.
  const std::pair<const char*, void (TDocumentWin::*)()> commands[] = {
      {"Cut", &TDocumentWin::EditCutClick},
      {"Copy", &TDocumentWin::EditCopyClick},
      {"Undo", &TDocumentWin::EditUndoClick},
      {"Redo", &TDocumentWin::EditRedoClick},
  };
  for (const auto& [name, command] : commands) {
    const int beeps = Beeps.Count();
    (window.*command)();
    // Exactly one beep is expected per refusal; none would mean silence, two that the refusal was
    // handled twice.
    EXPECT_EQ(Beeps.Count(), beeps + 1) << name;
  }
  const int beeps = Beeps.Count();
  window.PopupMenuClick(4);
  EXPECT_EQ(Beeps.Count(), beeps + 1) << "a popup item without an engine";
  EXPECT_FALSE(window.Modified());
  EXPECT_EQ(window.Document().GetCount(), 0);
}

TEST_F(DocumentWinTest, TheRightMouseMenuHasItsTwentyOneHiddenEngineItems) {
  TDocumentWin& window = Open();
  QMenu& menu = window.RightMouseMenu();
  EXPECT_EQ(menu.objectName(), "RightMouseMenu");
  // Stops the test on a wrong count, because the loop below indexes the actions up to
  // RightMouseItems.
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
  // The index counts from zero and picks the menu item directly: 2 fills items[2], and its
  // neighbours stay hidden.
  engine->MenuIndex = 2;
  engines.Add(std::move(engine));
  engines.RefreshMenu();
  const QList<QAction*> items = window.RightMouseMenu().actions();
  EXPECT_TRUE(items[2]->isVisible());
  EXPECT_EQ(items[2]->text(), "Simplify");
  EXPECT_FALSE(items[0]->isVisible());
  EXPECT_FALSE(items[3]->isVisible());
}

TEST_F(DocumentWinTest, TheEnginesOfAUsedFileComeAndGoWithIt) {
  // The used file is saved first so that it exists on disk when the second document names it.
  Open("used.equ");
  AddText("a used file");
  ASSERT_TRUE(Window->Save());
  Window.reset();
  TDocumentWin& window = Open();
  TFileUseObj& file = window.FileUse();
  file.AppendUse(std::make_unique<TFileNameObj>("", PathOf("used.equ")));
  // Appending a name only records the use; the closure is collected again before the file is
  // looked up in the list of files.
  file.RecollectClosure();
  TFileUseObj* used = Files->Find(TFileNameObj("", PathOf("used.equ")));
  ASSERT_NE(used, nullptr);
  ASSERT_NE(used->Engines, nullptr);
  const int16_t expand = NameList->GetID("Expand");
  used->Engines->Add(std::make_unique<TMathEngDef>(expand, used->Engines.get()));

  // The engine was put straight into the used file's list, so this call stands for the news of it.
  // The window's own file then gets an entry marked as inherited, which RemoveEngine takes away
  // again.
  window.AddEngine(expand, *used);
  const TMathEngDef* inherited = file.Engines->FindEngine(expand);
  ASSERT_NE(inherited, nullptr);
  EXPECT_EQ(inherited->Origin, TMathEngDef::oInherited);
  window.RemoveEngine(expand, *used);
  EXPECT_EQ(file.Engines->FindEngine(expand), nullptr);

  // The file itself, and an engine the used file lacks.
  window.AddEngine(expand, file);
  EXPECT_EQ(file.Engines->FindEngine(expand), nullptr);
  EXPECT_TRUE(Boxes.Messages().empty());
  // GetID supplies a number for the name, but the used file has no engine under it; the window
  // reports that in a message box and the test goes on.
  window.AddEngine(NameList->GetID("Nowhere"), *used);
  ASSERT_EQ(Boxes.Messages().size(), 1u);
  EXPECT_EQ(Boxes.Messages()[0].Text, "TDocumentWin.AddEngine - missing math engine");
}

}  // namespace
}  // namespace tavlin::test
