#include "document/doc_collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/paint_info.h"
#include "document/caret_info.h"
#include "document/document_fixtures.h"
#include "document/highlight_undo.h"
#include "document/page_collection.h"
#include "document/page_preview.h"
#include "persist/stream_ids.h"
#include "support/scroller.h"
#include "text/caret.h"
#include "text/old_controls.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

// Default margins: pages of 2794 with 2540 to print on.
constexpr int32_t Printable = 2540;
constexpr int32_t PaperStep = 2794 + PageGap;
// The action code the editing code gives a paste.
constexpr uint8_t uaPaste = 18;

// The document-layer fixture with a whole document in the place of the
// display collection, attached to the fixed-metrics surface.
class DocCollectionTest : public TDocumentTest {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    Document = WholeDocument();
  }

  // Attached once the content is in: Attach lays the document out.
  void AttachDocument() { Document->Attach(Surface); }

  std::unique_ptr<TParagraphObj> Paragraph(int32_t y, std::string text) const {
    return std::make_unique<TParagraphObj>(Left, Text(), std::move(text), y);
  }
  // What the editing code pushes first for a user action.
  void BeginAction(TParagraphObj* p, uint8_t code) {
    Document->UndoStack->Push(std::make_unique<TTextHighlightUndo>(p, code));
  }
  std::vector<std::string> SoftBreaks() const {
    std::vector<std::string> found;
    for (TObject* item : *Doc)
      if (auto* soft = dynamic_cast<TSoftPageBrkObj*>(item))
        found.push_back(std::to_string(soft->GetY(TAnchor::MiddleLeft)) + " carry " + std::to_string(soft->Carry));
    return found;
  }
  // The x of the caret before character n of p.
  int32_t XOf(TParagraphObj& p, int32_t n) {
    int32_t x = 0, y = 0;
    p.LocationOf(Surface, n, x, y);
    return x;
  }

  TDocCollection* Document = nullptr;
  TCaretObj Caret{&Surface};
};

// ---------------------------------------------------------------------------
// The class and attaching

TEST_F(DocCollectionTest, TheDocumentIsStreamedAsADisplayCollection) {
  AddText(0, "ab");
  AddText(51, "cd");
  EXPECT_EQ(StreamList().IDOf(typeid(TDocCollection)), StreamID::DocCollection);
  const TBytes bytes = Written([&](TObjectStream& out) { out.Put(Document); });
  // The display collection's record under the document's own stream ID.
  const TBytes plain = Written([&](TObjectStream& out) { Document->TSortedCollection::Store(out); });
  EXPECT_EQ(TBytes(bytes.begin() + 2, bytes.end()), plain);
  std::unique_ptr<TDocCollection> back = Reader(bytes)->Get<TDocCollection>();
  ASSERT_NE(back, nullptr);
  back->Defaults = Defaults.get();
  ASSERT_EQ(back->GetCount(), 2);
  EXPECT_EQ(static_cast<TParagraphObj*>(back->Object(1))->GetText(), "cd");
  EXPECT_EQ(back->PreviewMode, pmNormal);
}

// A file of an older program: an old page break, a format control that
// starts a section with a wider left margin, objects off the grid. The
// paragraphs come laid out, as stored.
TEST_F(DocCollectionTest, AttachTurnsOldFormsIntoPageSetupsAndSnapsEverythingToTheGrid) {
  for (auto [y, text] : {std::pair{0, "a"}, std::pair{70, "b"}}) {
    std::unique_ptr<TParagraphObj> p = Paragraph(y, text);
    p->Layout(Surface);
    Doc->InsertNew(std::move(p), 0, uaNone, TInsertMode::Plain);
  }
  auto old = std::make_unique<TOldPageBrkObj>();
  old->Y = 150;
  Doc->InsertNew(std::move(old), 0, uaNone, TInsertMode::Plain);
  auto format = std::make_unique<TFormatCtrlObj>();
  format->Y = 180;
  format->Controls->Add(std::make_unique<TMarginCtrlObj>(300, 127, 127, 127, false));
  Doc->InsertNew(std::move(format), 0, uaNone, TInsertMode::Plain);
  Doc->InsertNew(Paragraph(250, "c"), 0, uaNone, TInsertMode::Plain);

  AttachDocument();
  // What moved down snaps down to the next grid line: "b" to 102 (32),
  // the section from 212 to 255 (43 more, and 51 as it is a line high
  // now), "c" from 376 to 408, at the section's margin.
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "P:b@127,102", "S@0,255", "P:c@300,408"));
  auto* setup = static_cast<TPageSetupObj*>(Doc->Object(2));
  EXPECT_EQ(setup->Parent, Defaults->PageSetup.get());
  EXPECT_EQ(setup->BreakKind, TBreakKind::ContinuousSection);
  EXPECT_EQ(Doc->Bottom, 459);
  EXPECT_EQ(Defaults->PageSetup->FindControl<TMarginCtrlObj>()->LeftMargin, Left);

  // New stacks: a new action clears the redo stack, a further record not.
  ASSERT_NE(Doc->UndoStack, nullptr);
  ASSERT_NE(Doc->RedoStack, nullptr);
  Doc->RedoStack->Push(std::make_unique<TTextUndo>(*static_cast<TParagraphObj*>(Doc->Object(0)), 7));
  Doc->UndoStack->Push(std::make_unique<TTextUndo>(*static_cast<TParagraphObj*>(Doc->Object(0)), uaFurther));
  EXPECT_EQ(Doc->RedoStack->GetCount(), 1);
  Doc->UndoStack->Push(std::make_unique<TTextUndo>(*static_cast<TParagraphObj*>(Doc->Object(0)), 7));
  EXPECT_TRUE(Doc->RedoStack->IsEmpty());
}

TEST_F(DocCollectionTest, AttachDropsSoftBreaksAndLaysOutWhatGrew) {
  AddText(0, "a");
  AddText(3000, "b");
  Doc->Paginate(4000);
  ASSERT_EQ(SoftBreaks().size(), 1u);
  SetGrid(400);  // lines of 71
  AttachDocument();
  EXPECT_TRUE(SoftBreaks().empty());
  // "a" grew by 20, which moves "b" to 3020; the grid below "a" has a
  // line at 2982, and what moved down snaps down: 3053.
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "P:b@127,3053"));
}

// ---------------------------------------------------------------------------
// Pagination

// Lines of 51 from the top: line 49 (2499..2550) crosses the first page's
// end and begins the second page.
class DocPaginationTest : public DocCollectionTest {
protected:
  void SetUp() override {
    DocCollectionTest::SetUp();
    for (int i = 0; i < 120; ++i) AddText(i * TextLine, "line " + std::to_string(i));
    AttachDocument();
  }
  // Paints the window's view of 400 by 300 pixels (1058 by 794 units)
  // scrolled down to y units.
  void PaintAt(int32_t y) {
    TScroller scroller(Surface, nullptr, nullptr);
    int32_t px = 0, py = 0;
    Surface.LogicalToPixels(0, y, px, py);
    scroller.YPos = py;
    Document->Paint(Surface, QRect(0, 0, 400, 300), scroller, poDocumentWindow);
  }
};

TEST_F(DocPaginationTest, PaintingMakesSoftBreaksOnlyDownToWhatItShows) {
  PaintAt(0);
  EXPECT_TRUE(SoftBreaks().empty());
  PaintAt(2000);
  EXPECT_THAT(SoftBreaks(), ElementsAre("2540 carry 41"));
  // The next page is measured from the carried line, 2499.
  PaintAt(4500);
  EXPECT_THAT(SoftBreaks(), ElementsAre("2540 carry 41", "5039 carry 41"));
}

TEST_F(DocPaginationTest, AHardBreakEndsItsPage) {
  // The hard break is one line high, its middle at 1045; the lines from
  // 1020 on move down by a line, so the line at 3570 crosses 3585.
  Doc->InsertNew(std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 1020), TextLine, uaNone,
                 TInsertMode::New);
  Document->Paginate(5000);
  const auto* hard = static_cast<TBreakObj*>(Document->NextForcedBreak(0));
  ASSERT_NE(hard, nullptr);
  EXPECT_EQ(hard->GetY(TAnchor::TopLeft), 1020);
  EXPECT_EQ(Document->PageNumberAt(1100), 2);
  const int32_t from = hard->GetY(TAnchor::MiddleLeft);
  EXPECT_EQ(from, 1045);
  EXPECT_THAT(SoftBreaks(), ElementsAre("3585 carry 15"));
}

TEST_F(DocPaginationTest, AnEditDropsTheSoftBreaksBelowItOnly) {
  Document->Paginate(6000);
  ASSERT_EQ(SoftBreaks().size(), 2u);
  int removed = 0;
  Doc->OnRemove = [&](TDisplayObj& obj) { removed += dynamic_cast<TSoftPageBrkObj*>(&obj) != nullptr; };
  Document->ShiftBelow(0, 4000, uaNone, false, TextLine);
  EXPECT_EQ(removed, 1);
  EXPECT_THAT(SoftBreaks(), ElementsAre("2540 carry 41"));

  auto* near = static_cast<TParagraphObj*>(Doc->Object(2));
  std::unique_ptr<TDisplayObj> out = Document->DeleteObject(near, 0, uaNone, TInsertMode::New);
  EXPECT_TRUE(SoftBreaks().empty());
  Document->InsertNew(std::move(out), 0, uaNone, TInsertMode::Plain);

  Document->Paginate(3000);
  ASSERT_EQ(SoftBreaks().size(), 1u);
  Document->ReplaceStyle(Text(), Text());
  EXPECT_TRUE(SoftBreaks().empty());

  // A soft break asked to leave goes by itself.
  Document->Paginate(6000);
  auto* soft = static_cast<TSoftPageBrkObj*>(Doc->Object(Document->IndexOf(Document->LastSoftBreak())));
  EXPECT_EQ(Document->DeleteObject(soft, 0, uaNone, TInsertMode::New).get(), soft);
  EXPECT_EQ(SoftBreaks().size(), 1u);
}

// A shift would record the soft breaks it moves, which pagination frees:
// an insertion that shifts drops them whatever its mode, and undoes.
TEST_F(DocPaginationTest, AnInsertionThatShiftsLeavesNoSoftBreakInItsRecords) {
  Document->Paginate(3000);
  ASSERT_EQ(SoftBreaks().size(), 1u);
  const std::vector<std::string> before = Layout();
  BeginAction(nullptr, 13);
  Document->InsertNew(Paragraph(510, "new"), TextLine, uaFurther, TInsertMode::Restored);
  EXPECT_TRUE(SoftBreaks().empty());
  Document->Paginate(3000);
  Document->Undo();
  EXPECT_EQ(Layout().size(), before.size() - 1);
  Document->Paginate(3000);
  EXPECT_EQ(Layout(), before);
}

// ---------------------------------------------------------------------------
// The page preview

TEST_F(DocPaginationTest, ThePreviewShowsAStraddlingParagraphOnBothPagesOnceEach) {
  // Replace the lines around the page's end by one paragraph of four lines
  // from 2448 on: its last two lines lie on the second page.
  while (Doc->GetCount() > 48) Doc->FreeItem(Doc->Object(48));
  std::string words;
  for (int i = 0; i < 4; ++i) words += std::string(i == 0 ? "" : " ") + std::string(85, char('k' + i));
  TParagraphObj* straddling = AddText(48 * TextLine, words);
  ASSERT_EQ(straddling->Lines().size(), 4u);
  AddText(3000, "after");
  Document->SetPreviewMode(1);

  TPgPreviewCollection& preview = Document->GetPreviewDoc();
  ASSERT_EQ(preview.GetCount(), 2);
  EXPECT_EQ(Document->PageAt(0), nullptr);
  EXPECT_EQ(Document->PageAt(3), nullptr);
  TPageCollection* first = Document->PageAt(1);
  TPageCollection* second = Document->PageAt(2);
  EXPECT_EQ(first->GetCount(), 49);
  EXPECT_EQ(second->GetCount(), 2);
  EXPECT_EQ(first->Object(48), straddling);
  EXPECT_EQ(second->Object(0), straddling);
  EXPECT_EQ(second->PaperY, PaperStep);
  EXPECT_EQ(Document->DocHeight(), PaperStep + 2794);
  EXPECT_EQ(Document->DocWidth(), 2159);

  Metrics.Log.clear();
  TScroller scroller(Surface, nullptr, nullptr);
  Document->Paint(Surface, QRect(0, 0, 1000, 2500), scroller, poDocumentWindow | poPagePreview);
  std::vector<int> painted(4, 0);
  for (const std::string& line : Metrics.Log)
    for (int i = 0; i < 4; ++i) painted[i] += line.find(std::string(85, char('k' + i))) != std::string::npos;
  EXPECT_THAT(painted, ElementsAre(1, 1, 1, 1));

  Document->SetPreviewMode(pmNormal);
  EXPECT_EQ(Document->Preview, nullptr);
  EXPECT_EQ(Document->DocHeight(), Doc->Bottom);
  try {
    Document->GetPreviewDoc();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Nil PreviewDoc in TDocCollection.GetPreviewDoc");
  }
}

TEST_F(DocCollectionTest, AnEmptyDocumentPreviewsAsOnePage) {
  AttachDocument();
  Document->SetPreviewMode(2);
  EXPECT_EQ(Document->GetPreviewDoc().GetCount(), 1);
  EXPECT_EQ(Document->DocHeight(), 2794);
}

// Pages exist only in preview mode: asking for one, or painting with the
// preview option, in the normal view makes no preview.
TEST_F(DocCollectionTest, OutsidePreviewModeThereAreNoPagesAndNoPreview) {
  AttachDocument();
  AddText(0, "ab");
  EXPECT_EQ(Document->PageAt(1), nullptr);
  EXPECT_EQ(Document->Preview, nullptr);
  TScroller scroller(Surface, nullptr, nullptr);
  Document->Paint(Surface, QRect(0, 0, 1000, 2500), scroller, poDocumentWindow | poPagePreview);
  EXPECT_EQ(Document->Preview, nullptr);
  EXPECT_NE(Doc->LastSoftBreak(), nullptr) << "painted as the normal view, which paginates";
}

// ---------------------------------------------------------------------------
// Placing the caret

// "abc" on the first line, an empty line, "def" on the third.
class CaretToTest : public DocCollectionTest {
protected:
  void SetUp() override {
    DocCollectionTest::SetUp();
    Abc = AddText(0, "abc");
    Def = AddText(102, "def");
    AttachDocument();
  }
  TParagraphObj* Abc = nullptr;
  TParagraphObj* Def = nullptr;
};

TEST_F(CaretToTest, AClickGoesToTheNearestCharacter) {
  const int32_t x = (XOf(*Abc, 1) + XOf(*Abc, 2)) / 2 + 1;
  EXPECT_EQ(Document->CaretTo(x, 10, TCaretTarget::Click, Caret), Abc);
  EXPECT_EQ(Abc->GetCaret(), 2);
  EXPECT_EQ(Caret.X, XOf(*Abc, 2));
  EXPECT_EQ(Caret.Y, 0);
  // Right of the text: the paragraph at the left margin, at its end.
  EXPECT_EQ(Document->CaretTo(1500, 10, TCaretTarget::Click, Caret), Abc);
  EXPECT_EQ(Abc->GetCaret(), 3);
}

TEST_F(CaretToTest, WithoutAParagraphTheCaretStandsAtTheTextStartOfTheLine) {
  EXPECT_EQ(Document->CaretTo(600, 70, TCaretTarget::Click, Caret), nullptr);
  EXPECT_EQ(Caret.X, Left);
  EXPECT_EQ(Caret.Y, TextLine);
  EXPECT_EQ(Caret.CaretHeight, TextLine);
  // Far below and left of everything: clamped into the document.
  EXPECT_EQ(Document->CaretTo(-40, 99999, TCaretTarget::Click, Caret), nullptr);
  EXPECT_EQ(Caret.Y, Doc->Bottom + 320 - (Doc->Bottom + 320 - 153) % TextLine);
}

TEST_F(CaretToTest, AKeyboardMoveGoesToTheStartOfTheLine) {
  Def->SetCaret(3);
  EXPECT_EQ(Document->CaretTo(1500, 110, TCaretTarget::LineStart, Caret), Def);
  EXPECT_EQ(Def->GetCaret(), 0);
  EXPECT_EQ(Caret.X, Left);
  EXPECT_EQ(Caret.Y, 102);
}

TEST_F(CaretToTest, ModeTwoGoesToTheEndOfTheLineAbove) {
  EXPECT_EQ(Document->CaretTo(Left, 60, TCaretTarget::LineAbove, Caret), Abc);
  EXPECT_EQ(Abc->GetCaret(), 3);
  EXPECT_EQ(Caret.X, XOf(*Abc, 3));
  EXPECT_EQ(Caret.Y, 0);
  // Above "def" lies the empty line.
  EXPECT_EQ(Document->CaretTo(Left, 110, TCaretTarget::LineAbove, Caret), nullptr);
  EXPECT_EQ(Caret.Y, TextLine);
}

TEST_F(CaretToTest, CaretInfoDescribesTheLinesAroundTheCaret) {
  Doc->InsertNew(std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 153), 0, uaNone, TInsertMode::New);
  Document->CaretTo(Left, 110, TCaretTarget::LineStart, Caret);
  std::unique_ptr<TCaretInfo> info = Document->CaretInfo(Caret, Def);
  EXPECT_EQ(info->Kind, TCaretKind::Start);
  EXPECT_EQ(info->LineRect, (TLRect{Left, 102, ColumnRight, 153}));
  EXPECT_EQ(info->AboveRect, (TLRect{Left, 51, ColumnRight, 102}));
  EXPECT_EQ(info->BelowRect.Top, 153);
  EXPECT_EQ(info->BreakAbove, nullptr);
  EXPECT_EQ(info->BreakBelow, Doc->Object(2));
  Def->SetCaret(1);
  EXPECT_EQ(Document->CaretInfo(Caret, Def)->Kind, TCaretKind::Inside);
  Def->SetCaret(3);
  EXPECT_EQ(Document->CaretInfo(Caret, Def)->Kind, TCaretKind::End);
  EXPECT_EQ(Document->CaretInfo(Caret, nullptr)->Kind, TCaretKind::NoParagraph);
}

// ---------------------------------------------------------------------------
// Enter

// "abcd" on the first line, "next" on the third.
class NewLineTest : public DocCollectionTest {
protected:
  void SetUp() override {
    DocCollectionTest::SetUp();
    P = AddText(0, "abcd");
    AddText(102, "next");
    AttachDocument();
    Before = Layout();
  }
  // Enter with the caret at offset n of P (none: on the empty line).
  TParagraphObj* EnterAt(int n) {
    if (n < 0) {
      Document->CaretTo(Left, 60, TCaretTarget::Click, Caret);
    } else {
      P->SetCaret(n);
      Caret.PlaceIn(P);
    }
    BeginAction(n < 0 ? nullptr : P, 13);
    return Document->NewLine(n < 0 ? nullptr : P, Caret);
  }
  TParagraphObj* P = nullptr;
  std::vector<std::string> Before;
};

TEST_F(NewLineTest, OnAnEmptyLineWhatFollowsMovesDown) {
  EXPECT_EQ(EnterAt(-1), nullptr);
  EXPECT_THAT(Layout(), ElementsAre("P:abcd@127,0", "P:next@127,153"));
  EXPECT_EQ(Caret.Y, 102);
}

TEST_F(NewLineTest, AtTheStartTheParagraphMovesDownWithTheCaret) {
  EXPECT_EQ(EnterAt(0), nullptr);
  EXPECT_THAT(Layout(), ElementsAre("P:abcd@127,51", "P:next@127,153"));
  EXPECT_EQ(Caret.Y, 51);
}

TEST_F(NewLineTest, AtTheEndWhatFollowsMovesDownAndTheParagraphStays) {
  EXPECT_EQ(EnterAt(4), nullptr);
  EXPECT_THAT(Layout(), ElementsAre("P:abcd@127,0", "P:next@127,153"));
  EXPECT_EQ(P->GetText(), "abcd");
  EXPECT_EQ(Caret.Y, TextLine);
  EXPECT_EQ(Caret.X, Left);
}

TEST_F(NewLineTest, InsideTheParagraphItSplitsAndUndoesAsOneStep) {
  TParagraphObj* second = EnterAt(2);
  ASSERT_NE(second, nullptr);
  const std::vector<std::string> after = Layout();
  EXPECT_THAT(after, ElementsAre("P:ab@127,0", "P:cd@127,51", "P:next@127,153"));
  EXPECT_EQ(Caret.Y, TextLine);
  EXPECT_EQ(Caret.X, Left);
  EXPECT_EQ(second->GetCaret(), 0);

  Document->Undo();
  EXPECT_EQ(Layout(), Before);
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  Document->Redo();
  EXPECT_EQ(Layout(), after);
  Document->Undo();
  EXPECT_EQ(Layout(), Before);
}

// ---------------------------------------------------------------------------
// Joining

TEST_F(DocCollectionTest, MergeJoinsTouchingParagraphsAndUndoesAsOneStep) {
  AddText(0, "ab");
  TParagraphObj* p = AddText(TextLine, "cd");
  TParagraphObj* far = AddText(4 * TextLine, "far");
  AddText(6 * TextLine, "z");
  AttachDocument();
  const std::vector<std::string> before = Layout();

  BeginAction(p, 5);
  TParagraphObj* merged = p;
  Document->MergeWithPrevious(merged);
  EXPECT_EQ(merged, Doc->Object(0));
  const std::vector<std::string> after = Layout();
  EXPECT_THAT(after, ElementsAre("P:abcd@127,0", "P:far@127,153", "P:z@127,255"));

  // A line or more apart: nothing happens.
  TParagraphObj* stays = far;
  Document->MergeWithPrevious(stays);
  EXPECT_EQ(stays, far);
  EXPECT_EQ(Layout(), after);

  Document->Undo();
  EXPECT_EQ(Layout(), before);
  Document->Redo();
  EXPECT_EQ(Layout(), after);
}

// ---------------------------------------------------------------------------
// Pasting

class PasteTest : public DocCollectionTest {
protected:
  void SetUp() override {
    DocCollectionTest::SetUp();
    Source = std::make_unique<TDisplayCollection>(Defaults.get());
  }
  void AddSource(int32_t y, std::string text) {
    std::unique_ptr<TParagraphObj> p = Paragraph(y, std::move(text));
    p->Layout(Surface);
    Source->InsertNew(std::move(p), 0, uaNone, TInsertMode::Plain);
  }
  TDisplayObj* Paste(int32_t x, int32_t y) {
    BeginAction(nullptr, uaPaste);
    return Document->PasteAt(*Source, x, y);
  }
  // The text of a paragraph standing in the document, by its index.
  std::string TextAt(int index) const { return static_cast<TParagraphObj*>(Doc->Object(index))->GetText(); }

  std::unique_ptr<TDisplayCollection> Source;
};

// The text before the caret takes the first pasted paragraph, the text
// after it follows the last one.
TEST_F(PasteTest, TheHeadStaysAboveAndTheTailFollowsTheLastPastedParagraph) {
  TParagraphObj* p = AddText(0, "abgh");
  AddText(102, "z");
  AttachDocument();
  const std::vector<std::string> before = Layout();
  AddSource(500, "cd");
  AddSource(551, "ef");

  TDisplayObj* last = Paste(XOf(*p, 2), 0);
  const std::vector<std::string> after = Layout();
  EXPECT_THAT(after, ElementsAre("P:abcd@127,0", "P:efgh@127,51", "P:z@127,153"));
  EXPECT_EQ(last, Doc->Object(1));
  EXPECT_EQ(static_cast<TParagraphObj*>(last)->GetCaret(), 2);

  Document->Undo();
  EXPECT_EQ(Layout(), before);
  EXPECT_EQ(TextAt(0), "abgh");
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  Document->Redo();
  EXPECT_EQ(Layout(), after);
  EXPECT_TRUE(Doc->RedoStack->IsEmpty());
}

// One pasted paragraph joins the head, and the tail that head.
TEST_F(PasteTest, AWordPastedIntoAParagraphKeepsItOneParagraph) {
  TParagraphObj* p = AddText(0, "abgh");
  AddText(102, "z");
  AttachDocument();
  const std::vector<std::string> before = Layout();
  AddSource(500, "cd");

  TDisplayObj* last = Paste(XOf(*p, 2), 0);
  const std::vector<std::string> after = Layout();
  EXPECT_THAT(after, ElementsAre("P:abcdgh@127,0", "P:z@127,102"));
  EXPECT_EQ(last, p);
  EXPECT_EQ(p->GetCaret(), 4);
  Document->Undo();
  EXPECT_EQ(Layout(), before);
  Document->Redo();
  EXPECT_EQ(Layout(), after);
}

TEST_F(PasteTest, AtTheStartOfAParagraphTheWholeParagraphIsTheTail) {
  TParagraphObj* p = AddText(102, "gh");
  AttachDocument();
  const std::vector<std::string> before = Layout();
  AddSource(500, "cd");
  AddSource(551, "ef");

  TDisplayObj* last = Paste(XOf(*p, 0), 102);
  const std::vector<std::string> after = Layout();
  EXPECT_THAT(after, ElementsAre("P:cd@127,102", "P:efgh@127,153"));
  EXPECT_EQ(last, Doc->Object(1));
  Document->Undo();
  EXPECT_EQ(Layout(), before);
  Document->Redo();
  EXPECT_EQ(Layout(), after);
}

TEST_F(PasteTest, OnAnEmptyLineTheContentBeginsThereAndPushesTheRestDown) {
  AddText(0, "a");
  AddText(102, "z");
  AttachDocument();
  AddSource(500, "cd");
  AddSource(602, "ef");

  // The content takes the place of the empty line, which follows it.
  TDisplayObj* last = Paste(Left, TextLine);
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "P:cd@127,51", "P:ef@127,153", "P:z@127,255"));
  EXPECT_EQ(last, Doc->Object(2));
  EXPECT_EQ(Document->PasteAt(TDisplayCollection(Defaults.get()), Left, 0), nullptr);
}

// More records than the stack keeps: the paste stays one action.
TEST_F(PasteTest, ALargePasteUndoesAndRedoesAsOneStep) {
  TParagraphObj* p = AddText(0, "abgh");
  AddText(102, "z");
  AttachDocument();
  Doc->UndoStack->Push(std::make_unique<TTextUndo>(*p, 7));  // an earlier action
  const std::vector<std::string> before = Layout();
  for (int i = 0; i < 1100; ++i) AddSource(i * TextLine, "p" + std::to_string(i));

  TDisplayObj* last = Paste(XOf(*p, 2), 0);
  ASSERT_GT(Doc->UndoStack->GetCount(), TUndoStack::DefaultLimit);
  const std::vector<std::string> after = Layout();
  ASSERT_EQ(after.size(), 1101u);
  EXPECT_EQ(after.front(), "P:abp0@127,0");
  EXPECT_EQ(after[1099], "P:p1099gh@127,56049");
  EXPECT_EQ(last, Doc->Object(1099));

  // The stack made room by dropping the earlier action, never the paste.
  Document->Undo();
  EXPECT_EQ(Layout(), before);
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  Document->Redo();
  EXPECT_EQ(Layout(), after);
  Document->Undo();
  EXPECT_EQ(Layout(), before);
}

// ---------------------------------------------------------------------------
// Undo and redo

TEST_F(DocCollectionTest, TypingThatWrapsUndoesAndRedoesAsOneStep) {
  TParagraphObj* p = AddText(0, "start");
  AddText(102, "next");
  AttachDocument();
  const std::vector<std::string> before = Layout();
  p->SetCaret(p->TextLength());
  // Enough to wrap onto a second line, which moves "next" down.
  std::string typed;
  for (int i = 0; i < 30; ++i) typed += " word";
  for (char c : typed) {
    Doc->UndoStack->Push(std::make_unique<TTextHighlightUndo>(p, uaTyping));
    Doc->UndoStack->Push(std::make_unique<TTextUndo>(*p, uaFurther));
    ASSERT_TRUE(p->InsertChar(c));
    Doc->Relayout(*p, TLayoutKind::Layout, uaFurther);
  }
  const std::vector<std::string> after = Layout();
  ASSERT_NE(after, before);
  EXPECT_EQ(after.back(), "P:next@127,153");

  Document->Undo();
  EXPECT_EQ(Layout(), before);
  EXPECT_EQ(p->GetText(), "start");
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  Document->Redo();
  EXPECT_EQ(Layout(), after);
  EXPECT_TRUE(Doc->RedoStack->IsEmpty());
  Document->Undo();
  EXPECT_EQ(Layout(), before);

  std::vector<uint8_t> seen;
  Document->OnUndo = [&](TUndo& record) { seen.push_back(record.Action); };
  Document->Redo();
  EXPECT_EQ(seen.back(), uaTyping);
}

TEST_F(DocCollectionTest, UndoWithNothingToUndoIsRefused) {
  AddText(0, "a");
  AttachDocument();
  try {
    Document->Undo();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDocumentWin.EditUndoClick - Illegal undo");
  }
  EXPECT_THROW(Document->Redo(), Exception);
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0"));
}

}  // namespace
}  // namespace tavlin::test
