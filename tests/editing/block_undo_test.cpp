#include <functional>

#include <gtest/gtest.h>

#include "display/format_cmd.h"
#include "editing/block_fixtures.h"
#include "math/math_obj.h"
#include "text/caret.h"

namespace tavlin::test {
namespace {

// Every action of the block keys and commands is one undo step of its
// kind: undone, the document is stored as before it, byte for byte, its
// selection included; redone, as after it.
class BlockUndoTest : public TBlockTest {
protected:
  // "hello world" on the first line, "second" on the second, an empty
  // line, "fourth" on the fourth; the caret at "hello|".
  void Build() {
    One = AddText(0, "hello world");
    Two = AddText(TextLine, "second");
    Four = AddText(3 * TextLine, "fourth");
    StartBlock();
    CaretIn(*One, 5);
  }
  TParagraphObj* One = nullptr;
  TParagraphObj* Two = nullptr;
  TParagraphObj* Four = nullptr;
};

TEST_F(BlockUndoTest, EveryActionUndoesAndRedoesToTheSameBytes) {
  struct Case {
    const char* Name;
    uint8_t Kind;
    std::function<void()> Act;
    // The selection the action starts from, in place before it.
    std::function<void()> Prepare = [] {};
  };
  const Case cases[] = {
      {"typing", uaTyping, [this] { Play("'abc'"); }},
      {"typing in empty space", uaNewText,
       [this] {
         Block->CaretModeAt(Left, 2 * TextLine);
         Play("'z'");
       }},
      {"backspace", uaBackspace, [this] { Play("BS BS"); }},
      {"delete", uaDeleteChar, [this] { Play("Del Del"); }},
      {"enter", uaEnter, [this] { Play("Enter"); }},
      {"backspace joining", uaJoin,
       [this] {
         CaretIn(*Two, 0);
         Play("BS");
       }},
      {"backspace closing the gap", uaJoin,
       [this] {
         CaretIn(*Four, 0);
         Play("BS");
       }},
      {"delete joining", uaJoin, [this] { Play("End Del"); }},
      {"delete of a block", uaDeleteBlock, [this] { Play("Del"); }, [this] { Play("S-Down S-Down"); }},
      {"format command", uaCommand, [this] { Block->ApplyFormat(TFormatCmdObj::FontAttribute(1, true)); },
       [this] { Play("CS-Left"); }},
      {"format at the caret", uaCommand,
       [this] { Block->ApplyFormat(TFormatCmdObj::Alignment(2)); }},
      {"paragraph format", uaParaFormat,
       [this] {
         View.WhenParagraphFormat([](TParaFormatValues& v) {
           v.LeftIndent = 720;
           return true;
         });
         Block->ParagraphFormat();
       },
       [this] { Play("S-Down S-Down"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TearDown();
    SetUp();
    Build();
    c.Prepare();
    const TBytes before = Shown();
    c.Act();
    EXPECT_FALSE(SameBytes(Shown(), before)) << "the action changes the document";
    // A redo leaves nothing highlighted: the state after is compared so.
    Block->Unhighlight();
    const TBytes after = Shown();
    // The group's first record is the selection record of the action.
    TUndo* first = LastAction();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Action, c.Kind);
    EXPECT_NE(dynamic_cast<THighlightUndo*>(first), nullptr);
    EditUndo();
    EXPECT_TRUE(SameBytes(Shown(), before));
    EXPECT_TRUE(Doc->UndoStack->IsEmpty());
    EditRedo();
    EXPECT_TRUE(SameBytes(Shown(), after));
  }
}

// A run of typing is one step; any caret movement ends it, so typing
// elsewhere is a step of its own (merged, its paragraph's text would not
// be kept).
TEST_F(BlockUndoTest, ARunOfTypingIsOneStepUntilTheCaretMoves) {
  for (const char* move : {"L", "R", "Up", "Down", "Home", "End", "C-Home", "C-End", "PgDn", "PgUp"}) {
    SCOPED_TRACE(move);
    TearDown();
    SetUp();
    Build();
    const TBytes start = Stored();
    Play("'ab'");
    const TBytes typed = Stored();
    Play(move);
    Play("'c'");
    EditUndo();
    EXPECT_TRUE(SameBytes(Stored(), typed));
    EditUndo();
    EXPECT_TRUE(SameBytes(Stored(), start));
    EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  }
}

// Undo brings the selection back with the text: a block deleted and
// undone is selected again.
TEST_F(BlockUndoTest, UndoRestoresTheSelectionOfTheAction) {
  Build();
  Play("CS-Left");
  ASSERT_EQ(Block->GetSelectedText(), "hello");
  Play("Del");
  EXPECT_EQ(One->GetText(), " world");
  EditUndo();
  EXPECT_EQ(One->GetText(), "hello world");
  EXPECT_EQ(Block->Mode, THighlightMode::Block);
  EXPECT_EQ(Block->GetSelectedText(), "hello");
}

// Actions that change nothing leave no step: a jump dialog cancelled, a
// format command with nothing to format, a paragraph format cancelled.
TEST_F(BlockUndoTest, ActionsThatChangeNothingLeaveNoStep) {
  Build();
  Block->CaretModeAt(Left, 2 * TextLine);
  ASSERT_TRUE(Block->IsBetweenObjects());
  Block->ApplyFormat(TFormatCmdObj::FontAttribute(1, true));
  Block->ParagraphFormat();
  CaretIn(*One, 2);
  Block->ParagraphFormat();
  EXPECT_EQ(View.Calls().back(), "EditParagraphFormat");
  Block->SetJump(true);
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
}

}  // namespace
}  // namespace tavlin::test
