#include <gtest/gtest.h>

#include "document/caret_info.h"
#include "editing/block_fixtures.h"
#include "support/units.h"
#include "text/caret.h"

namespace tavlin::test {
namespace {

// Keystroke sequences in text: the document they leave, where the caret
// is, the mode and what is selected.
class BlockKeysTest : public TBlockTest {};

struct TKeyCase {
  const char* Name;
  // Paragraph texts, one a line from the top, "" for an empty line.
  std::vector<std::string> Lines;
  int StartParagraph;
  int32_t StartOffset;
  const char* Keys;
  const char* Texts;
  const char* Caret;  // "paragraph:offset" or "-"
  THighlightMode Mode;
  const char* Selected;
  int Beeps = 0;
};

TEST_F(BlockKeysTest, KeystrokeSequencesLeaveTheDocumentAndCaretExpected) {
  using M = THighlightMode;
  const TKeyCase cases[] = {
      {"typing inserts at the caret", {"hello"}, 0, 2, "'abc'", "heabcllo", "0:5", M::Caret, ""},
      {"typing a tab", {"ab"}, 0, 1, "'\t'", "a\tb", "0:2", M::Caret, ""},
      {"right then backspace", {"hello"}, 0, 0, "R R BS", "hllo", "0:1", M::Caret, ""},
      {"right at the end goes to the next line", {"ab", "cd"}, 0, 2, "R 'x'", "ab|xcd", "1:1", M::Caret, ""},
      {"left at the start goes to the end above", {"ab", "cd"}, 1, 0, "L 'x'", "abx|cd", "0:3", M::Caret, ""},
      {"left at the document's start stays", {"ab"}, 0, 0, "L 'x'", "xab", "0:1", M::Caret, ""},
      {"shift extends by characters", {"hello world"}, 0, 1, "S-R S-R S-R", "hello world", "0:4", M::Block, "ell"},
      {"shift extends backwards", {"hello world"}, 0, 4, "S-L S-L", "hello world", "0:2", M::Block, "ll"},
      {"a plain arrow ends the extension", {"hello world"}, 0, 1, "S-R S-R R", "hello world", "0:4", M::Caret, ""},
      {"shift back to the anchor selects nothing", {"hello"}, 0, 1, "S-R S-L", "hello", "0:1", M::Caret, ""},
      {"ctrl moves by words", {"hello big world"}, 0, 0, "C-R C-R 'X'", "hello big Xworld", "0:11", M::Caret, ""},
      {"ctrl left by words", {"hello big world"}, 0, 15, "C-L 'X'", "hello big Xworld", "0:11", M::Caret, ""},
      {"ctrl shift extends by words", {"hello big world"}, 0, 0, "CS-R", "hello big world", "0:6", M::Block,
       "hello "},
      {"end and home", {"hello"}, 0, 2, "End '!' Home '<'", "<hello!", "0:1", M::Caret, ""},
      {"shift end selects to the line end", {"hello"}, 0, 2, "S-End", "hello", "0:5", M::Block, "llo"},
      {"up and down keep to the lines", {"abc", "def"}, 0, 1, "Down 'x' Up 'y'", "abyc|dxef", "0:3", M::Caret, ""},
      {"shift down selects across paragraphs", {"abc", "def"}, 0, 1, "S-Down", "abc|def", "1:1", M::Block,
       "bcd"},
      {"enter splits the paragraph", {"hello"}, 0, 2, "Enter 'x'", "he|xllo", "1:1", M::Caret, ""},
      {"enter at the end opens a line below", {"ab", "cd"}, 0, 2, "Enter 'x'", "ab|x|cd", "1:1", M::Caret, ""},
      {"backspace at the start joins the paragraph above", {"ab", "cd"}, 1, 0, "BS 'x'", "abxcd", "0:3", M::Caret,
       ""},
      {"delete at the end joins the paragraph below", {"ab", "cd"}, 0, 2, "Del 'x'", "abxcd", "0:3", M::Caret, ""},
      {"delete inside", {"hello"}, 0, 1, "Del Del", "hlo", "0:1", M::Caret, ""},
      {"backspace emptying a paragraph removes it", {"a", "b"}, 0, 1, "BS", "b", "-", M::Caret, ""},
      {"delete of a selection", {"hello world"}, 0, 0, "CS-R Del", "world", "0:0", M::Caret, ""},
      {"typing with a selection types at the caret", {"hello"}, 0, 1, "S-R 'x'", "hexllo", "0:3", M::Caret, ""},
      {"shift alt backspace beeps", {"hello"}, 0, 2, "AS-BS A-BS", "hello", "0:2", M::Caret, "", 2},
      {"ctrl up without an equation beeps", {"hello"}, 0, 2, "C-Up C-Down", "hello", "0:2", M::Caret, "", 2},
      {"ctrl home and end", {"ab", "cd"}, 1, 1, "C-Home 'x' C-End", "xab|cd", "-", M::Caret, ""},
      {"escape outside an equation changes nothing", {"ab"}, 0, 1, "Esc 'x'", "axb", "0:2", M::Caret, ""},
      {"ctrl shift end selects to the bottom", {"ab", "cd"}, 0, 1, "CS-End", "ab|cd", "-", M::Block, "bcd"},
      {"ctrl shift home selects to the top", {"ab", "cd"}, 1, 1, "CS-Home", "ab|cd", "0:0", M::Block, "abc"},
      {"alt arrows are no movement", {"ab"}, 0, 1, "A-R A-L A-Up A-Down A-Home A-End 'x'", "axb", "0:2", M::Caret,
       ""},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    std::vector<TParagraphObj*> made;
    for (std::size_t i = 0; i < c.Lines.size(); ++i)
      if (!c.Lines[i].empty()) made.push_back(AddText(static_cast<int32_t>(i) * TextLine, c.Lines[i]));
    StartBlock();
    CaretIn(*made[static_cast<std::size_t>(c.StartParagraph)], c.StartOffset);
    const int beeps = Beeps.Count();
    Play(c.Keys);
    EXPECT_EQ(Texts(), c.Texts);
    EXPECT_EQ(CaretText(), c.Caret);
    EXPECT_EQ(Block->Mode, c.Mode);
    EXPECT_EQ(Block->GetSelectedText(), c.Selected);
    EXPECT_EQ(Beeps.Count() - beeps, c.Beeps);
  }
}

// Key-downs: the editing keys are handled (so their characters are not
// typed as well); every other key is left to the window.
TEST_F(BlockKeysTest, KeyCommandHandlesTheEditingKeysOnly) {
  struct Case {
    uint16_t key;
    uint8_t shift;
    bool handled;
  };
  for (const Case& c : {Case{8, 0, true}, Case{13, 0, true}, Case{27, 0, true}, Case{35, 0, true},
                        Case{36, 0, true}, Case{37, 0, true}, Case{38, 0, true}, Case{39, 0, true},
                        Case{40, 0, true}, Case{46, 0, true}, Case{13, ssCtrl, false}, Case{46, ssShift, false},
                        Case{9, 0, false}, Case{33, 0, false}, Case{65, 0, false}, Case{113, 0, false}}) {
    SCOPED_TRACE(c.key);
    TearDown();
    SetUp();
    TParagraphObj* text = AddText(0, "hello");
    StartBlock();
    CaretIn(*text, 2);
    EXPECT_EQ(Block->KeyCommand(c.shift, c.key), c.handled);
  }
}

// Every key on an empty document, and around a lone equation, is safe:
// nothing to move over or delete is no fault.
TEST_F(BlockKeysTest, EveryKeyIsSafeOnAnEmptyDocument) {
  const char* const all = "R L Up Down Home End C-R C-L C-Up C-Down C-Home C-End S-R S-L S-Up S-Down CS-Home CS-End "
                          "CS-Up CS-Down PgUp PgDn S-PgDn BS Del Enter AS-BS";
  StartBlock();
  Play(all);
  EXPECT_EQ(Doc->GetCount(), 0);
  Play("'a' BS");
  EXPECT_EQ(Doc->GetCount(), 0);
  AddBox(300, 0);
  Block->CaretModeAt(Left, 0);
  Play(all);
  Doc->CheckInvariants();
  EXPECT_EQ(Texts(), "");
  // Undone step by step back to the start.
  while (!Doc->UndoStack->IsEmpty()) EditUndo();
  Doc->CheckInvariants();
}

// Seeded runs of random keys over paragraphs, empty lines, an equation
// and a break: every step undone brings back the document as it began,
// every step redone the document as it ended.
TEST_F(BlockKeysTest, RandomKeysUndoBackToTheStart) {
  const char* const keys[] = {"R",  "L",     "Up",    "Down",  "Home", "End",  "C-R",   "C-L",   "S-R",   "S-L",
                              "S-Up", "S-Down", "CS-End", "BS",   "Del",  "Enter", "'a'", "' '", "'\t'", "PgDn",
                              "C-Down", "C-Up", "Esc", "S-PgUp", "CS-Down", "CS-Up", "C-Home", "BS", "Del", "'b'"};
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    AddText(0, "alpha beta gamma");
    AddText(TextLine, "delta");
    AddBox(300, 3 * TextLine);
    AddHardBreak(5 * TextLine);
    AddText(6 * TextLine, "epsilon zeta");
    Doc->RecomputeBottom();
    StartBlock();
    CaretIn(*Paragraphs()[0], 3);
    const TBytes start = Shown();
    uint32_t state = seed;
    std::string played;
    for (int i = 0; i < 60; ++i) {
      state = state * 1103515245u + 12345u;
      const char* key = keys[(state >> 16) % std::size(keys)];
      played += std::string(key) + " ";
      Play(key);
    }
    Doc->CheckInvariants();
    Block->Unhighlight();
    const TBytes end = Shown();
    while (!Doc->UndoStack->IsEmpty()) EditUndo();
    Block->Unhighlight();
    EXPECT_TRUE(SameBytes(Shown(), start)) << played;
    // And redone step by step to the end.
    while (!Doc->RedoStack->IsEmpty()) EditRedo();
    Block->Unhighlight();
    EXPECT_TRUE(SameBytes(Shown(), end)) << played;
  }
}

// The caret moves through the empty lines between paragraphs a default
// line at a time.
TEST_F(BlockKeysTest, TheCaretCrossesEmptyLinesByTheDefaultLineHeight) {
  TParagraphObj* top = AddText(0, "ab");
  AddText(3 * TextLine, "cd");
  StartBlock();
  CaretIn(*top, 1);
  Play("Down");
  EXPECT_EQ(Block->Paragraph, nullptr);
  EXPECT_EQ(Caret.Y, TextLine);
  EXPECT_TRUE(Block->IsBetweenObjects());
  Play("Down");
  EXPECT_EQ(Caret.Y, 2 * TextLine);
  // Between objects the caret stands at the start of the line.
  Play("Down 'x'");
  EXPECT_EQ(Texts(), "ab|xcd");
}

TEST_F(BlockKeysTest, PageKeysMoveByTheWindowHeight) {
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) AddText(i * TextLine, "line " + std::to_string(i));
  StartBlock();
  CaretIn(*Paragraphs()[0], 0);
  int32_t lx = 0, ly = 0;
  Surface.PixelsToLogical(0, PageHeight, lx, ly);
  const int32_t page = std::abs(ly);
  ASSERT_GT(page, TextLine);
  Play("PgDn");
  EXPECT_EQ(Block->Mode, THighlightMode::Caret);
  EXPECT_EQ(Block->Paragraph, Doc->ParagraphAt(Left, page)) << page;
  Play("C-PgDn");
  EXPECT_EQ(Block->Paragraph, Doc->ParagraphAt(Left, page));
  Play("S-PgDn");
  EXPECT_EQ(Block->Mode, THighlightMode::Block);
  EXPECT_TRUE(Block->HasSelection());
  Play("PgUp PgUp");
  EXPECT_EQ(Block->Mode, THighlightMode::Caret);
  EXPECT_EQ(Block->Paragraph, Paragraphs()[0]);
}

// Ctrl+Up and Ctrl+Down select the equations above and below; with Shift
// the selection extends to them.
TEST_F(BlockKeysTest, CtrlUpAndDownSelectTheNeighbouringEquations) {
  TMathObj* above = AddBox(300, 0);
  TParagraphObj* text = AddText(2 * TextLine, "middle");
  TMathObj* below = AddBox(300, 4 * TextLine);
  StartBlock();
  CaretIn(*text, 2);
  Play("C-Down");
  EXPECT_EQ(Block->Mode, THighlightMode::Equation);
  EXPECT_EQ(Block->AnchorObj, below);
  CaretIn(*text, 2);
  Play("C-Up");
  EXPECT_EQ(Block->Mode, THighlightMode::Equation);
  EXPECT_EQ(Block->AnchorObj, above);
  CaretIn(*text, 2);
  Play("CS-Down");
  EXPECT_EQ(Block->Mode, THighlightMode::Block);
  EXPECT_TRUE(below->HasState(TDisplayState::Selected));
  EXPECT_EQ(Caret.X, below->GetX(TAnchor::TopLeft));
  EXPECT_EQ(Caret.Y, below->GetY(TAnchor::TopLeft));
  CaretIn(*text, 2);
  Play("CS-Up");
  EXPECT_TRUE(above->HasState(TDisplayState::Selected));
  EXPECT_FALSE(below->HasState(TDisplayState::Selected));
  EXPECT_EQ(Beeps.Count(), 0);
}

// Typing in empty space makes a paragraph there whose left indent is the
// caret's distance from the margin.
TEST_F(BlockKeysTest, TypingInEmptySpaceCreatesAParagraphIndentedToTheCaret) {
  AddText(0, "above");
  StartBlock();
  Block->CaretModeAt(Left, 2 * TextLine);
  ASSERT_TRUE(Block->IsBetweenObjects());
  const int32_t distance = 300;
  Caret.MoveTo(Left + distance, 2 * TextLine);
  Play("'hi'");
  ASSERT_EQ(Paragraphs().size(), 2u);
  TParagraphObj* made = Paragraphs()[1];
  EXPECT_EQ(made->GetText(), "hi");
  EXPECT_EQ(made->GetY(TAnchor::TopLeft), 2 * TextLine);
  EXPECT_EQ(made->GetFormat().GetLeftIndent(), LogicalToTwips(distance));
  EXPECT_EQ(made->GetFormat().GetLeftIndent(), 1701);
  EXPECT_EQ(Block->Paragraph, made);
  EXPECT_EQ(made->GetCaret(), 2);
  // One action: the new paragraph and the typing into it undo together.
  EditUndo();
  EXPECT_EQ(Texts(), "above");
}

// Backspace at the start of a paragraph joins it to the one above when
// that one ends less than a default line above it, and closes the gap
// otherwise.
TEST_F(BlockKeysTest, BackspaceAtAParagraphStartJoinsOrClosesTheGap) {
  struct Case {
    int32_t secondLine;
    const char* texts;
    int32_t secondTop;
  };
  for (const Case& c : {Case{1, "abcd", 0}, Case{2, "ab|cd", TextLine}, Case{4, "ab|cd", 3 * TextLine}}) {
    SCOPED_TRACE(c.secondLine);
    TearDown();
    SetUp();
    AddText(0, "ab");
    TParagraphObj* second = AddText(c.secondLine * TextLine, "cd");
    StartBlock();
    CaretIn(*second, 0);
    Play("BS");
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_EQ(Paragraphs().back()->GetY(TAnchor::TopLeft), c.secondTop);
    // One action, undone back to the two paragraphs where they stood.
    EditUndo();
    EXPECT_EQ(Texts(), "ab|cd");
    EXPECT_EQ(Paragraphs().back()->GetY(TAnchor::TopLeft), c.secondLine * TextLine);
  }
}

// Backspace and Delete between objects close empty lines and remove the
// breaks standing there.
TEST_F(BlockKeysTest, BackspaceAndDeleteInEmptySpaceCloseLinesAndRemoveBreaks) {
  AddText(0, "ab");
  TParagraphObj* low = AddText(3 * TextLine, "cd");
  StartBlock();
  Block->CaretModeAt(Left, 2 * TextLine);
  Play("Del");
  EXPECT_EQ(low->GetY(TAnchor::TopLeft), 2 * TextLine);
  Block->CaretModeAt(Left, TextLine);
  Play("BS");
  EXPECT_EQ(low->GetY(TAnchor::TopLeft), TextLine);
  EXPECT_EQ(CaretText(), "0:2") << "the caret goes to the end of the line above";
  EXPECT_EQ(Texts(), "ab|cd");

  AddHardBreak(5 * TextLine);
  Doc->RecomputeBottom();
  Block->CaretModeAt(Left, 5 * TextLine);
  ASSERT_EQ(Block->Paragraph, nullptr);
  Play("BS");
  for (TObject* item : *Doc) EXPECT_EQ(dynamic_cast<THardPageBrkObj*>(item), nullptr);
}

// At the boundary of a paragraph, Backspace and Delete remove the break
// beside it or close the empty line; between objects Delete removes the
// object on the caret's line.
TEST_F(BlockKeysTest, BoundaryKeysRemoveBreaksEmptyLinesAndObjects) {
  struct Case {
    const char* name;
    bool breakBetween;
    bool atEnd;  // Delete at the end of "ab", else Backspace at the start of "cd"
    int32_t cdTop;
    bool breakLeft;
  };
  for (const Case& c : {Case{"backspace removes the break above", true, false, TextLine, false},
                        Case{"delete removes the break below", true, true, TextLine, false},
                        Case{"delete closes the empty line below", false, true, TextLine, false},
                        Case{"backspace closes the empty line above", false, false, TextLine, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TParagraphObj* ab = AddText(0, "ab");
    if (c.breakBetween) AddHardBreak(TextLine);
    TParagraphObj* cd = AddText(2 * TextLine, "cd");
    Doc->RecomputeBottom();
    StartBlock();
    if (c.atEnd) {
      CaretIn(*ab, 2);
      Play("Del");
    } else {
      CaretIn(*cd, 0);
      Play("BS");
    }
    EXPECT_EQ(Texts(), "ab|cd");
    EXPECT_EQ(cd->GetY(TAnchor::TopLeft), c.cdTop);
    bool breakLeft = false;
    for (TObject* item : *Doc) breakLeft = breakLeft || dynamic_cast<THardPageBrkObj*>(item) != nullptr;
    EXPECT_EQ(breakLeft, c.breakLeft);
    EXPECT_EQ(Doc->UndoStack->At(0)->Action, uaJoin);
  }

  TearDown();
  SetUp();
  AddText(0, "ab");
  TMathObj* box = AddBox(300, TextLine);
  StartBlock();
  Block->CaretModeAt(Left, TextLine);
  ASSERT_TRUE(Block->IsBetweenObjects());
  Play("Del");
  EXPECT_EQ(Doc->IndexOf(box), -1) << "the equation on the caret's line goes";
  EditUndo();
  EXPECT_EQ(Doc->IndexOf(box), 1);
}

// An emptied paragraph leaves the document; what follows moves up by the
// space it kept before and after its line, which stays as an empty line.
TEST_F(BlockKeysTest, AnEmptiedParagraphTakesItsSpacingAlong) {
  TParagraphObj* a = AddText(0, "a");
  a->EditFormat().SetSpaceAfter(240);
  a->Layout(Surface);
  TParagraphObj* below = AddText(a->GetY(TAnchor::BottomLeft), "below");
  Doc->RecomputeBottom();
  StartBlock();
  const int32_t top = below->GetY(TAnchor::TopLeft);
  CaretIn(*a, 1);
  Play("BS");
  EXPECT_EQ(Texts(), "below");
  EXPECT_EQ(below->GetY(TAnchor::TopLeft), top - PointsToLogical(240.0 / TwipsPerPoint));
  EXPECT_TRUE(Block->IsBetweenObjects());
  EXPECT_EQ(Block->CurrentObj, nullptr);
}

// Delete in block mode with nothing highlighted changes nothing, but the
// action is still recorded, as an empty kind-12 group.
TEST_F(BlockKeysTest, DeleteOfAnEmptyBlockRecordsAnEmptyGroup) {
  AddText(0, "hello");
  StartBlock();
  const TBytes before = Stored();
  SetRange(0, 0, 0);
  const int records = Doc->UndoStack->GetCount();
  Play("Del");
  EXPECT_TRUE(SameBytes(Stored(), before));
  ASSERT_EQ(Doc->UndoStack->GetCount(), records + 1);
  EXPECT_EQ(Doc->UndoStack->Top()->Action, uaDeleteBlock);
  EXPECT_EQ(Block->Mode, THighlightMode::Caret);
}

// F2 between objects selects the equation at the caret, as one undoable
// action; elsewhere it is no key of this layer.
TEST_F(BlockKeysTest, F2SelectsTheEquationAtTheCaret) {
  TMathObj* box = AddBox(Left, TextLine);
  StartBlock();
  const uint16_t f2 = ShortCutOf(113, 0);
  Block->CaretModeAt(Left, 0);
  EXPECT_FALSE(Block->EngineKey(f2, 0));
  Block->CaretModeAt(Left, TextLine);
  ASSERT_TRUE(Block->IsBetweenObjects());
  EXPECT_TRUE(Block->EngineKey(f2, 0));
  EXPECT_EQ(Block->Mode, THighlightMode::Equation);
  EXPECT_EQ(Block->AnchorObj, box);
  EXPECT_EQ(Doc->UndoStack->Top()->Action, uaEditEquation);
}


// Without undo stacks nothing holds what an edit removes: the highlight
// keeps no pointer to a joined or emptied paragraph.
TEST_F(BlockKeysTest, EditsThatRemoveParagraphsWorkWithoutUndoStacks) {
  AddText(0, "ab");
  TParagraphObj* second = AddText(TextLine, "cd");
  AddText(2 * TextLine, "e");
  StartBlock();
  Doc->UndoStack.reset();
  Doc->RedoStack.reset();
  CaretIn(*second, 0);
  Play("BS 'x'");
  EXPECT_EQ(Texts(), "abxcd|e");
  // "e" emptied goes, "y" typed in its place goes again with Delete.
  Play("Down End BS 'y' Home Del");
  EXPECT_EQ(Texts(), "abxcd");
  EXPECT_EQ(Block->Paragraph, nullptr);
  EXPECT_EQ(Block->AnchorObj, nullptr);
}


// A character typed on a selected break opens a line above it and types
// into a new paragraph there, as one step.
TEST_F(BlockKeysTest, TypingOnABreakOpensALineAboveIt) {
  AddText(0, "ab");
  THardPageBrkObj* brk = AddHardBreak(TextLine);
  Doc->RecomputeBottom();
  StartBlock();
  Block->CaretModeAt(Left, TextLine);
  Block->Select(brk);
  ASSERT_EQ(Block->AnchorObj, brk);
  const int32_t breakTop = brk->GetY(TAnchor::TopLeft);
  Play("'x'");
  EXPECT_EQ(Texts(), "ab|x");
  EXPECT_EQ(Paragraphs().back()->GetY(TAnchor::TopLeft), breakTop);
  EXPECT_EQ(brk->GetY(TAnchor::TopLeft), breakTop + Doc->DefaultLineHeight());
  EXPECT_EQ(Doc->UndoStack->At(0)->Action, uaNewText);
  EditUndo();
  EXPECT_EQ(Texts(), "ab");
  EXPECT_EQ(brk->GetY(TAnchor::TopLeft), breakTop);
}

// Caret mode always shows the caret and takes text as its selection kind.
TEST_F(BlockKeysTest, CaretModeShowsTheCaret) {
  TParagraphObj* text = AddText(0, "ab");
  AddBox(300, 2 * TextLine);
  StartBlock();
  CaretIn(*text, 1);
  Play("C-Down");
  ASSERT_EQ(Block->Mode, THighlightMode::Equation);
  Block->SelKind = TSelKind::Equation;
  Caret.Unwant();
  Play("Esc");
  EXPECT_EQ(Block->Mode, THighlightMode::Caret);
  EXPECT_EQ(Block->SelKind, TSelKind::Text);
  EXPECT_TRUE(Caret.Wanted);
  // Enter on a selected equation is a character for its engines: none
  // here, so nothing happens.
  Play("C-Down");
  Block->SelKind = TSelKind::Equation;
  const TBytes before = Shown();
  EXPECT_FALSE(Block->KeyEnter(0));
  EXPECT_TRUE(SameBytes(Shown(), before));
}

}  // namespace
}  // namespace tavlin::test
